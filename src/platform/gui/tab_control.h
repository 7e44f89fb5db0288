#pragma once

#include <QList>
#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QTabWidget>

namespace gui {

class TabControl;
class Window;

// The event of a tab control, passed to TABSELECTIONCHANGING and TABSELECT of the window that
// holds the control as their first argument (valid during the call only).
struct TabEvent {
    TabControl* Control = nullptr;
    QString FromSymbol;  // the page being left ("" when none was selected)
    QString ToSymbol;    // the page being selected

    static const TabEvent* From(const QVariantList& args);
};

// A tab control whose pages are windows of this layer (data windows laid out by their own
// templates), each under a symbol (compared without regard to case) and a caption.
//
// - AppendTab takes a window out of the MDI client area (a data window created with the page
//   window's owner starts there) and makes it the page: it lives inside the tab control, never
//   as a frame of its own, and is destroyed with it.
// - The user's switch (a click on a tab, the keyboard) first runs TABSELECTIONCHANGING of the
//   window that holds the control; a FALSE answer keeps the page. After the switch
//   TABSELECT runs. SelectTab (the program's own switch) runs neither.
// - A page's EXPOSE runs each time the page is shown: when it is selected and when the window
//   holding it is shown again with the page selected.
// Events reach only the window that holds the control (or the page itself for EXPOSE), by a
// method its class declares; nothing happens when it declares none.
class TabControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TabControl(QWidget* parent = nullptr);
    ~TabControl() override;

    // Appends `page` under `symbol` with `caption`. False when the symbol is taken or there
    // is no page.
    bool AppendTab(const QString& symbol, const QString& caption, Window* page);
    // Selects the page of `symbol`; false when there is none.
    bool SelectTab(const QString& symbol);

    // The selected page's symbol ("" when none) and window.
    QString GetSelectedTab() const;
    Window* GetSelectedPage() const;
    Window* GetPage(const QString& symbol) const;
    QString GetSymbol(int index) const;
    // The position of a symbol's page, -1 when there is none.
    int TabIndex(const QString& symbol) const;
    bool SetCaption(const QString& symbol, const QString& caption);
    QStringList Symbols() const;

    // Ends every page window (its own end runs once; see Window::RunEnd).
    void EndPages();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TabBar;
    // The user's request to go to `index`: asks TABSELECTIONCHANGING, switches, tells
    // TABSELECT. False when refused.
    bool RequestSelect(int index);

    struct Page {
        QString symbol;
        QPointer<QWidget> window;
    };
    QList<Page> m_pages;
};

}  // namespace gui

Q_DECLARE_METATYPE(const gui::TabEvent*)
