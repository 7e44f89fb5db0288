/*
 * Browses one database table through a form and a grid stacked in the same window, both working on
 * the same server. The constructors settle which server that is and end in Build, which makes one
 * edit per field and opens on the grid. VIEWFORM loads the current record into the edits;
 * VIEWTABLE, FILECLOSE and the close event save them field by field before going on. The form
 * remembers the record number, the record's contents and each edit's text as loaded, so that
 * untouched fields are skipped and a record changed elsewhere is detected.
 */
#include "shell/stddatawindow.h"

#include <algorithm>

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>

#include "data/fault_text.h"
#include "data/record_write.h"
#include "platform/grid/b_browser.h"
#include "platform/grid/cell_text.h"
#include "platform/notify/notifier.h"
#include "platform/xbase/db_server.h"
#include "shell/standard_shell_menu.h"
#include "shell/standard_shell_window.h"
#include "shell/answer_boxes.h"

namespace {

const QString kCaption = QStringLiteral("Browse Database: ");
const QString kTitle = QStringLiteral("Browse Database");

}  // namespace

STDDATAWINDOW::STDDATAWINDOW(gui::Window* oOwner, const QString& cFile, bool lReadOnly,
                             xbase::DbServer* oServer)
    : gui::DataWindow(oOwner) {
    // A server passed in wins, and cFile and lReadOnly are then ignored. m_server is the pointer
    // used everywhere else; m_own is filled only when the window owns the server.
    if (oServer) {
        m_server = oServer;
        SetCaption(kCaption + oServer->Alias());
    } else {
        m_own = std::make_unique<xbase::DbServer>(cFile, xbase::DbServer::Share::kShared, lReadOnly);
        m_server = m_own.get();
        SetCaption(kCaption + cFile);
    }
    Build();
}

STDDATAWINDOW::STDDATAWINDOW(gui::Window* oOwner, const QString& cFile,
                             std::unique_ptr<xbase::DbServer> server)
    : gui::DataWindow(oOwner), m_own(std::move(server)), m_server(m_own.get()) {
    SetCaption(kCaption + cFile);
    Build();
}

STDDATAWINDOW::~STDDATAWINDOW() = default;

void STDDATAWINDOW::Build() {
    SetMenu(std::make_unique<STANDARDSHELLMENU>(this));
    m_stack = new QStackedLayout(this);
    m_form = new QScrollArea(this);
    m_form->setObjectName(QStringLiteral("FORMVIEW"));
    m_form->setWidgetResizable(true);
    auto* page = new QWidget(m_form);
    auto* fields = new QFormLayout(page);
    const bool usable = m_server->Used();
    // A table that did not open counts as zero fields, so m_edits and m_loaded stay empty and the
    // loops over them do nothing.
    const int count = usable ? m_server->FCount() : 0;
    for (int pos = 1; pos <= count; ++pos) {
        QWidget* edit = nullptr;
        switch (m_server->FieldType(pos)) {
            case 'L': edit = new QCheckBox(page); break;
            case 'M': edit = new QPlainTextEdit(page); break;
            default: {
                auto* line = new QLineEdit(page);
                line->setMaxLength(m_server->FieldLen(pos));
                // Line edits save as soon as editing finishes. Check boxes and memo edits have no
                // such connection and are saved by SaveForm when the form is left.
                connect(line, &QLineEdit::editingFinished, this, [this, pos] { SaveField(pos); });
                edit = line;
            }
        }
        edit->setObjectName(m_server->FieldName(pos));
        edit->setEnabled(!m_server->ReadOnly());
        fields->addRow(new QLabel(m_server->FieldName(pos), page), edit);
        m_edits.push_back(edit);
    }
    // Both vectors are indexed by pos - 1, because field positions start at 1.
    m_loaded.resize(m_edits.size());
    m_form->setWidget(page);
    m_grid = new grid::bBrowser(this);
    m_grid->setObjectName(QStringLiteral("BROWSER"));
    if (usable) m_grid->Use(m_server);
    m_grid->SetEditable(usable && !m_server->ReadOnly());
    m_stack->addWidget(m_form);
    m_stack->addWidget(m_grid);
    resize(520, 360);
    // This needs the stack and the grid to exist, so it comes last. Its SaveForm call does nothing
    // here, as m_formView is still false.
    VIEWTABLE();
}

void STDDATAWINDOW::Show() {
    const bool first = !m_shownOnce;
    m_shownOnce = true;
    gui::DataWindow::Show();
    // The fitting waits until the frame has been shown, since it measures the frame's borders, and
    // runs once so that a size the user chose later is kept.
    if (first) FitFrameToForm();
}

void STDDATAWINDOW::FitFrameToForm() {
    QWidget* outer = frame();
    if (!outer) return;
    // The frame's title bar and borders, as the shown frame has them.
    const QSize decoration = outer->size() - size();
    const int frameWidth = 2 * m_form->frameWidth();
    // The scroll bar's width is included so that a form too tall for the area does not lose field
    // width to the bar.
    const QSize form = m_form->widget()->sizeHint() + QSize(frameWidth, frameWidth) +
                       QSize(m_form->verticalScrollBar()->sizeHint().width(), 0);
    // The minimum applies to the inside and the client area has the last word. A form of 300 x 700
    // with a decoration of 10 x 30 wants 410 x 730; in an area of 800 x 600 it gets 410 x 600. A
    // frame at x 500 then moves left to 390, and its y becomes 0.
    QSize wanted = form.expandedTo(QSize(400, 240)) + decoration;
    if (const QWidget* area = outer->parentWidget()) {
        wanted = wanted.boundedTo(area->size());
        QPoint at = outer->pos();
        at.setX(std::max(0, std::min(at.x(), area->width() - wanted.width())));
        at.setY(std::max(0, std::min(at.y(), area->height() - wanted.height())));
        outer->move(at);
    }
    outer->resize(wanted);
}

QWidget* STDDATAWINDOW::FieldEdit(int pos) const {
    return pos >= 1 && pos <= int(m_edits.size()) ? m_edits[size_t(pos - 1)] : nullptr;
}

QString STDDATAWINDOW::EditText(int pos) const {
    const QWidget* edit = FieldEdit(pos);
    if (auto* check = qobject_cast<const QCheckBox*>(edit)) {
        return check->isChecked() ? QStringLiteral("T") : QStringLiteral("F");
    }
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(edit)) return memo->toPlainText();
    if (auto* line = qobject_cast<const QLineEdit*>(edit)) return line->text();
    return {};
}

void STDDATAWINDOW::LoadForm() {
    // Zero stands for no record, which works because record numbers start at 1. SaveField writes
    // nothing while it is zero.
    m_formRecNo = m_server->Used() && !m_server->Eof() ? m_server->RecNo() : 0;
    for (int pos = 1; pos <= int(m_edits.size()); ++pos) {
        const xbase::FieldSpec f{m_server->FieldName(pos), m_server->FieldType(pos),
                                 m_server->FieldLen(pos), m_server->FieldDec(pos)};
        const QString text = m_formRecNo ? grid::CellText(f, QString(), m_server->FieldGet(pos))
                                         : QString();
        QWidget* edit = m_edits[size_t(pos - 1)];
        if (auto* check = qobject_cast<QCheckBox*>(edit)) {
            check->setChecked(text == QLatin1String("T"));
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(edit)) {
            memo->setPlainText(text);
        } else if (auto* line = qobject_cast<QLineEdit*>(edit)) {
            line->setText(text);
        }
        // The text is read back from the edit because the edit may hold it differently: an empty
        // logical value comes back as "F". Storing the original text would make an untouched field
        // look changed.
        m_loaded[size_t(pos - 1)] = EditText(pos);
    }
    m_record = m_formRecNo ? LoadedOf(*m_server) : LoadedFields();
}

// Writes a changed field into the record the form shows, by the one write path: a record
// another user changed since the form showed it is refused, and shown as it now is.
bool STDDATAWINDOW::SaveField(int pos) {
    if (m_formRecNo == 0 || !m_server->Used() || m_server->ReadOnly()) return true;
    const QString text = EditText(pos);
    if (text == m_loaded[size_t(pos - 1)]) return true;
    const xbase::FieldSpec f{m_server->FieldName(pos), m_server->FieldType(pos),
                             m_server->FieldLen(pos), m_server->FieldDec(pos)};
    const auto value = grid::ValueFromText(f, text);
    // Text that cannot be converted to the field's type becomes a refusal here and never reaches
    // WriteRecord.
    const SaveAnswer answer =
        value ? WriteRecord(*m_server, m_formRecNo, m_record,
                            [&] { return m_server->FieldPut(pos, *value); })
              : SaveAnswer::Refused(FaultText(value.status()));
    if (!answer) {
        ShowSaveAnswer(answer, kTitle);
        // The form is reloaded only when the record differs from what was shown. If just the typed
        // value was refused, it stays in the edit to be corrected.
        if (m_server->GoTo(m_formRecNo) && LoadedOf(*m_server) != m_record) LoadForm();
        return false;
    }
    m_loaded[size_t(pos - 1)] = text;
    if (m_server->RecNo() == m_formRecNo || m_server->GoTo(m_formRecNo)) {
        // The snapshot must take in this write, or saving the next field would mistake it for
        // another user's change.
        m_record = LoadedOf(*m_server);
    }
    return true;
}

void STDDATAWINDOW::SaveForm() {
    if (!m_formView) return;
    for (int pos = 1; pos <= int(m_edits.size()); ++pos) {
        // Stopping at the first refusal gives one message instead of one for each remaining field.
        if (!SaveField(pos)) break;
    }
}

void STDDATAWINDOW::VIEWFORM() {
    // A cell edit still pending in the grid must reach the record before LoadForm reads it.
    m_grid->EditCommit();
    LoadForm();
    m_formView = true;
    m_stack->setCurrentWidget(m_form);
}

void STDDATAWINDOW::VIEWTABLE() {
    SaveForm();
    m_formView = false;
    m_stack->setCurrentWidget(m_grid);
    if (m_server->Used()) m_grid->Redraw();
}

void STDDATAWINDOW::FILECLOSE() {
    SaveForm();
    m_grid->EditCommit();
    // Pending edits are written while the server is still open, and the grid lets go of the server
    // before it is closed.
    m_grid->Use(static_cast<xbase::DbServer*>(nullptr));
    if (m_server->Used()) (void)m_server->Close();
    Destroy();
}

void STDDATAWINDOW::FILEPRINT() {
    auto* shell = dynamic_cast<STANDARDSHELLWINDOW*>(owner());
    QPrinter* printer = shell ? shell->PRINTER() : nullptr;
    if (!printer) return;
    QPainter painter;
    if (!painter.begin(printer)) {
        notify::CurrentNotifier().Error(QStringLiteral("No se pudo iniciar la impresora."), kTitle);
        return;
    }
    const QRect page = painter.viewport();
    // The smaller ratio fits the whole window on the page undistorted: 520 x 360 on 5200 x 7200
    // gives 10 and 20, so 10 is used. The lower bound of 1 prevents a division by zero.
    const double scale = std::min(double(page.width()) / std::max(1, width()),
                                  double(page.height()) / std::max(1, height()));
    painter.scale(scale, scale);
    render(&painter);
    painter.end();
}

void STDDATAWINDOW::closeEvent(QCloseEvent* event) {
    SaveForm();
    m_grid->EditCommit();
    gui::DataWindow::closeEvent(event);
}
