#pragma once

#include <cstdint>

#include <QMetaType>
#include <QString>

class QWidget;

// The cell-edit event a grid raises around each cell edit, to its signal cellEdit and to the
// method CELLEDIT of the window that holds it (argument 0: a CellEditEvent*):
//   mode 1  before an editor is made: the handler may make one (bBrowser::EditCreate) and
//           set it as EditControl; otherwise the grid makes its own;
//   mode 5  the editor exists (EditControl);
//   mode 3  the edit has ended and the value is not yet written: the server stands on the
//           edited record (locked where locks are needed), so the handler may read the
//           editor's text and write other fields of the row; the grid writes the value after,
//           unless the handler refused the edit (Refused, set before it wrote anything, with
//           its reason in Refusal): then nothing is written, the record keeps its values and
//           the grid tells the reason once it has let go of the record.
// A number that does not fit its field is refused by the grid before mode 3, with a message.
namespace grid {

class bBrowser;

struct CellEditEvent {
    enum Mode { kBeforeEdit = 1, kEditEnded = 3, kEditorCreated = 5 };
    struct Cell {
        int Column = 0;      // open column, 1-based
        int Row = 0;         // row of the grid, 1-based
        int64_t RecNo = 0;   // record (or array row) of the cell
    };

    int EditMode = kBeforeEdit;
    bBrowser* Control = nullptr;
    Cell EditCell;
    QWidget* EditControl = nullptr;
    bool Refused = false;
    QString Refusal;  // empty: the handler told the user itself, or nothing is to be told

    // The editor's text (a check box gives "T" or "F"); "" without an editor.
    QString EditText() const;
};

// The text of a cell editor of any kind the grid makes.
QString EditorText(const QWidget* editor);

}  // namespace grid

Q_DECLARE_METATYPE(grid::CellEditEvent*)
