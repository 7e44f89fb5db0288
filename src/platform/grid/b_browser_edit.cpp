// Cell editing: the editors, the cell-edit events and writing the value into its record.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "platform/grid/b_browser.h"
#include "platform/grid/cell_text.h"
#include "platform/grid/combo_editor.h"
#include "platform/grid/frozen_view.h"
#include "platform/grid/grid_model.h"
#include "platform/gui/command_router.h"
#include "platform/notify/notifier.h"

namespace grid {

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
    notify::CurrentNotifier().Error(text, QStringLiteral("Error"));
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
        ShowError(value.status().message());
        return;
    }
    if (!FitsField(col->FieldSpec(), *value)) {
        ShowError(QStringLiteral("%1 does not fit the field %2 (%3 digits, %4 decimals)")
                      .arg(EditorText(editor).trimmed(), col->FieldName())
                      .arg(col->FieldSpec().length)
                      .arg(col->FieldSpec().decimals));
        return;
    }
    if (core::Status s = m_source->BeginEdit(recNo); !s.ok()) {
        (void)m_source->EndEdit();
        ShowError(s.message());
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
        (void)m_source->EndEdit();
        m_model->RowChanged(index.row());
        return;
    }
    core::Status s = m_source->PutField(col->FieldPos(), *value);
    core::Status e = m_source->EndEdit();
    if (!s.ok() || !e.ok()) ShowError((s.ok() ? e : s).message());
    m_model->RowChanged(index.row());
}

bool bBrowser::WriteCell(int row, int column, const xbase::Value& value) {
    bDataColumn* col = GetOpenColumn(column);
    if (!col || !m_source || row < 0 || row >= m_source->RowCount()) return false;
    core::Status s = m_source->BeginEdit(m_source->RecNoAt(row));
    if (s.ok()) s = m_source->PutField(col->FieldPos(), value);
    core::Status e = m_source->EndEdit();
    if (s.ok()) s = e;
    if (!s.ok()) ShowError(s.message());
    m_model->RowChanged(row);
    return s.ok();
}

void bBrowser::EditorGone(QWidget* editor) {
    if (m_openEditor == editor) m_openEditor = nullptr;
}

void bBrowser::EditCommit() {
    QWidget* editor = m_openEditor.data();
    if (!editor) return;
    // The editor may sit in the frozen columns' view.
    QAbstractItemView* view = this;
    if (m_frozen->viewport()->isAncestorOf(editor)) view = m_frozen;
    QMetaObject::invokeMethod(view, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor));
    QMetaObject::invokeMethod(view, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint,
                                    QAbstractItemDelegate::NoHint));
}

}  // namespace grid
