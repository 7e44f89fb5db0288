/*
 * Holds what can be done with a window class known only by name: create it, find a method for it,
 * or get the name of a C++ type. Declarations fill one table keyed by upper-case class name and
 * another keyed by type; Create and FindMethod read the first, NameOf the second. A class must be
 * declared before DeclareMethod or SetFactory refers to it, because both only look entries up.
 * Bases are kept as names and resolved on each search, so a base may be declared after its
 * subclass.
 */
#include "platform/gui/class_registry.h"

#include "platform/gui/data_dialog.h"
#include "platform/gui/data_window.h"
#include "platform/gui/dialog_window.h"
#include "platform/gui/shell_window.h"
#include "platform/gui/window.h"

namespace gui {

ClassRegistry& ClassRegistry::Instance() {
    static ClassRegistry registry;
    return registry;
}

// Calls its own members rather than the gui::DeclareClass template, which would re-enter
// Instance() while its static object is still being built.
ClassRegistry::ClassRegistry() {
    // The platform's own classes, so that program classes can name them as bases and
    // inherit their methods.
    DeclareClass(QStringLiteral("WINDOW"), QString(), std::type_index(typeid(Window)));
    DeclareClass(QStringLiteral("SHELLWINDOW"), QStringLiteral("WINDOW"),
                 std::type_index(typeid(ShellWindow)));
    DeclareClass(QStringLiteral("DATAWINDOW"), QStringLiteral("WINDOW"),
                 std::type_index(typeid(DataWindow)));
    DeclareClass(QStringLiteral("DATADIALOG"), QStringLiteral("DATAWINDOW"),
                 std::type_index(typeid(DataDialog)));
    DeclareClass(QStringLiteral("DIALOGWINDOW"), QStringLiteral("WINDOW"),
                 std::type_index(typeid(DialogWindow)));

    // The base data window's cancel: leave the table alone and end the window.
    DeclareMethod(QStringLiteral("DATAWINDOW"), QStringLiteral("CANCEL"),
                  [](Window& self, const QVariantList&) {
                      self.Destroy();
                      return QVariant();
                  });
}

void ClassRegistry::DeclareClass(const QString& name, const QString& base, std::type_index type) {
    // Finds or creates the entry, so re-declaring a class replaces its name and base but keeps its
    // factory as well as its methods.
    Entry& e = m_classes[name.toUpper()];
    e.name = name;
    e.base = base.toUpper();
    m_names.insert_or_assign(type, name);
}

void ClassRegistry::DeclareMethod(const QString& className, const QString& method, MethodFn fn) {
    auto it = m_classes.find(className.toUpper());
    // Stops a debug build at an undeclared class; where asserts are compiled out, the next line
    // drops the declaration silently.
    Q_ASSERT(it != m_classes.end());
    if (it == m_classes.end()) return;
    it->second.methods.insert_or_assign(method.toUpper(), std::move(fn));
}

void ClassRegistry::SetFactory(const QString& className, WindowFactory factory) {
    auto it = m_classes.find(className.toUpper());
    Q_ASSERT(it != m_classes.end());
    if (it == m_classes.end()) return;
    it->second.factory = std::move(factory);
}

bool ClassRegistry::IsCreatable(const QString& name) const {
    auto it = m_classes.find(name.toUpper());
    return it != m_classes.end() && bool(it->second.factory);
}

Window* ClassRegistry::Create(const QString& name, Window* owner, const QVariantList& args) const {
    auto it = m_classes.find(name.toUpper());
    if (it == m_classes.end() || !it->second.factory) return nullptr;
    // A copy: the new window's constructor may declare classes.
    WindowFactory factory = it->second.factory;
    return factory(owner, args);
}

const MethodFn* ClassRegistry::FindMethod(const QString& className, const QString& method) const {
    const QString key = method.toUpper();
    QString cls = className.toUpper();
    // A depth bound guards against a class declared as its own ancestor.
    for (int depth = 0; !cls.isEmpty() && depth < 64; ++depth) {
        // With the constructor's declarations, a search for "cancel" on "DataDialog" misses in
        // DATADIALOG, moves to its base DATAWINDOW and returns the CANCEL found there.
        auto it = m_classes.find(cls);
        if (it == m_classes.end()) return nullptr;
        auto m = it->second.methods.find(key);
        // The pointer leads into a map node, which stays put when other methods or classes are
        // added; declaring this same method again changes the function behind it.
        if (m != it->second.methods.end()) return &m->second;
        cls = it->second.base;
    }
    return nullptr;
}

QString ClassRegistry::NameOf(std::type_index type) const {
    auto it = m_names.find(type);
    return it == m_names.end() ? QString() : it->second;
}

}  // namespace gui
