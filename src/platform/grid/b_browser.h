#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>

#include "platform/core/status.h"
#include "platform/grid/b_data_column.h"
#include "platform/grid/b_view_style.h"
#include "platform/grid/cell_edit_event.h"
#include "platform/rows/row_source.h"

namespace xbase {
class DbServer;
}

// The data grid: rows of a table server (in its controlling order) or of an in-memory row
// table (bArrayServer), shown through open columns. The grid's current row and the server's
// current record follow each other: moving in the grid moves the server; after the server
// moved (a seek), Redraw shows its record as the current row.
//
// Rows are read as they are shown; the order's keys place them, so a large table opens and
// scrolls without reading every record. Records deleted while deleted records are hidden
// drop out of the rows when they are read.
//
// Editing: Editable(true) lets cells be edited; AutoEdit kSensitive opens the editor when the
// user types. Each edit raises CELLEDIT (see cell_edit_event.h); the value is written into its
// record, found by record number, under a record lock on a shared table. An open edit is
// written when the grid loses the focus, and on EditCommit() (which the array server's
// Commit() calls).
//
// Subclasses override CELLDOUBLECLICK and FOCUSCHANGE as the program's grids do.
namespace grid {

class FrozenView;
class GridDelegate;
class GridModel;
class TableSource;

class bBrowser : public QTableView, public RowWatcher {
    Q_OBJECT
public:
    enum class AutoEditMode { kOff, kSensitive };

    explicit bBrowser(QWidget* parent = nullptr);
    ~bBrowser() override;

    // ---- Binding ----
    // Binds a table server (not owned) or a row source such as bArrayServer (not owned).
    // `fields` lists the field positions of the automatic columns (empty: every field); with
    // `autoColumns` false no column is made and the caller adds its own.
    void Use(xbase::DbServer* server, const std::vector<int>& fields = {}, bool autoColumns = true);
    void Use(RowSource* source, const std::vector<int>& fields = {}, bool autoColumns = true);
    RowSource* Server() const { return m_source; }
    // The table server when the grid is bound to one, else nullptr.
    xbase::DbServer* DbServer() const;
    // The table rows when the grid is bound to a table server, else nullptr.
    TableSource* tableSource() const { return m_tableSource.get(); }

    // ---- Columns (1-based, in display order) ----
    bDataColumn* AddColumn(std::unique_ptr<bDataColumn> column);
    bDataColumn* AddColumn(int fieldPos, const QString& caption = {});
    void RemoveColumns();
    int ColumnCount() const { return int(m_columns.size()); }
    bDataColumn* GetOpenColumn(int n) const;

    // ---- Look ----
    bool Editable() const { return m_editable; }
    void SetEditable(bool on);
    AutoEditMode AutoEdit() const { return m_autoEdit; }
    void SetAutoEdit(AutoEditMode mode);
    const bViewStyle& CaptionView() const { return m_captionView; }
    void SetCaptionView(const bViewStyle& style);
    const bViewStyle& DataView() const { return m_dataView; }
    void SetDataView(const bViewStyle& style);
    int CaptionHeight() const { return m_captionHeight; }
    void SetCaptionHeight(int pixels);
    // The first `n` columns stay in place when the grid scrolls sideways.
    int Freeze() const { return m_freeze; }
    void SetFreeze(int n);
    void SetRowHeight(int pixels);
    void EnableRowHeightVariable(bool on);
    void EnableRowResize(bool on);
    void WordBreakInMemo(bool on);
    // Applies widths (fitting the columns set to fit), captions and the frozen columns.
    void Recalculate();
    // The width a column needs for its caption and its field's width.
    int ContentWidth(const bDataColumn& column) const;
    // The width its caption needs (its widest line); no column is made narrower.
    int CaptionWidth(const bDataColumn& column) const;

    // ---- Rows and the server ----
    // Reads the rows again from the server (its order, new and removed records) and shows
    // the server's record as the current row.
    void Refresh() override;
    // Shows the server's current record as the current row and paints the rows anew.
    void Redraw();
    // While suspended the grid does not follow the server; ResetNotification ends it and
    // refreshes.
    void SuspendNotification();
    void ResetNotification();
    // The record of the current row; 0 when there is none.
    int64_t CurrentRecNo() const;
    bool GoTop();
    bool GoBottom();
    // Appends a blank record to the server and makes it the current row.
    core::Status Append();
    // Deletes the record of the current row.
    core::Status Delete();

    // ---- Editing ----
    // Called from a CELLEDIT handler in mode 1: makes an editor of `kind` ("COMBOBOX" gives a
    // ComboEditor) for the cell being edited. `style` and `extra` are accepted as the
    // program passes them. nullptr outside mode 1 or for an unknown kind.
    QWidget* EditCreate(int column, int row, int64_t recNo, const QString& kind, int style = 0,
                        int extra = 0);
    bool IsEditing() const { return !m_openEditor.isNull(); }
    QWidget* EditControl() const { return m_openEditor.data(); }
    // Writes the open edit (if any) into its record and closes the editor. False when the
    // text was refused with a message (the cell keeps its value); true otherwise.
    bool EditCommit() override;
    // Makes open column `column` (1-based) of the current row the current cell, in the view
    // that shows it, and gives that view the focus.
    void GoToColumn(int column);
    // Writes `value` into open column `column` (1-based) of row `row` (0-based) as an edit
    // does, without an editor and without CELLEDIT. False with a message on failure.
    bool WriteCell(int row, int column, const xbase::Value& value);

    // Events for subclasses: a double click on a cell (after the grid's own handling), and
    // focus coming to or leaving the grid (after an open edit was written on leaving).
    virtual bool CELLDOUBLECLICK();
    virtual void FOCUSCHANGE(bool gained);

    // The model, for tests and the frozen columns.
    GridModel* gridModel() const { return m_model; }
    FrozenView* frozenView() const { return m_frozen; }

    // Called by a source that ends before the grid.
    void SourceEnded(RowSource* source) override;

Q_SIGNALS:
    void cellEdit(grid::CellEditEvent* event);
    void cellDoubleClicked(int column, int row);
    void focusChanged(bool gained);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    // Typing into a cell opens its editor with the typed key replacing its text.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab and Shift+Tab end the edit and go on to the next (previous) cell, across the
    // frozen columns too.
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class GridDelegate;
    friend class FrozenView;

    void Bind(RowSource* source, std::unique_ptr<TableSource> table, const std::vector<int>& fields,
              bool autoColumns);
    void ApplyEditTriggers();
    void ApplyColumnWidths();
    void ApplyFreeze();
    void SyncToServer();
    void PrefetchVisible();
    void RaiseCellEdit(CellEditEvent& event);
    // Shows a cell's error, then gives the focus back to that cell (row and column 0-based).
    void ShowCellError(const QString& text, int row, int column);
    // Begins the write of row `row`'s record, with the row as shown for a table's source.
    core::Status BeginRowEdit(int row);
    // A write the source refused: told by the program's write policy where it has one, else
    // in the grid's own box; ShowWriteFault also gives the cell the focus back.
    void TellWriteFault(const core::Status& fault);
    void ShowWriteFault(const core::Status& fault, int row, int column);
    void FocusCell(int row, int column);
    void OnFocusChanged(QWidget* old, QWidget* now);
    void ShowError(const QString& text);

    // Editing, through the delegate (b_browser_edit.cpp).
    QWidget* MakeEditor(QWidget* parent, const QModelIndex& index);
    QWidget* DefaultEditor(QWidget* parent, const bDataColumn& column);
    void FinishEdit(QWidget* editor, const QModelIndex& index);
    void EditorGone(QWidget* editor);
    void OnDoubleClick(const QModelIndex& index);
    // A key typed into cell `index` (in this view or the frozen one): opens the cell's editor
    // in the view that shows the cell and gives it the key over its whole text selected.
    // A cell that cannot be edited, in a grid that can, refuses a typed character with a
    // message (the column's ReadOnlyNote, else the grid's own) instead.
    bool EditByTyping(const QModelIndex& index, QKeyEvent* key);
    void RefuseTyping(const QModelIndex& index);
    // Tab (or Shift+Tab) has ended the edit of cell `from`: the next (previous) column
    // becomes current, in whichever view shows it (past the last column: the next row's
    // first), and its editor opens when it can be edited.
    void TabFrom(const QModelIndex& from, bool forward);
    // Closes `editor` of `view` (this grid or its frozen view) as Qt does, then goes on
    // after a Tab that wrote the cell.
    void CloseEditorIn(QAbstractItemView* view, QWidget* editor,
                       QAbstractItemDelegate::EndEditHint hint);

    GridModel* m_model;
    GridDelegate* m_delegate;
    FrozenView* m_frozen = nullptr;
    RowSource* m_source = nullptr;
    std::unique_ptr<TableSource> m_tableSource;
    std::vector<std::unique_ptr<bDataColumn>> m_columns;
    bool m_editable = true;
    AutoEditMode m_autoEdit = AutoEditMode::kOff;
    bViewStyle m_captionView;
    bViewStyle m_dataView;
    int m_captionHeight = 0;
    int m_freeze = 0;
    int m_suspended = 0;
    bool m_syncing = false;
    bool m_hasFocus = false;
    QWidget* m_editParent = nullptr;   // set while mode 1 runs
    QWidget* m_createdEditor = nullptr;
    QPointer<QWidget> m_openEditor;
    QPersistentModelIndex m_openIndex;  // the cell of the open editor
    bool m_editFailed = false;  // the last edit ended in a message, its value unwritten
};

}  // namespace grid
