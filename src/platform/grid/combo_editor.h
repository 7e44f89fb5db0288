#pragma once

#include <QComboBox>
#include <QStringList>

// The combo-box cell editor a window asks a grid for (bBrowser::EditCreate with kind
// "COMBOBOX"): editable, so a typed text is taken as well as a picked one.
namespace grid {

class ComboEditor : public QComboBox {
    Q_OBJECT
public:
    explicit ComboEditor(QWidget* parent);
    // Fills the list with `items` in their order.
    void FillUsing(const QStringList& items);
};

}  // namespace grid
