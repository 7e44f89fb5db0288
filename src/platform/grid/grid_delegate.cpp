#include "platform/grid/grid_delegate.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QHelpEvent>
#include <QToolTip>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QValidator>
#include <QApplication>
#include <QStyle>

#include "platform/grid/b_browser.h"
#include "platform/grid/combo_editor.h"

namespace grid {

GridDelegate::GridDelegate(bBrowser* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    (void)option;
    QWidget* editor = m_grid->MakeEditor(parent, index);
    m_open = editor;
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (combo->isEditable()) {
            combo->setEditText(text);
            // The opened editor holds the cell's whole text selected, so what is typed
            // replaces it, as Qt's view already does for a bare line editor; setting the text
            // left the caret after it, and the keys typed were joined to the old text.
            if (QLineEdit* line = combo->lineEdit()) line->selectAll();
        } else {
            combo->setCurrentIndex(combo->findText(text));
        }
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(text);
        line->selectAll();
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
    QRect rect = col ? col->EditorRect(option.rect) : option.rect;
    // A pick list shows its longest item whole, reaching over the next cells when the column
    // is narrower (and back from the grid's right edge when there is no room there).
    if (auto* combo = qobject_cast<ComboEditor*>(editor)) {
        const int wanted = combo->WidthForItems();
        if (wanted > rect.width()) {
            rect.setWidth(wanted);
            const int right = editor->parentWidget() ? editor->parentWidget()->width() : 0;
            if (right > 0 && rect.right() >= right) rect.moveRight(std::max(right - 1, wanted - 1));
            if (rect.left() < 0) rect.moveLeft(0);
        }
    }
    editor->setGeometry(rect);
}

bool GridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                              const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event && view && index.isValid() && event->type() == QEvent::ToolTip) {
        const QString text = index.data(Qt::DisplayRole).toString();
        if (TextIsCut(text, option, view->visualRect(index))) {
            QToolTip::showText(event->globalPos(), text, view->viewport(),
                               view->visualRect(index));
            return true;
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

bool GridDelegate::TextIsCut(const QString& text, const QStyleOptionViewItem& option,
                             const QRect& cell) {
    if (text.isEmpty()) return false;
    // The cell's own margins beside the text, as the style draws them.
    const int margins = 2 * (option.widget ? option.widget->style() : QApplication::style())
                                ->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 2;
    return option.fontMetrics.horizontalAdvance(text) > cell.width() - margins;
}

void GridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    if (m_open == editor) m_open = nullptr;
    m_grid->EditorGone(editor);
    QStyledItemDelegate::destroyEditor(editor, index);
}

namespace {

// A line editor (or a combo's) with a validator takes Enter only with acceptable text, after
// its fixup, as Qt's own handling does.
bool AcceptsEnter(QWidget* editor) {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) line = combo->lineEdit();
    if (!line || line->hasAcceptableInput()) return true;
    QString text = line->text();
    if (const QValidator* v = line->validator()) v->fixup(text);
    line->setText(text);
    return line->hasAcceptableInput();
}

}  // namespace

// Enter ends an edit after the editor has handled the key. Qt's own delegate does this by a
// queued call holding the bare editor pointer; when the editor is closed before that call
// runs (the user clicks another cell, a button writes the open edit, the grid is bound anew
// or its window closes) and deferred deletes run first, the call reaches a deleted editor:
// "commitData/closeEditor called with an editor that does not belong to this view" and a
// crash. Here the call holds a guarded pointer and ends the edit only while the editor is
// still the one this view has open.
bool GridDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // A memo editor takes Enter as a new line.
        const bool multiLine = qobject_cast<QPlainTextEdit*>(editor) || qobject_cast<QTextEdit*>(editor);
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !multiLine) {
            if (!AcceptsEnter(editor)) return true;
            QMetaObject::invokeMethod(
                this, [this, guard = QPointer<QWidget>(editor)] { CommitAfterEnter(guard); },
                Qt::QueuedConnection);
            return false;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void GridDelegate::CommitAfterEnter(const QPointer<QWidget>& editor) {
    if (!editor || editor != m_open) return;
    Q_EMIT commitData(editor);
    // Writing the value may have closed the editor already (a handler bound the grid anew).
    if (editor && editor == m_open) {
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
    }
}

}  // namespace grid
