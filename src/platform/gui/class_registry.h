#pragma once

#include <functional>
#include <map>
#include <type_traits>
#include <typeindex>
#include <utility>

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace gui {

class Window;

// A named method: runs on a window with dynamically typed arguments and returns a dynamically
// typed result (an invalid QVariant stands for NIL).
using MethodFn = std::function<QVariant(Window& self, const QVariantList& args)>;
// Creates a window of a class, owned by `owner` (nullptr: the application object), with the
// extra arguments its INIT takes after the owner (the personal-catalogue flag, a page's
// position, a report folder); a class that takes none ignores them.
using WindowFactory = std::function<Window*(Window* owner, const QVariantList& args)>;

// The one registry of window classes and their named methods. A class has a name (compared
// without regard to case), the name of its base class, the named methods it declares and,
// optionally, a factory so that a command of its name can create it. A method is looked up on
// the class first and then on its bases, so subclasses inherit and may replace methods.
//
// The platform declares its own classes WINDOW, SHELLWINDOW, DATAWINDOW, DATADIALOG and
// DIALOGWINDOW; the program declares its classes on top of them, before they are used
// (usually from one registration function per folder called at start).
class ClassRegistry {
public:
    static ClassRegistry& Instance();

    // Declares (or re-declares) class `name` deriving from `base` ("" for none) for the C++
    // type `type`. Re-declaring keeps the methods already declared.
    void DeclareClass(const QString& name, const QString& base, std::type_index type);
    void DeclareMethod(const QString& className, const QString& method, MethodFn fn);
    void SetFactory(const QString& className, WindowFactory factory);

    // True when the class has a factory, so that a command of its name can create it.
    bool IsCreatable(const QString& name) const;
    // Creates a window of class `name` owned by `owner`, handing it `args`; nullptr when the
    // class has no factory.
    Window* Create(const QString& name, Window* owner, const QVariantList& args = {}) const;

    // The method `method` of class `className` or of its nearest base that has one.
    const MethodFn* FindMethod(const QString& className, const QString& method) const;
    // The declared name of the C++ type, or "" when the type was never declared.
    QString NameOf(std::type_index type) const;

private:
    ClassRegistry();

    struct Entry {
        QString name;  // as declared
        QString base;  // upper case
        std::map<QString, MethodFn> methods;  // upper-case method name
        WindowFactory factory;
    };
    std::map<QString, Entry> m_classes;  // upper-case class name
    std::map<std::type_index, QString> m_names;
};

// Declares a window class of C++ type T, for a fluent declaration beside the class:
//
//   gui::DeclareClass<MYWINDOW>("MYWINDOW", "DATAWINDOW")
//       .Creatable()                          // T(gui::Window* owner) exists
//       .Method("SAVE", &MYWINDOW::SAVE)      // void (T::*)()
//       .Method("CELLEDIT", &MYWINDOW::CELLEDIT);  // QVariant (T::*)(const QVariantList&)
template <typename T>
class ClassDeclaration {
public:
    ClassDeclaration(const QString& name, const QString& base) : m_name(name) {
        ClassRegistry::Instance().DeclareClass(name, base, std::type_index(typeid(T)));
    }

    ClassDeclaration& Method(const QString& method, void (T::*fn)()) {
        return Method(method, [fn](T& self, const QVariantList&) {
            (self.*fn)();
            return QVariant();
        });
    }
    ClassDeclaration& Method(const QString& method, QVariant (T::*fn)(const QVariantList&)) {
        return Method(method,
                      [fn](T& self, const QVariantList& args) { return (self.*fn)(args); });
    }
    ClassDeclaration& Method(const QString& method,
                             std::function<QVariant(T&, const QVariantList&)> fn) {
        ClassRegistry::Instance().DeclareMethod(
            m_name, method, [fn = std::move(fn)](Window& w, const QVariantList& args) {
                T* self = dynamic_cast<T*>(&w);
                return self ? fn(*self, args) : QVariant();
            });
        return *this;
    }
    // A command of the class's name creates it: T(owner, args) when T has that constructor
    // (it receives the extra arguments as they were given), else T(owner).
    ClassDeclaration& Creatable() {
        ClassRegistry::Instance().SetFactory(
            m_name, [](Window* owner, const QVariantList& args) -> Window* {
                if constexpr (std::is_constructible_v<T, Window*, const QVariantList&>) {
                    return new T(owner, args);
                } else {
                    (void)args;
                    return new T(owner);
                }
            });
        return *this;
    }
    // Created with typed extra arguments: T(owner, a1, a2...), argument i converted from
    // args[i] (a missing or unconvertible one is the type's default):
    //     .CreatableWith<bool>()     // MYLIST(gui::Window* owner, bool editable)
    template <typename... Extra>
    ClassDeclaration& CreatableWith() {
        ClassRegistry::Instance().SetFactory(
            m_name, [](Window* owner, const QVariantList& args) -> Window* {
                return Construct<Extra...>(owner, args, std::index_sequence_for<Extra...>{});
            });
        return *this;
    }
    ClassDeclaration& Factory(WindowFactory factory) {
        ClassRegistry::Instance().SetFactory(m_name, std::move(factory));
        return *this;
    }
    ClassDeclaration& Factory(std::function<Window*(Window* owner)> factory) {
        ClassRegistry::Instance().SetFactory(
            m_name, [factory = std::move(factory)](Window* owner, const QVariantList&) {
                return factory(owner);
            });
        return *this;
    }

private:
    template <typename A>
    static A Arg(const QVariantList& args, std::size_t i) {
        if (i >= std::size_t(args.size())) return A{};
        const QVariant& v = args[qsizetype(i)];
        if (v.metaType() == QMetaType::fromType<A>()) return v.value<A>();
        QVariant copy = v;
        return copy.convert(QMetaType::fromType<A>()) ? copy.value<A>() : A{};
    }
    template <typename... Extra, std::size_t... I>
    static Window* Construct(Window* owner, const QVariantList& args, std::index_sequence<I...>) {
        return new T(owner, Arg<Extra>(args, I)...);
    }

    QString m_name;
};

template <typename T>
ClassDeclaration<T> DeclareClass(const QString& name, const QString& base) {
    return ClassDeclaration<T>(name, base);
}

}  // namespace gui
