#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

// The grid's cell editing as Qt's delegate: it hands each step to the grid, which raises the
// cell-edit events and writes the value (bBrowser, b_browser_edit.cpp).
namespace grid {

class bBrowser;

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(bBrowser* grid);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    // A cell whose text its column cuts shows the whole text as its tooltip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    // Whether `text` drawn with `option`'s font is wider than the room `cell` leaves it.
    static bool TextIsCut(const QString& text, const QStyleOptionViewItem& option, const QRect& cell);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    // Ends the edit Enter asked for, if `editor` is still this view's open editor.
    void CommitAfterEnter(const QPointer<QWidget>& editor);

    bBrowser* m_grid;
    // The editor this delegate's view has open (one at a time); cleared when the view lets
    // it go, so a late request to end it is recognised as stale.
    mutable QPointer<QWidget> m_open;
};

}  // namespace grid
