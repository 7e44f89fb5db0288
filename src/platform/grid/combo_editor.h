#pragma once

#include <memory>

#include <QComboBox>
#include <QStringList>

class QAbstractItemView;
class QCompleter;
class QStringListModel;

// The combo-box cell editor a window asks a grid for (bBrowser::EditCreate with kind
// "COMBOBOX"): editable, so a typed text is taken as well as a picked one. As the user types,
// a list under the cell offers the entries in which every typed word begins a word, accents
// and case aside (WordMatcher); picking one puts it into the cell, and when Enter picked it
// the same Enter ends the edit. The lists, this one and the combo's own, are as wide as the
// longest entry needs (within the screen), and the editor itself is at least as wide as its
// longest item (WidthForItems), however narrow the cell.
namespace grid {

class WordMatcher;

class ComboEditor : public QComboBox {
    Q_OBJECT
public:
    explicit ComboEditor(QWidget* parent);
    ~ComboEditor() override;
    // Fills the list with `items` in their order.
    void FillUsing(const QStringList& items);

    // The list offered for the text typed so far (empty while none is offered).
    QStringList Offered() const;
    QCompleter* WordCompleter() const { return m_completer; }
    // The width that shows the longest item whole in the editor's own field.
    int WidthForItems() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Offer(const QString& typed);
    int ListWidth(const QStringList& entries, const QAbstractItemView* list) const;

    std::shared_ptr<const WordMatcher> m_matcher;
    QCompleter* m_completer;
    QStringListModel* m_offered;
    int m_itemsWidth = 0;
    bool m_enterPicks = false;  // Enter reached the offered list
};

}  // namespace grid
