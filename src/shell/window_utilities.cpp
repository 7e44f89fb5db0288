/*
 * The style functions read or rewrite a window's style word, the font function fills a list shared
 * by the whole program, and the shell lookup climbs the owner chain. With a null window the style
 * functions return 0, the same value as an empty style word.
 */
#include "shell/window_utilities.h"

#include <cstdio>

#include <QFontDatabase>
#include <QSet>
#include <QWidget>

#include "platform/gui/shell_window.h"
#include "platform/gui/window.h"

QStringList GFUENTES;

quint32 ADDSTYLE(gui::Window* window, quint32 bits) {
    if (!window) return 0;
    window->SetStyleWord(window->Style() | bits);
    window->widget()->repaint();
    return window->Style();
}

quint32 DELETESTYLE(gui::Window* window, quint32 bits) {
    if (!window) return 0;
    const quint32 previous = window->Style();
    window->SetStyleWord(previous & ~bits);
    return previous;
}

quint32 GETSTYLE(gui::Window* window) { return window ? window->Style() : 0; }

quint32 SETSTYLE(gui::Window* window, quint32 bits) {
    if (!window) return 0;
    const quint32 previous = window->Style();
    window->SetStyleWord(previous | bits);
    return previous;
}

QStringList& BUILDFONTLIST(gui::Window*) {
    constexpr int kFaceNameMax = 31;
    for (const QString& family : QFontDatabase::families()) {
        // A bitmap font that can be stretched also counts as scalable for Qt, so the second test
        // is what leaves it out.
        if (QFontDatabase::isScalable(family) && !QFontDatabase::isBitmapScalable(family)) {
            GFUENTES.append(family.left(kFaceNameMax));
        }
    }
    return GFUENTES;
}

gui::ShellWindow* GETSHELLWINDOW(gui::Window* window) {
    // Remembers the owners already visited, so a chain that loops back ends with nullptr instead
    // of running for ever.
    QSet<gui::Window*> seen;
    for (gui::Window* o = window ? window->owner() : nullptr; o && !seen.contains(o);
         o = o->owner()) {
        seen.insert(o);
        if (auto* shell = dynamic_cast<gui::ShellWindow*>(o)) return shell;
    }
    return nullptr;
}

void OUTPUTDEBUGSTR(const QString& text) {
    const QByteArray line = text.toLocal8Bit() + "\r\n";
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}
