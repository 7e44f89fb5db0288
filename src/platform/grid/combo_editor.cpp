#include "platform/grid/combo_editor.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>

namespace grid {

ComboEditor::ComboEditor(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Typing must not replace the text by the first item that begins with it.
    setCompleter(nullptr);
    setFrame(false);
}

void ComboEditor::FillUsing(const QStringList& items) {
    const QString text = currentText();
    clear();
    addItems(items);
    setEditText(text);
}

}  // namespace grid
