/*
 * Looks a method up by name in two stages: a window whose class declares the name answers first,
 * and otherwise the target's Qt meta-object is searched. Has and Call both go through
 * DeclaringWindow and then FindMethod, so they keep the same order. On the window route the
 * argument count plays no part in the lookup.
 */
#include "controls/owner_method.h"

#include <array>

#include <QMetaMethod>
#include <QWidget>

#include "platform/gui/window.h"

namespace owner_method {
namespace {

int FindMethod(const QObject* target, const char* name, int argCount) {
    if (target == nullptr) return -1;
    const QMetaObject* meta = target->metaObject();
    const QByteArray wanted = QByteArray(name).toLower();
    // The index range includes inherited methods, base classes first, so a base class match wins
    // over a derived one with the same name and count. Signals are skipped.
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.methodType() != QMetaMethod::Method && m.methodType() != QMetaMethod::Slot) continue;
        if (m.parameterCount() == argCount && m.name().toLower() == wanted) return i;
    }
    return -1;
}

// The target as a window of the window layer whose class declares `name`, else nullptr.
gui::Window* DeclaringWindow(const QObject* target, const char* name) {
    auto* widget = qobject_cast<QWidget*>(const_cast<QObject*>(target));
    gui::Window* window = widget != nullptr ? gui::Window::Of(widget) : nullptr;
    return window != nullptr && window->HasMethod(QString::fromLatin1(name)) ? window : nullptr;
}

}  // namespace

bool Has(const QObject* target, const char* name, int argCount) {
    return DeclaringWindow(target, name) != nullptr || FindMethod(target, name, argCount) >= 0;
}

bool Call(QObject* target, const char* name, const QVariantList& args, QVariant* result) {
    // Cleared before any lookup, so a failed call leaves an invalid QVariant and not an old value.
    if (result != nullptr) *result = QVariant();
    if (gui::Window* window = DeclaringWindow(target, name)) {
        bool found = false;
        const QVariant returned = window->Send(QString::fromLatin1(name), args, &found);
        if (result != nullptr) *result = returned;
        return found;
    }
    const int index = FindMethod(target, name, int(args.size()));
    if (index < 0 || args.size() > 4) return false;
    const QMetaMethod method = target->metaObject()->method(index);
    QVariantList converted = args;
    // These slots hold bare pointers into `converted`, which therefore has to stay alive and
    // unchanged until invoke returns. Unused slots stay empty and end the argument list.
    std::array<QGenericArgument, 4> generic{};
    for (int i = 0; i < int(converted.size()); ++i) {
        const QMetaType type = method.parameterMetaType(i);
        QVariant& v = converted[i];
        if (type.id() == QMetaType::QVariant) {
            // A QVariant parameter needs the address of the variant itself; constData() would
            // point at the value inside it.
            generic[i] = QGenericArgument("QVariant", &v);
            continue;
        }
        if (v.metaType() != type && !v.convert(type)) return false;
        generic[i] = QGenericArgument(type.name(), v.constData());
    }
    QVariant returned;
    QGenericReturnArgument ret;
    if (method.returnMetaType().id() == QMetaType::QVariant) {
        ret = QGenericReturnArgument("QVariant", &returned);
    } else if (method.returnMetaType().id() != QMetaType::Void) {
        // Qt writes the result into existing storage, so a default value of the return type is
        // built first.
        returned = QVariant(method.returnMetaType());
        ret = QGenericReturnArgument(method.returnMetaType().name(), returned.data());
    }
    const bool ok = method.invoke(target, Qt::DirectConnection, ret, generic[0], generic[1],
                                  generic[2], generic[3]);
    if (ok && result != nullptr) *result = returned;
    return ok;
}

}  // namespace owner_method
