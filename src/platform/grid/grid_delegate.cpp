#include "platform/grid/grid_delegate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "platform/grid/b_browser.h"

namespace grid {

GridDelegate::GridDelegate(bBrowser* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    (void)option;
    return m_grid->MakeEditor(parent, index);
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->isEditable()) {
            combo->setEditText(text);
        } else {
            combo->setCurrentIndex(combo->findText(text));
        }
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(text);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
        memo->setPlainText(text);
    } else if (auto* check = qobject_cast<QCheckBox*>(editor)) {
        check->setChecked(text == QLatin1String("T"));
    } else {
        QStyledItemDelegate::setEditorData(editor, index);
    }
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                const QModelIndex& index) const {
    (void)model;
    m_grid->FinishEdit(editor, index);
}

void GridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    const bDataColumn* col = m_grid->GetOpenColumn(index.column() + 1);
    editor->setGeometry(col ? col->EditorRect(option.rect) : option.rect);
}

void GridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    m_grid->EditorGone(editor);
    QStyledItemDelegate::destroyEditor(editor, index);
}

}  // namespace grid
