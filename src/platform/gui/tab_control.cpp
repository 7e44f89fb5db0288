/*
 * Holds windows as tab pages and lets the window around the control veto a switch made by the
 * user. The tab bar's mouse and arrow-key handlers and the control's own Ctrl shortcuts lead to
 * RequestSelect, which sends TABSELECTIONCHANGING, moves the current index, then sends TABSELECT;
 * SelectTab sets the index directly and sends neither. Symbols are kept in m_pages beside Qt's own
 * tab list, and the two are matched by widget pointer, not by position.
 */
#include "platform/gui/tab_control.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QWheelEvent>

#include "platform/gui/data_window.h"
#include "platform/gui/window.h"
#include "platform/gui/window_events.h"

namespace gui {

// The tab bar of a TabControl: a click or a key that would change the page asks the control
// first, so that the holding window may refuse before the page is left.
class TabBar : public QTabBar {
public:
    explicit TabBar(TabControl* control) : QTabBar(control), m_control(control) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // A left press on another tab must not reach QTabBar, which could change the page before
        // the holder has answered. Presses on the current tab or beside the tabs (tabAt gives -1)
        // go on as usual.
        if (event->button() == Qt::LeftButton) {
            const int index = tabAt(event->position().toPoint());
            if (index >= 0 && index != currentIndex()) {
                m_control->RequestSelect(index);
                event->accept();
                return;
            }
        }
        QTabBar::mousePressEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        int step = 0;
        if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Up) step = -1;
        if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Down) step = 1;
        if (step != 0 && count() > 0) {
            // Arrow keys stop at the ends: with three tabs, Right on index 2 gives 3, which is
            // ignored, though the key still counts as handled.
            const int index = currentIndex() + step;
            if (index >= 0 && index < count()) m_control->RequestSelect(index);
            event->accept();
            return;
        }
        QTabBar::keyPressEvent(event);
    }
    // The wheel would flip pages without asking.
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }

private:
    TabControl* m_control;
};

const TabEvent* TabEvent::From(const QVariantList& args) {
    for (const QVariant& a : args) {
        if (a.metaType() == QMetaType::fromType<const TabEvent*>()) return a.value<const TabEvent*>();
    }
    return nullptr;
}

TabControl::TabControl(QWidget* parent) : QTabWidget(parent) {
    setTabBar(new TabBar(this));
}

// The pages are child widgets that the QWidget base destructor deletes later, so their end has to
// run here, while they still exist. RunEnd ignores pages that have already ended.
TabControl::~TabControl() { EndPages(); }

void TabControl::EndPages() {
    for (const Page& p : m_pages) {
        if (Window* w = Window::Of(p.window.data())) w->RunEnd();
    }
}

bool TabControl::AppendTab(const QString& symbol, const QString& caption, Window* page) {
    if (!page || symbol.isEmpty() || TabIndex(symbol) >= 0) return false;
    QWidget* w = page->widget();
    if (auto* dataWindow = dynamic_cast<DataWindow*>(page)) {
        dataWindow->EmbedIn(this);
    } else {
        w->setParent(this, Qt::Widget);
    }
    // The symbol and the filter must be in place before addTab: the first tab added becomes
    // current at once, and its Show event can already arrive during that call.
    m_pages.append({symbol, w});
    w->installEventFilter(this);
    addTab(w, caption);
    return true;
}

bool TabControl::SelectTab(const QString& symbol) {
    const int index = TabIndex(symbol);
    if (index < 0) return false;
    setCurrentIndex(index);
    return true;
}

QString TabControl::GetSelectedTab() const { return GetSymbol(currentIndex()); }

Window* TabControl::GetSelectedPage() const { return Window::Of(currentWidget()); }

Window* TabControl::GetPage(const QString& symbol) const {
    const int index = TabIndex(symbol);
    return index < 0 ? nullptr : Window::Of(widget(index));
}

QString TabControl::GetSymbol(int index) const {
    QWidget* w = widget(index);
    if (!w) return {};
    for (const Page& p : m_pages) {
        if (p.window == w) return p.symbol;
    }
    return {};
}

int TabControl::TabIndex(const QString& symbol) const {
    for (const Page& p : m_pages) {
        if (p.window && p.symbol.compare(symbol, Qt::CaseInsensitive) == 0) {
            // Entries whose widget has been deleted are skipped, which frees their symbol for
            // reuse. The result is still -1 when the widget is no longer one of the tabs.
            return indexOf(p.window.data());
        }
    }
    return -1;
}

bool TabControl::SetCaption(const QString& symbol, const QString& caption) {
    const int index = TabIndex(symbol);
    if (index < 0) return false;
    setTabText(index, caption);
    return true;
}

QStringList TabControl::Symbols() const {
    QStringList symbols;
    for (int i = 0; i < count(); ++i) symbols << GetSymbol(i);
    return symbols;
}

bool TabControl::RequestSelect(int index) {
    if (index < 0 || index >= count() || index == currentIndex()) return false;
    Window* holder = EventOwnerOf(this);
    TabEvent event;
    event.Control = this;
    event.FromSymbol = GetSelectedTab();
    event.ToSymbol = GetSymbol(index);
    // Both events carry a pointer to this one local, filled before the switch, so TABSELECT can
    // still read which page was left.
    const QVariantList args{QVariant::fromValue<const TabEvent*>(&event)};
    bool handled = false;
    const QVariant answer =
        SendWindowEvent(holder, QStringLiteral("TABSELECTIONCHANGING"), args, &handled);
    // Only an explicit FALSE refuses; a handler that returns nothing lets the page go.
    if (handled && answer.metaType().id() == QMetaType::Bool && !answer.toBool()) return false;
    // Changing the index shows the new page, whose EXPOSE method may destroy this control. The
    // holder is looked up again below for the same reason, rather than reused from before the
    // switch.
    QPointer<TabControl> alive(this);
    setCurrentIndex(index);
    if (!alive) return true;
    SendWindowEvent(EventOwnerOf(this), QStringLiteral("TABSELECT"), args);
    return true;
}

void TabControl::keyPressEvent(QKeyEvent* event) {
    // Ctrl+Tab and Ctrl+Shift+Tab (and Ctrl+PageDown/Up) step through the pages: ask first.
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    int step = 0;
    if (ctrl && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_PageDown)) step = 1;
    if (ctrl && (event->key() == Qt::Key_Backtab || event->key() == Qt::Key_PageUp)) step = -1;
    if (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier) && ctrl) step = -1;
    if (step != 0 && count() > 1) {
        // Unlike the arrow keys this wraps round. Adding count() keeps the left side of % from
        // going negative: with three pages, stepping back from 0 gives (0 - 1 + 3) % 3 = 2.
        RequestSelect((currentIndex() + step + count()) % count());
        event->accept();
        return;
    }
    QTabWidget::keyPressEvent(event);
}

bool TabControl::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (Window* page = Window::Of(w)) {
            SendWindowEvent(page, QStringLiteral("EXPOSE"), {});
        }
    }
    return QTabWidget::eventFilter(watched, event);
}

}  // namespace gui
