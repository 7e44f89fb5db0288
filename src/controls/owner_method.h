#pragma once

#include <QObject>
#include <QVariant>
#include <QVariantList>

// Calls a method of a window by its name, the way the controls reach their owner (the search
// edit's "sleSearch", the calendar's notifications). Names compare without regard to case.
// A window of the window layer is asked first for a method its class declares by name (it
// takes the arguments as a list); otherwise the method is found among the target's invokable
// methods and slots (Q_INVOKABLE) with as many parameters as arguments are given, each
// argument converted to its parameter's type.
namespace owner_method {

// Whether `target` has a method `name` taking `argCount` arguments.
bool Has(const QObject* target, const char* name, int argCount);

// Calls it; false when there is none or an argument does not convert. `result` receives what
// the method returns (an invalid QVariant for a method that returns nothing).
bool Call(QObject* target, const char* name, const QVariantList& args,
          QVariant* result = nullptr);

}  // namespace owner_method
