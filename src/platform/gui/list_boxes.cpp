/*
 * Implements a combo box and a list box whose items can carry a value behind their text. Both keep
 * the value in the item data under kValueRole, find sorted positions with SortedPlace and compare
 * values with SameValue. FillUsing passes its items one by one through AddItem, so a sorted box
 * stays sorted. Value and SetValue try the value first and fall back on the text.
 */
#include "platform/gui/list_boxes.h"

#include <QCollator>

namespace gui {

namespace {

// One above Qt::UserRole, the default role for item data in a combo box, so data stored there is
// not taken for an item's value.
constexpr int kValueRole = Qt::UserRole + 1;

// The place at which `text` goes among `count` sorted texts read by `textAt`: after every
// text that does not sort after it, so equal texts keep the order in which they came.
template <typename TextAt>
int SortedPlace(const QString& text, int count, TextAt textAt) {
    // Binary search that ignores case and relies on the texts being in order already. Adding
    // "luis" to Ana, Luis, Pedro: mid 1 compares equal, so lo becomes 2; mid 2 sorts after it, so
    // hi becomes 2, and the new text goes to 2, behind Luis.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    int lo = 0;
    int hi = count;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (collator.compare(textAt(mid), text) <= 0) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo;
}

// {text, value} from one element of FillUsing's list.
std::pair<QString, QVariant> ItemOf(const QVariant& item) {
    if (item.metaType().id() == QMetaType::QVariantList) {
        const QVariantList pair = item.toList();
        // QList::value returns an invalid QVariant past the end, so a one-element list gives a
        // text without a value and an empty list an empty text.
        return {pair.value(0).toString(), pair.value(1)};
    }
    return {item.toString(), QVariant()};
}

bool SameValue(const QVariant& a, const QVariant& b) {
    // Items without a value never match, not even a search for an invalid value.
    if (!a.isValid() || !b.isValid()) return false;
    bool aNumber = false;
    bool bNumber = false;
    const double x = a.toDouble(&aNumber);
    const double y = b.toDouble(&bNumber);
    // Numbers of different types compare as doubles, so an int 3 finds a double 3.0. Strings stay
    // out of this even when they look like numbers: "03" and "3" remain different.
    const bool numeric = a.metaType().id() != QMetaType::QString &&
                         b.metaType().id() != QMetaType::QString;
    if (numeric && aNumber && bNumber) return x == y;
    return a == b;
}

}  // namespace

// ---- ComboBox ------------------------------------------------------------------------------

ComboBox::ComboBox(QWidget* parent, bool sorted) : QComboBox(parent) { SetSorted(sorted); }

void ComboBox::SetSorted(bool sorted) {
    m_sorted = sorted;
    // The policy covers texts the user enters in an editable box; AddItem works out its own
    // position.
    setInsertPolicy(sorted ? QComboBox::InsertAlphabetically : QComboBox::InsertAtBottom);
    if (sorted) model()->sort(0);
}

int ComboBox::AddItem(const QString& text, const QVariant& value) {
    const int at = m_sorted ? SortedPlace(text, count(), [this](int i) { return itemText(i); })
                            : count();
    insertItem(at, text);
    setItemData(at, value, kValueRole);
    return at;
}

void ComboBox::FillUsing(const QVariantList& items) {
    clear();
    for (const QVariant& item : items) {
        const auto [text, value] = ItemOf(item);
        AddItem(text, value);
    }
}

QVariant ComboBox::ItemValue(int index) const {
    if (index < 0 || index >= count()) return {};
    return itemData(index, kValueRole);
}

int ComboBox::FindValue(const QVariant& value) const {
    for (int i = 0; i < count(); ++i) {
        if (SameValue(ItemValue(i), value)) return i;
    }
    return -1;
}

QVariant ComboBox::Value() const {
    const int i = currentIndex();
    // A text typed into an editable combo that no longer shows the chosen item.
    if (i >= 0 && (!isEditable() || currentText() == itemText(i))) {
        const QVariant v = ItemValue(i);
        if (v.isValid()) return v;
    }
    // Also reached when the chosen item has no value, or when nothing is chosen.
    return currentText();
}

void ComboBox::SetValue(const QVariant& value) {
    int i = FindValue(value);
    // A value behind an item takes precedence over an equal text, even if that text stands earlier
    // in the box.
    if (i < 0) i = findText(value.toString());
    if (i >= 0) {
        setCurrentIndex(i);
    } else if (isEditable()) {
        // The order matters: dropping the current item clears the edit field, so the text has to
        // be set afterwards.
        setCurrentIndex(-1);
        setEditText(value.toString());
    } else {
        setCurrentIndex(-1);
    }
}

// ---- ListBox -------------------------------------------------------------------------------

ListBox::ListBox(QWidget* parent, bool sorted) : QListWidget(parent) { SetSorted(sorted); }

void ListBox::SetSorted(bool sorted) {
    m_sorted = sorted;
    // Qt's own sorting would also move items inserted at a chosen place; AddItem sorts.
    if (sorted) sortItems();
}

int ListBox::AddItem(const QString& text, const QVariant& value) {
    const int at = m_sorted
                       ? SortedPlace(text, count(), [this](int i) { return item(i)->text(); })
                       : count();
    auto* entry = new QListWidgetItem(text);
    // Stored before the insertion, so that code reacting to the new row already finds its value.
    // The list owns the entry once it is inserted.
    entry->setData(kValueRole, value);
    insertItem(at, entry);
    return at;
}

void ListBox::FillUsing(const QVariantList& items) {
    clear();
    for (const QVariant& entry : items) {
        const auto [text, value] = ItemOf(entry);
        AddItem(text, value);
    }
}

QVariant ListBox::ItemValue(int index) const {
    // QListWidget returns null for a row out of range, which covers a negative index too.
    const QListWidgetItem* entry = item(index);
    return entry ? entry->data(kValueRole) : QVariant();
}

int ListBox::FindValue(const QVariant& value) const {
    for (int i = 0; i < count(); ++i) {
        if (SameValue(ItemValue(i), value)) return i;
    }
    return -1;
}

QVariant ListBox::Value() const {
    const int i = currentRow();
    // With no current row the result is an empty string, not an invalid QVariant.
    if (i < 0) return QString();
    const QVariant v = ItemValue(i);
    return v.isValid() ? v : QVariant(item(i)->text());
}

void ListBox::SetValue(const QVariant& value) {
    int i = FindValue(value);
    if (i < 0) {
        const QList<QListWidgetItem*> found = findItems(value.toString(), Qt::MatchExactly);
        if (!found.isEmpty()) i = row(found.first());
    }
    // When neither search succeeds i is still -1, which leaves no current row.
    setCurrentRow(i);
}

}  // namespace gui
