// Cell editing: the editors, the cell-edit events and writing the value into its record.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include "platform/grid/b_browser.h"
#include "platform/grid/cell_text.h"
#include "platform/grid/combo_editor.h"
#include "platform/grid/frozen_view.h"
#include "platform/grid/grid_model.h"
#include "platform/grid/table_source.h"
#include "platform/gui/command_router.h"
#include "platform/notify/notifier.h"

namespace grid {

namespace {

// A column as the user knows it: its caption on one line, else its field's name.
QString ColumnTitle(const bDataColumn& column) {
    QString caption = CaptionText(column.Caption()).simplified();
    return caption.isEmpty() ? column.FieldName() : caption;
}

}  // namespace

QString EditorText(const QWidget* editor) {
    if (auto* combo = qobject_cast<const QComboBox*>(editor)) return combo->currentText();
    if (auto* line = qobject_cast<const QLineEdit*>(editor)) return line->text();
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(editor)) return memo->toPlainText();
    if (auto* check = qobject_cast<const QCheckBox*>(editor)) {
        return check->isChecked() ? QStringLiteral("T") : QStringLiteral("F");
    }
    return {};
}

QString CellEditEvent::EditText() const { return EditorText(EditControl); }

void bBrowser::RaiseCellEdit(CellEditEvent& event) {
    Q_EMIT cellEdit(&event);
    (void)gui::CallOwnerMethod(this, QStringLiteral("CELLEDIT"),
                               {QVariant::fromValue(&event)});
}

void bBrowser::ShowError(const QString& text) {
    notify::CurrentNotifier().Error(text, QCoreApplication::translate("grid", "Error"));
}

void bBrowser::ShowCellError(const QString& text, int row, int column) {
    m_editFailed = true;
    ShowError(text);
    // The message box took the focus; when it closes the focus must come back to the cell
    // the message spoke of, not to whatever window the box's owner last had active. The
    // editor is still closing now, so the grid takes the focus once that is done.
    QTimer::singleShot(0, this, [this, row, column] { FocusCell(row, column); });
}

void bBrowser::FocusCell(int row, int column) {
    if (row < 0 || row >= m_model->rowCount() || column < 0 || column >= m_model->columnCount()) {
        return;
    }
    QAbstractItemView* view = column < m_freeze ? static_cast<QAbstractItemView*>(m_frozen) : this;
    if (QWidget* top = view->window()) top->activateWindow();
    setCurrentIndex(m_model->index(row, column));
    view->setFocus(Qt::OtherFocusReason);
}

namespace {

// A key that types a character (not a shortcut, a move or a function key).
bool IsTypedText(const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString text = key.text();
    return !text.isEmpty() && text.at(0).isPrint();
}

// The typed key replaces what the editor holds, as it does in any edit whose text is
// selected; a combo box takes it in its line, where typing offers its list.
void TypeIntoEditor(QWidget* editor, const QKeyEvent& key) {
    QWidget* target = editor;
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->lineEdit()) {
        target = combo->lineEdit();
    }
    if (auto* line = qobject_cast<QLineEdit*>(target)) line->selectAll();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(target)) memo->selectAll();
    QKeyEvent typed(key.type(), key.key(), key.modifiers(), key.text(), key.isAutoRepeat(),
                    ushort(key.count()));
    QCoreApplication::sendEvent(target, &typed);
}

}  // namespace

void bBrowser::RefuseTyping(const QModelIndex& index) {
    const bDataColumn* col = GetOpenColumn(index.column() + 1);
    if (!col) return;
    QString text = col->ReadOnlyNote();
    if (text.isEmpty()) {
        text = QCoreApplication::translate("grid", "The column %1 cannot be typed into.")
                   .arg(ColumnTitle(*col));
    }
    ShowError(text);
    // As after a refused text: the cell has the focus again once the box has closed.
    QTimer::singleShot(0, this, [this, row = index.row(), column = index.column()] {
        FocusCell(row, column);
    });
}

bool bBrowser::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (trigger == AnyKeyPressed && event && event->type() == QEvent::KeyPress) {
        return EditByTyping(index, static_cast<QKeyEvent*>(event));
    }
    return QTableView::edit(index, trigger, event);
}

void bBrowser::keyPressEvent(QKeyEvent* event) {
    QTableView::keyPressEvent(event);
    if (IsEditing()) event->accept();
}

bool bBrowser::EditByTyping(const QModelIndex& index, QKeyEvent* key) {
    if (!(editTriggers() & AnyKeyPressed) || !index.isValid()) return false;
    // The key has reached the grid from the editor's own view: it was typed there already.
    if (IsEditing()) return true;
    // In a grid the user types into, a cell that takes nothing says so: its key would
    // otherwise look for a row by its first letter and the typing would seem to vanish.
    if (m_editable && !(m_model->flags(index) & Qt::ItemIsEditable) && IsTypedText(*key)) {
        RefuseTyping(index);
        return true;
    }
    // Qt's own handing of the key to a new editor appends it to the text a combo box shows,
    // and the frozen columns' view passed it on to the grid, which typed it a second time.
    const bool opened = index.column() < m_freeze
                            ? m_frozen->OpenEditor(index)
                            : QTableView::edit(index, EditKeyPressed, nullptr);
    if (!opened || !IsEditing()) return opened;
    TypeIntoEditor(m_openEditor.data(), *key);
    return true;
}

QWidget* bBrowser::EditCreate(int column, int row, int64_t recNo, const QString& kind, int style,
                              int extra) {
    (void)column;
    (void)row;
    (void)recNo;
    (void)style;
    (void)extra;
    if (!m_editParent || kind.compare(QLatin1String("COMBOBOX"), Qt::CaseInsensitive) != 0) {
        return nullptr;
    }
    m_createdEditor = new ComboEditor(m_editParent);
    return m_createdEditor;
}

QWidget* bBrowser::DefaultEditor(QWidget* parent, const bDataColumn& column) {
    if (column.FieldSpec().type == 'M') {
        auto* memo = new QPlainTextEdit(parent);
        memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        memo->setFrameShape(QFrame::NoFrame);
        // Tab ends the edit and goes on, as in every other cell; a text never takes one.
        memo->setTabChangesFocus(true);
        return memo;
    }
    auto* line = new QLineEdit(parent);
    line->setFrame(false);
    line->setAlignment(CellAlignment(column.Alignment() ? column.Alignment() : m_dataView.alignment,
                                     column.FieldSpec().type));
    return line;
}

QWidget* bBrowser::MakeEditor(QWidget* parent, const QModelIndex& index) {
    bDataColumn* col = GetOpenColumn(index.column() + 1);
    if (!col || !m_source) return nullptr;
    CellEditEvent event;
    event.EditMode = CellEditEvent::kBeforeEdit;
    event.Control = this;
    event.EditCell = {index.column() + 1, index.row() + 1, m_source->RecNoAt(index.row())};
    col->SetValue(m_model->CellValue(index.row(), index.column()));
    m_editParent = parent;
    m_createdEditor = nullptr;
    RaiseCellEdit(event);
    m_editParent = nullptr;
    QWidget* editor = event.EditControl ? event.EditControl : m_createdEditor;
    if (editor != m_createdEditor && m_createdEditor) delete m_createdEditor;
    m_createdEditor = nullptr;
    if (!editor) editor = col->CreateEditor(parent);
    if (!editor) editor = DefaultEditor(parent, *col);
    if (editor->parentWidget() != parent) editor->setParent(parent);
    m_openEditor = editor;
    m_openIndex = index;
    m_editFailed = false;
    event.EditMode = CellEditEvent::kEditorCreated;
    event.EditControl = editor;
    RaiseCellEdit(event);
    return editor;
}

void bBrowser::FinishEdit(QWidget* editor, const QModelIndex& index) {
    bDataColumn* col = GetOpenColumn(index.column() + 1);
    if (!col || !m_source) return;
    const int64_t recNo = m_source->RecNoAt(index.row());
    auto value = col->ReadText(EditorText(editor));
    if (!value) {
        ShowCellError(core::UserText(value.status()), index.row(), index.column());
        return;
    }
    if (!FitsField(col->FieldSpec(), *value)) {
        ShowCellError(
            QCoreApplication::translate(
                "grid", "The number does not fit the field %1: %2 (%3 digits, %4 decimals)")
                .arg(ColumnTitle(*col), EditorText(editor).trimmed())
                .arg(col->FieldSpec().length)
                .arg(col->FieldSpec().decimals),
            index.row(), index.column());
        return;
    }
    if (core::Status s = BeginRowEdit(index.row()); !s.ok()) {
        m_model->RowChanged(index.row());  // a record changed meanwhile shows as it now is
        ShowWriteFault(s, index.row(), index.column());
        return;
    }
    CellEditEvent event;
    event.EditMode = CellEditEvent::kEditEnded;
    event.Control = this;
    event.EditCell = {index.column() + 1, index.row() + 1, recNo};
    event.EditControl = editor;
    RowSource* source = m_source;
    RaiseCellEdit(event);
    // The handler may have bound the grid anew (the old source may be gone): the edit then
    // has nowhere to go.
    col = GetOpenColumn(index.column() + 1);
    if (!col || m_source != source) return;
    if (event.Refused) {
        m_source->CancelEdit();
        m_model->RowChanged(index.row());
        if (!event.Refusal.isEmpty()) {
            ShowWriteFault(core::Status::Worded(core::Status::Code::kInvalidArgument, event.Refusal),
                           index.row(),
                           index.column());
        }
        return;
    }
    core::Status s = m_source->PutField(col->FieldPos(), *value);
    if (s.ok()) {
        s = m_source->EndEdit();
    } else {
        m_source->CancelEdit();
    }
    m_model->RowChanged(index.row());
    if (!s.ok()) ShowWriteFault(s, index.row(), index.column());
}

bool bBrowser::WriteCell(int row, int column, const xbase::Value& value) {
    bDataColumn* col = GetOpenColumn(column);
    if (!col || !m_source || row < 0 || row >= m_source->RowCount()) return false;
    core::Status s = BeginRowEdit(row);
    if (s.ok()) {
        s = m_source->PutField(col->FieldPos(), value);
        if (s.ok()) {
            s = m_source->EndEdit();
        } else {
            m_source->CancelEdit();
        }
    }
    m_model->RowChanged(row);
    if (!s.ok()) TellWriteFault(s);
    return s.ok();
}

core::Status bBrowser::BeginRowEdit(int row) {
    const int64_t recNo = m_source->RecNoAt(row);
    if (!m_tableSource || m_source != m_tableSource.get()) return m_source->BeginEdit(recNo);
    // The row as it shows, for the write to find whether another changed the record since.
    ShownFields shown;
    for (int c = 1; c <= ColumnCount(); ++c) {
        const int pos = GetOpenColumn(c)->FieldPos();
        if (pos > 0) shown.emplace_back(pos, m_model->CellValue(row, c - 1));
    }
    return m_tableSource->BeginShownEdit(recNo, shown);
}

void bBrowser::TellWriteFault(const core::Status& fault) {
    if (TableWritePolicy* policy = m_tableSource ? CurrentTableWritePolicy() : nullptr) {
        policy->Tell(this, fault);
    } else {
        ShowError(core::UserText(fault));
    }
}

void bBrowser::ShowWriteFault(const core::Status& fault, int row, int column) {
    m_editFailed = true;
    TellWriteFault(fault);
    // As ShowCellError: the cell takes the focus back once the editor has closed.
    QTimer::singleShot(0, this, [this, row, column] { FocusCell(row, column); });
}

void bBrowser::GoToColumn(int column) {
    const QModelIndex current = currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    FocusCell(row, column - 1);
}

void bBrowser::TabFrom(const QModelIndex& from, bool forward) {
    const int columns = m_model->columnCount();
    const int rows = m_model->rowCount();
    if (!from.isValid() || columns == 0 || rows == 0) return;
    int row = from.row();
    int column = from.column() + (forward ? 1 : -1);
    if (column >= columns) {
        column = 0;
        row = std::min(row + 1, rows - 1);
    } else if (column < 0) {
        column = columns - 1;
        row = std::max(row - 1, 0);
    }
    FocusCell(row, column);
    const QModelIndex next = m_model->index(row, column);
    if (!(m_model->flags(next) & Qt::ItemIsEditable)) return;
    QAbstractItemView* view = column < m_freeze ? static_cast<QAbstractItemView*>(m_frozen) : this;
    if (view == m_frozen) {
        (void)m_frozen->OpenEditor(next);
    } else {
        (void)QTableView::edit(next, EditKeyPressed, nullptr);
    }
}

void bBrowser::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    CloseEditorIn(this, editor, hint);
}

void bBrowser::CloseEditorIn(QAbstractItemView* view, QWidget* editor,
                             QAbstractItemDelegate::EndEditHint hint) {
    const bool tab = hint == QAbstractItemDelegate::EditNextItem ||
                     hint == QAbstractItemDelegate::EditPreviousItem;
    const QModelIndex from = m_openIndex;
    const bool failed = m_editFailed;
    // Qt's own move stays within the view: in the frozen columns it would come back to the
    // cell just left (the only column that view shows) and open it again over its text.
    const QAbstractItemDelegate::EndEditHint own = tab ? QAbstractItemDelegate::NoHint : hint;
    if (view == m_frozen) {
        m_frozen->CloseEditorHere(editor, own);
    } else {
        QTableView::closeEditor(editor, own);
    }
    // A refused text keeps the focus in its cell (ShowCellError).
    if (tab && !failed) TabFrom(from, hint == QAbstractItemDelegate::EditNextItem);
}

void bBrowser::EditorGone(QWidget* editor) {
    if (m_openEditor == editor) m_openEditor = nullptr;
}

bool bBrowser::EditCommit() {
    QWidget* editor = m_openEditor.data();
    if (!editor) return true;
    m_editFailed = false;
    // The editor may sit in the frozen columns' view.
    QAbstractItemView* view = this;
    if (m_frozen->viewport()->isAncestorOf(editor)) view = m_frozen;
    QMetaObject::invokeMethod(view, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor));
    QMetaObject::invokeMethod(view, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint,
                                    QAbstractItemDelegate::NoHint));
    return !m_editFailed;
}

}  // namespace grid
