#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QVariant>

// The list and combo boxes of templates. Each item is a displayed text with an optional value
// behind it (a category's number, a report's file name). The box's value (its USER property,
// what Window::ControlValue reads) is the value behind the chosen text when that item has one,
// else the chosen text; assigning a value chooses the first item whose value, else whose text,
// equals it (an editable combo takes any other text as typed).
//
// A box with the "sorted" style keeps its items in text order, also those added in code:
// AddItem inserts at the sorted place.
namespace gui {

class ComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QVariant value READ Value WRITE SetValue USER true)
public:
    explicit ComboBox(QWidget* parent = nullptr, bool sorted = false);

    bool IsSorted() const { return m_sorted; }
    void SetSorted(bool sorted);

    // Adds `text` with `value` behind it (at the sorted place in a sorted box, else at the
    // end); returns its index.
    int AddItem(const QString& text, const QVariant& value = {});
    // Replaces the items by {text, value} pairs (a list of two-element lists) or plain texts.
    void FillUsing(const QVariantList& items);
    // The value behind item `index` (invalid without one or out of range).
    QVariant ItemValue(int index) const;
    // The index of the first item with `value` behind it, -1 when none.
    int FindValue(const QVariant& value) const;

    QVariant Value() const;
    void SetValue(const QVariant& value);

private:
    bool m_sorted = false;
};

class ListBox : public QListWidget {
    Q_OBJECT
    Q_PROPERTY(QVariant value READ Value WRITE SetValue USER true)
public:
    explicit ListBox(QWidget* parent = nullptr, bool sorted = false);

    bool IsSorted() const { return m_sorted; }
    void SetSorted(bool sorted);

    int AddItem(const QString& text, const QVariant& value = {});
    void FillUsing(const QVariantList& items);
    QVariant ItemValue(int index) const;
    int FindValue(const QVariant& value) const;
    // The chosen item's index, -1 when none.
    int CurrentItemNo() const { return currentRow(); }

    QVariant Value() const;
    void SetValue(const QVariant& value);

private:
    bool m_sorted = false;
};

}  // namespace gui
