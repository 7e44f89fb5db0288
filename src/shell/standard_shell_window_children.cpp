// The main window's child-window list, its background picture and two spare commands.
#include <QWidget>

#include "platform/gui/control_kinds.h"
#include "platform/gui/mdi_client.h"
#include "resources/shell_images.h"
#include "shell/mdi_background.h"
#include "shell/standard_shell_window.h"

// Entries are QPointers to the widgets, so a window that dies without DELETECHILDWINDOW leaves a
// null entry and no dangling pointer. Adding the same window twice keeps one entry.
void STANDARDSHELLWINDOW::ADDCHILDWINDOW(gui::Window* oWindow) {
    QWidget* w = oWindow ? oWindow->widget() : nullptr;
    if (!ACHILDWINDOWS.contains(w)) ACHILDWINDOWS.append(w);
}

// Removing the first match is enough because ADDCHILDWINDOW refuses a widget already listed.
void STANDARDSHELLWINDOW::DELETECHILDWINDOW(gui::Window* oWindow) {
    QWidget* target = oWindow ? oWindow->widget() : nullptr;
    for (qsizetype i = 0; i < ACHILDWINDOWS.size(); ++i) {
        if (ACHILDWINDOWS[i].data() == target) {
            ACHILDWINDOWS.removeAt(i);
            return;
        }
    }
}

QList<gui::Window*> STANDARDSHELLWINDOW::GETCHILDWINDOWS() const {
    // Windows that have gone, or are going, are no longer children.
    QList<gui::Window*> windows;
    // The result is a new list in the order of adding. ACHILDWINDOWS is not pruned here, so it can
    // hold more entries than are returned.
    for (const QPointer<QWidget>& w : ACHILDWINDOWS) {
        gui::Window* child = gui::Window::Of(w.data());
        if (child && !child->HasEnded()) windows.append(child);
    }
    return windows;
}

bool STANDARDSHELLWINDOW::CLOSEALLCHILDREN() {
    // Each child with unsaved edits asks what to do with them first, the active one first; a
    // "Cancelar" (or a refused save) keeps every child open.
    if (!ChildrenMayEnd()) return false;
    // Registered windows outside Children() are asked here through QueryClose. All the asking ends
    // before the first Destroy, so a refusal by the last window still leaves the others open.
    const QList<gui::Window*> children = Children();
    const QList<gui::Window*> copy = GETCHILDWINDOWS();
    for (gui::Window* w : copy) {
        if (!children.contains(w) && !w->QueryClose()) return false;
    }
    for (gui::Window* w : copy) {
        // The copy predates these Destroy calls, so a window in it may have ended in the meantime.
        if (!w->HasEnded()) w->Destroy();
    }
    return GETCHILDWINDOWS().isEmpty();
}

void STANDARDSHELLWINDOW::BROADCASTMESSAGE(gui::Window* oSender, const QVariant& uFirst,
                                           const QVariant& uSecond) {
    const QString method = QStringLiteral("RECEIVEBROADCASTMESSAGE");
    // The loop runs over a snapshot, so a receiver that registers or removes a child does not
    // disturb it. With a null sender no window is left out.
    for (gui::Window* w : GETCHILDWINDOWS()) {
        if (w && w != oSender && w->HasMethod(method)) w->Send(method, {uFirst, uSecond});
    }
}

int STANDARDSHELLWINDOW::EXPNALLCHILDREN() {
    for (gui::Window* w : GETCHILDWINDOWS()) {
        if (w) w->frame()->showNormal();
    }
    // The count is taken again after the loop, so it covers the children alive at that point.
    // MAXIALLCHILDREN and MINIALLCHILDREN count the same way.
    return int(GETCHILDWINDOWS().size());
}

int STANDARDSHELLWINDOW::MAXIALLCHILDREN() {
    for (gui::Window* w : GETCHILDWINDOWS()) {
        if (w) w->frame()->showMaximized();
    }
    return int(GETCHILDWINDOWS().size());
}

int STANDARDSHELLWINDOW::MINIALLCHILDREN() {
    for (gui::Window* w : GETCHILDWINDOWS()) {
        if (w) w->frame()->showMinimized();
    }
    return int(GETCHILDWINDOWS().size());
}

// ---- Background ----

void STANDARDSHELLWINDOW::SetUpBackground(int message, const QVariant& value) {
    gui::MdiClient* client = clientArea();
    // A negative mode means the client area has no background handling yet; later background
    // changes skip the subclassing.
    if (BackgroundMode(client) < 0) SUBCLASSWINDOW(client);
    MDICLIENTWINPROC(client, message, value);
    client->viewport()->update();
}

void STANDARDSHELLWINDOW::SHELLWITHCENTREDBITMAP() {
    InitShellImages();
    m_background = gui::LoadImageResource(QStringLiteral("BkGndBitMap"));
    SetUpBackground(kBackgroundCentredBitmap, QVariant::fromValue(m_background));
}

void STANDARDSHELLWINDOW::SHELLWITHGRADIENT(const QString& cText) {
    SetUpBackground(kBackgroundGradientText, cText);
}

void STANDARDSHELLWINDOW::SHELLWITHTEXTUREDBITMAP(const QString& cText) {
    InitShellImages();
    m_background = gui::LoadImageResource(QStringLiteral("BkGndBitMap"));
    SetUpBackground(kBackgroundTiledBitmap, QVariant::fromValue(m_background));
    // A null text leaves the picture alone, while an empty but non-null one is still sent.
    // SetUpBackground has only scheduled the repaint, so the text arrives before the painting.
    if (!cText.isNull()) MDICLIENTWINPROC(clientArea(), kBackgroundTiledText, cText);
}

// ---- Spare commands ----

void STANDARDSHELLWINDOW::MENU_RECETAS() {
    gui::Window* w = gui::ClassRegistry::Instance().Create(QStringLiteral("PRECETAS"), this);
    if (!w) return;
    w->SetCaption(QStringLiteral("Recetas"));
    // INICIA goes out before Show, so what it sets up is in place when the window appears.
    w->Send(QStringLiteral("INICIA"), {0});
    w->Show();
}
