/*
 * Shows the rows of a RowSource in a Qt table view and keeps the view's current row and the
 * source's current record in step. Bind attaches the source, builds the columns and hands the
 * source to the model; SyncToServer then moves the view to the source's record, and currentChanged
 * moves the source when the view's row changes, with m_syncing keeping the first from setting off
 * the second. Frozen columns are hidden here and shown by a second view in the room of the row
 * header. Binding, refreshing, appending and deleting commit an open edit first.
 */
#include "platform/grid/b_browser.h"

#include <algorithm>

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

#include "platform/grid/cell_text.h"
#include "platform/grid/frozen_view.h"
#include "platform/grid/grid_delegate.h"
#include "platform/grid/grid_model.h"
#include "platform/grid/table_source.h"
#include "platform/gui/command_errors.h"
#include "platform/xbase/db_server.h"

namespace grid {

bBrowser::bBrowser(QWidget* parent)
    : QTableView(parent), m_model(new GridModel(this)), m_delegate(new GridDelegate(this)) {
    setModel(m_model);
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    setCornerButtonEnabled(false);
    m_captionView.font = horizontalHeader()->font();
    m_dataView.font = font();
    m_frozen = new FrozenView(this);
    // Uses m_frozen without a null test, so it can run only once the frozen view exists.
    ApplyEditTriggers();
    connect(qApp, &QApplication::focusChanged, this, &bBrowser::OnFocusChanged);
    // A reset can bring other columns, so widths and hidden flags are laid out again. Widths go
    // first: ApplyFreeze adds up those of the frozen columns.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        ApplyColumnWidths();
        ApplyFreeze();
    });
}

bBrowser::~bBrowser() {
    // Focus moves while the children go; this object must not hear of it any more.
    disconnect(qApp, nullptr, this, nullptr);
    if (m_source) m_source->Detach(this);
    m_source = nullptr;
}

// ---- Binding ---------------------------------------------------------------------------

void bBrowser::Use(xbase::DbServer* server, const std::vector<int>& fields, bool autoColumns) {
    auto table = server ? std::make_unique<TableSource>(server) : nullptr;
    // Taken before the move, which leaves `table` empty. A null server gives a null source, and
    // Bind then just unbinds the grid.
    RowSource* source = table.get();
    Bind(source, std::move(table), fields, autoColumns);
}

void bBrowser::Use(RowSource* source, const std::vector<int>& fields, bool autoColumns) {
    Bind(source, nullptr, fields, autoColumns);
}

void bBrowser::Bind(RowSource* source, std::unique_ptr<TableSource> table,
                    const std::vector<int>& fields, bool autoColumns) {
    // Commits while the old source is still bound, so that the edit goes to the record it was
    // typed into.
    if (IsEditing()) EditCommit();
    if (m_source) m_source->Detach(this);
    m_columns.clear();
    m_source = source;
    // The model lets go of the old source before the next line destroys it, if this grid owned it.
    m_model->SetSource(nullptr);
    m_tableSource = std::move(table);
    if (m_source) {
        m_source->Attach(this);
        if (autoColumns) {
            std::vector<int> positions = fields;
            // An empty list stands for all fields; field positions count from 1.
            if (positions.empty()) {
                for (int p = 1; p <= m_source->FieldCount(); ++p) positions.push_back(p);
            }
            for (int p : positions) {
                auto col = std::make_unique<bDataColumn>(p, m_source->Field(p).name);
                col->SetFieldSpec(m_source->Field(p));
                m_columns.push_back(std::move(col));
            }
        }
    }
    m_model->SetSource(m_source);
    SyncToServer();
}

xbase::DbServer* bBrowser::DbServer() const {
    return m_tableSource ? m_tableSource->server() : nullptr;
}

void bBrowser::SourceEnded(RowSource* source) {
    // A source that has already been replaced must not unbind the one now in use.
    if (source != m_source) return;
    m_source = nullptr;
    m_tableSource.reset();
    m_model->SetSource(nullptr);
}

// ---- Columns ---------------------------------------------------------------------------

bDataColumn* bBrowser::AddColumn(std::unique_ptr<bDataColumn> column) {
    if (m_source) column->SetFieldSpec(m_source->Field(column->FieldPos()));
    // The grid owns the column; RemoveColumns and the next Use destroy what the returned pointer
    // refers to.
    bDataColumn* c = column.get();
    m_columns.push_back(std::move(column));
    m_model->ColumnsChanged();
    return c;
}

bDataColumn* bBrowser::AddColumn(int fieldPos, const QString& caption) {
    return AddColumn(std::make_unique<bDataColumn>(fieldPos, caption));
}

void bBrowser::RemoveColumns() {
    if (IsEditing()) EditCommit();
    m_columns.clear();
    m_model->ColumnsChanged();
}

bDataColumn* bBrowser::GetOpenColumn(int n) const {
    // Columns count from 1 for callers and from 0 in the view; a number out of range gives null.
    return n >= 1 && n <= ColumnCount() ? m_columns[size_t(n - 1)].get() : nullptr;
}

// ---- Look ------------------------------------------------------------------------------

void bBrowser::SetEditable(bool on) {
    m_editable = on;
    ApplyEditTriggers();
    m_model->ColumnsChanged();
    SyncToServer();
}

void bBrowser::SetAutoEdit(AutoEditMode mode) {
    m_autoEdit = mode;
    ApplyEditTriggers();
}

void bBrowser::ApplyEditTriggers() {
    EditTriggers t = NoEditTriggers;
    if (m_editable) {
        t = DoubleClicked | EditKeyPressed;
        if (m_autoEdit == AutoEditMode::kSensitive) t |= AnyKeyPressed;
    }
    setEditTriggers(t);
    // Both views get the same triggers, so that editing starts alike in frozen and scrolling
    // cells.
    m_frozen->setEditTriggers(t);
}

void bBrowser::SetCaptionView(const bViewStyle& style) {
    m_captionView = style;
    horizontalHeader()->setFont(style.font);
    m_frozen->horizontalHeader()->setFont(style.font);
    m_model->ColumnsChanged();
    SyncToServer();
}

void bBrowser::SetDataView(const bViewStyle& style) {
    m_dataView = style;
    setShowGrid(style.gridLines);
    m_frozen->setShowGrid(style.gridLines);
    m_model->ClearCache();
}

void bBrowser::SetCaptionHeight(int pixels) {
    m_captionHeight = pixels;
    for (QHeaderView* h : {horizontalHeader(), m_frozen->horizontalHeader()}) {
        if (pixels > 0) {
            h->setFixedHeight(pixels);
        } else {
            // setFixedHeight set both the minimum and the maximum, so both are released to let the
            // header choose its own height again.
            h->setMinimumHeight(0);
            h->setMaximumHeight(QWIDGETSIZE_MAX);
        }
    }
    updateGeometries();
}

void bBrowser::SetFreeze(int n) {
    // Kept even when it exceeds the number of columns: ApplyFreeze limits it on each use, so
    // columns added later can still become frozen.
    m_freeze = std::max(0, n);
    ApplyFreeze();
}

void bBrowser::SetRowHeight(int pixels) {
    // The minimum is only lowered here: with a minimum of 20, a height of 16 brings it to 16 and a
    // height of 30 leaves it at 20.
    verticalHeader()->setMinimumSectionSize(std::min(pixels, verticalHeader()->minimumSectionSize()));
    verticalHeader()->setDefaultSectionSize(pixels);
    m_frozen->verticalHeader()->setMinimumSectionSize(verticalHeader()->minimumSectionSize());
    m_frozen->verticalHeader()->setDefaultSectionSize(pixels);
}

void bBrowser::EnableRowHeightVariable(bool on) {
    verticalHeader()->setSectionResizeMode(on ? QHeaderView::ResizeToContents : QHeaderView::Fixed);
}

void bBrowser::EnableRowResize(bool on) {
    // Rows that size themselves to their contents stay that way; interactive mode would end their
    // variable height.
    if (verticalHeader()->sectionResizeMode(0) == QHeaderView::ResizeToContents && on) return;
    verticalHeader()->setSectionResizeMode(on ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void bBrowser::WordBreakInMemo(bool on) {
    setWordWrap(on);
    m_frozen->setWordWrap(on);
}

namespace {

// The widest line of a caption in `font`.
int CaptionTextWidth(const QFont& font, const bDataColumn& column) {
    const QFontMetrics fm(font);
    int width = 0;
    for (const QString& line : CaptionText(column.Caption()).split(QLatin1Char('\n'))) {
        width = std::max(width, fm.horizontalAdvance(line));
    }
    return width;
}

}  // namespace

int bBrowser::CaptionWidth(const bDataColumn& column) const {
    const int width = CaptionTextWidth(m_captionView.font, column);
    // A column without a caption asks for no room, so ApplyColumnWidths can leave it as narrow as
    // it was set.
    if (width == 0) return 0;
    // The header keeps a margin on either side of its text.
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader());
    return width + 2 * margin + 2;
}

// Measures the data as a run of zeros, one per character, and takes the wider of that and the
// caption, plus 12 pixels. A picture overrides the field's length: a field of length 30 with a
// 5-character picture is measured as "00000".
int bBrowser::ContentWidth(const bDataColumn& column) const {
    int width = CaptionTextWidth(m_captionView.font, column);
    const QFontMetrics dataFm(m_dataView.font);
    const xbase::FieldSpec& f = column.FieldSpec();
    int chars = f.length;
    if (f.type == 'D') chars = 10;
    if (f.type == 'L' || f.type == 'M') chars = 1;
    if (!column.Picture().isEmpty()) chars = int(column.Picture().size());
    width = std::max(width, dataFm.horizontalAdvance(QString(chars, QLatin1Char('0'))));
    return width + 12;
}

void bBrowser::ApplyColumnWidths() {
    for (int c = 1; c <= ColumnCount(); ++c) {
        const bDataColumn& col = *m_columns[size_t(c - 1)];
        int w = col.Width();
        if (w == bDataColumn::kFitToContent) w = ContentWidth(col);
        if (w == bDataColumn::kDefaultWidth) w = horizontalHeader()->defaultSectionSize();
        // A width given in pixels was chosen for another font: the caption is never cut.
        w = std::max(w, CaptionWidth(col));
        // Both views hold the width of every column, hidden or not, so SetFreeze can move columns
        // between them without measuring again.
        setColumnWidth(c - 1, w);
        m_frozen->setColumnWidth(c - 1, w);
    }
}

void bBrowser::ApplyFreeze() {
    // With 2 of 5 columns frozen, columns 0 and 1 are hidden here and shown in the frozen view,
    // and columns 2 to 4 the other way round.
    const int n = std::min(m_freeze, ColumnCount());
    for (int c = 0; c < ColumnCount(); ++c) {
        setColumnHidden(c, c < n);
        m_frozen->setColumnHidden(c, c >= n);
    }
    int width = 0;
    for (int c = 0; c < n; ++c) width += m_frozen->columnWidth(c);
    // The frozen columns sit where a row header would: the table leaves that room at its
    // left and scrolls only the rest.
    if (n > 0) {
        verticalHeader()->setFixedWidth(width);
        verticalHeader()->show();
    } else {
        verticalHeader()->hide();
    }
    m_frozen->setVisible(n > 0);
    // Also puts the frozen view in its new place, through the override below.
    updateGeometries();
}

void bBrowser::Recalculate() {
    ApplyColumnWidths();
    ApplyFreeze();
    m_model->ClearCache();
    viewport()->update();
}

// ---- Rows and the server ----------------------------------------------------------------

void bBrowser::SyncToServer() {
    if (!m_source || m_suspended) return;
    const int64_t rec = m_source->CurrentRecNo();
    const int row = rec > 0 ? m_source->RowOf(rec) : -1;
    // Without this flag, making the row current would reach currentChanged, which would send the
    // source to a record it is already on.
    m_syncing = true;
    if (row >= 0) {
        // Keeps the current column but moves off a frozen one, which is hidden in this view: with
        // 2 of 5 frozen and column 0 current, max(0, min(2, 4)) gives 2. Without columns the
        // result is -1, which the next line raises to 0.
        const int column = std::max(currentIndex().column(), std::min(m_freeze, ColumnCount() - 1));
        const QModelIndex idx = m_model->index(row, std::max(column, 0));
        // A row found out of view comes to the middle, with the rows around it in view. (Making
        // it current scrolls it just into view, at an edge: its place is taken first.)
        const QRect shown = visualRect(idx);
        const bool inView =
            shown.isValid() && shown.top() >= 0 && shown.bottom() <= viewport()->height();
        selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect);
        if (!inView) {
            scrollTo(idx);  // sideways only as far as the column needs
            // PositionAtCenter centres the column as well as the row, so the sideways position is
            // saved before it and put back after.
            const int across = horizontalScrollBar()->value();
            scrollTo(idx, PositionAtCenter);
            horizontalScrollBar()->setValue(across);
        }
    } else {
        selectionModel()->clear();
        // Record number 0 shows the end of the rows; a record that merely has no row leaves the
        // view where it is.
        if (rec == 0 && m_model->rowCount() > 0) scrollToBottom();
    }
    m_syncing = false;
}

void bBrowser::Refresh() {
    if (!m_source || m_suspended) return;
    // The edit belongs to a row of the present list, which Reload may renumber.
    if (IsEditing()) EditCommit();
    m_model->Reload();
    SyncToServer();
    viewport()->update();
}

void bBrowser::Redraw() {
    if (!m_source || m_suspended) return;
    // The row list is rebuilt only when the source asks for it; otherwise dropping the cached
    // cells is enough. An open edit is not committed here, unlike in Refresh.
    if (m_source->NeedsReload()) {
        m_model->Reload();
    } else {
        m_model->ClearCache();
    }
    SyncToServer();
    viewport()->update();
    m_frozen->viewport()->update();
}

void bBrowser::SuspendNotification() { ++m_suspended; }

void bBrowser::ResetNotification() {
    // Ends all suspensions at once, however many were started. It must come before Refresh, which
    // does nothing while the count is above zero.
    m_suspended = 0;
    Refresh();
}

int64_t bBrowser::CurrentRecNo() const {
    const QModelIndex idx = currentIndex();
    return m_source && idx.isValid() ? m_source->RecNoAt(idx.row()) : 0;
}

bool bBrowser::GoTop() {
    if (!m_source || m_model->rowCount() == 0) return false;
    m_model->Prefetch(0, std::max(1, viewport()->height() / std::max(1, rowHeight(0))));
    // Reading the first page can drop rows from the model, even all of them, so the count is
    // tested again.
    if (m_model->rowCount() == 0) return false;
    setCurrentIndex(m_model->index(0, std::max(currentIndex().column(), 0)));
    scrollToTop();
    return true;
}

bool bBrowser::GoBottom() {
    if (!m_source) return false;
    const int page = std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()));
    // Reading the last page can drop rows and so move the end. With 100 rows, `last` is 99; if the
    // read drops 3, the next pass tries 96, until a pass drops nothing or no row is left.
    for (int last = m_model->rowCount() - 1; last >= 0; last = m_model->rowCount() - 1) {
        m_model->Prefetch(last - page, last);
        if (m_model->rowCount() - 1 == last) break;  // nothing dropped: the last row stands
    }
    const int last = m_model->rowCount() - 1;
    if (last < 0) return false;
    setCurrentIndex(m_model->index(last, std::max(currentIndex().column(), 0)));
    scrollToBottom();
    return true;
}

core::Status bBrowser::Append() {
    if (!m_source) return core::Status::InvalidArgument(QStringLiteral("The grid has no server"));
    if (IsEditing()) EditCommit();
    core::Status s = m_source->AppendRecord();
    if (!s.ok()) return s;
    // While suspended, the record is added to the source but the view shows it only after
    // ResetNotification.
    if (!m_suspended) {
        m_model->Reload();
        SyncToServer();
    }
    return s;
}

core::Status bBrowser::Delete() {
    const int64_t rec = CurrentRecNo();
    if (!m_source || rec == 0) return core::Status::NotFound(QStringLiteral("No current row"));
    if (IsEditing()) EditCommit();
    // Uses the number read before the commit, so the record that was current when Delete was
    // called goes, even if saving the edit moved the current row.
    core::Status s = m_source->DeleteRecord(rec);
    if (s.ok()) Refresh();
    return s;
}

void bBrowser::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (m_syncing || !m_source || !current.isValid()) return;
    // A move sideways within a row leaves the source alone; only a new row, or the first one to
    // become current, positions it.
    if (current.row() != previous.row() || !previous.isValid()) {
        m_source->GoToRecNo(m_source->RecNoAt(current.row()));
    }
}

// ---- Painting and geometry --------------------------------------------------------------

void bBrowser::PrefetchVisible() {
    if (!m_source || m_model->rowCount() == 0) return;
    int first = rowAt(0);
    // rowAt gives -1 where no row lies. At the bottom that means the rows end above the edge, so
    // the last row of the model is taken.
    if (first < 0) first = 0;
    int last = rowAt(viewport()->height() - 1);
    if (last < 0) last = m_model->rowCount() - 1;
    m_model->Prefetch(first, last);
}

void bBrowser::paintEvent(QPaintEvent* event) {
    // Runs before painting because a prefetch can drop rows, which must not happen while the base
    // class is drawing them.
    PrefetchVisible();
    QTableView::paintEvent(event);
}

void bBrowser::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    m_frozen->UpdatePlace();
}

void bBrowser::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // Only the vertical position is passed on: frozen columns follow the rows but stay put when
    // the table scrolls sideways.
    m_frozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void bBrowser::updateGeometries() {
    QTableView::updateGeometries();
    // The base class can call this during construction, before the frozen view is made.
    if (m_frozen) m_frozen->UpdatePlace();
}

void bBrowser::mouseDoubleClickEvent(QMouseEvent* event) {
    // Found before the base class handles the click, since that may open an editor or scroll
    // another cell under the mouse.
    const QModelIndex idx = indexAt(event->position().toPoint());
    QTableView::mouseDoubleClickEvent(event);
    if (idx.isValid()) OnDoubleClick(idx);
}

void bBrowser::OnDoubleClick(const QModelIndex& index) {
    Q_EMIT cellDoubleClicked(index.column() + 1, index.row() + 1);
    // A grid event starts a command of the program: an error it throws ends there.
    gui::RunGuarded(QStringLiteral("CELLDOUBLECLICK"), [this] { CELLDOUBLECLICK(); });
}

bool bBrowser::CELLDOUBLECLICK() { return true; }

void bBrowser::FOCUSCHANGE(bool gained) { Q_EMIT focusChanged(gained); }

void bBrowser::OnFocusChanged(QWidget* old, QWidget* now) {
    (void)old;
    // Popups of an editor (a combo box's list) are separate windows but still the grid's.
    bool inside = false;
    // Climbs from the newly focused widget through its parents, so an editor or its popup counts
    // as inside. With no focused widget the loop does not run and the grid counts as left.
    for (QWidget* w = now; w && !inside; w = w->parentWidget()) inside = w == this;
    if (inside == m_hasFocus) return;
    // Set before the handlers run, so that a focus change they cause is compared with the new
    // state and not reported twice.
    m_hasFocus = inside;
    gui::RunGuarded(QStringLiteral("FOCUSCHANGE"), [this, inside] {
        // Leaving the grid saves the open edit before FOCUSCHANGE runs, so the handler finds it
        // committed. Both run inside the guard, which also covers an error thrown by the commit.
        if (!inside && IsEditing()) EditCommit();
        FOCUSCHANGE(inside);
    });
}

}  // namespace grid
