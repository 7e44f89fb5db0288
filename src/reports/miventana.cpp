/*
 * Builds a window at run time from the variables of a catalogue entry and passes the typed values
 * on to the report selector. The constructor places a prompt and an edit per variable; Values
 * finds the edits again by object name and converts each text by its variable's kind; BTNACEPTAR
 * gives the result and the window's own run to GENREPO.
 */
#include "reports/miventana.h"

#include <algorithm>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/quantities.h"
#include "platform/gui/class_registry.h"
#include "platform/xbase/date_text.h"
#include "platform/xbase/runtime_settings.h"
#include "reports/selreporte.h"

namespace {

constexpr int kWidth = 400;
constexpr int kLine = 25;

// The constructor and Values both take the name from here, counting from 1, so the first edit is
// VAR5601.
QString EditName(int i) { return QStringLiteral("VAR%1").arg(5600 + i); }

}  // namespace

MIVENTANA::MIVENTANA(gui::Window* oOwner, SELREPORTE* selector, std::unique_ptr<CatalogueRun> run)
    : gui::DataDialog(oOwner, nullptr, false), m_selector(selector), m_run(std::move(run)) {
    SetCaption(m_run->description());
    const std::vector<ReportVariable>& vars = m_run->variables();
    const int n = int(vars.size());
    // At least two lines are counted because the buttons need them: two variables give h = 75,
    // while a single line would give 50 and put "&Cancela" at 50 - 60 = -10, below the window's
    // edge.
    const int h = kLine * (std::max(2, n) + 1);
    const int height = h + 35;
    setFixedSize(kWidth, height);
    // Lines are placed by their lower edge, counted upwards from the bottom of the window.
    const auto place = [height](QWidget* w, int x, int yUp, int width, int tall) {
        // Qt counts y downwards from the top, so the position is turned over: in a window 110
        // high, yUp 40 and tall 20 give a top of 50.
        w->setGeometry(x, height - yUp - tall, width, tall);
    };
    for (int i = 1; i <= n; ++i) {
        const ReportVariable& v = vars[size_t(i - 1)];
        const int y = h - (kLine * i + 10);
        auto* prompt = new QLabel(this);
        prompt->setObjectName(QStringLiteral("PROMPT%1").arg(5500 + i));
        prompt->setTextFormat(Qt::PlainText);  // texts of the catalogue are never markup
        prompt->setText(v.prompt);
        place(prompt, 10, y, 180, 20);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(EditName(i));
        // Dates show in the program's date format, whatever length the list gives them.
        if (v.Kind() != 'D' && v.length >= 1 && v.length <= 254) {
            // The limit cuts the initial text too: with length 3, "ABCD" starts as "ABC".
            edit->setMaxLength(int(v.length));
        }
        edit->setText(v.initial);
        place(edit, 200, y, 80, 20);
    }
    auto* ok = new QPushButton(QStringLiteral("&Aceptar"), this);
    ok->setObjectName(QStringLiteral("BTNACEPTAR"));
    place(ok, 300, h - 35, 80, 20);
    auto* cancel = new QPushButton(QStringLiteral("&Cancela"), this);
    cancel->setObjectName(QStringLiteral("BTNCANCELA"));
    place(cancel, 300, h - 60, 80, 20);
    ConnectPushButton(ok);
    ConnectPushButton(cancel);
    // A window of its own is moved in screen coordinates, hence the mapping of a point 200 right
    // of and 100 below the owner's corner.
    if (oOwner && oOwner->widget()) move(oOwner->widget()->mapToGlobal(QPoint(200, 100)));
}

MIVENTANA::~MIVENTANA() = default;

std::vector<xbase::Value> MIVENTANA::Values() const {
    std::vector<xbase::Value> out;
    const std::vector<ReportVariable>& vars = m_run->variables();
    for (int i = 1; i <= int(vars.size()); ++i) {
        // A missing edit counts as empty text instead of being skipped, because
        // CatalogueRun::Apply pairs values and variables by position.
        const auto* edit = findChild<QLineEdit*>(EditName(i));
        const QString text = edit ? edit->text() : QString();
        switch (vars[size_t(i - 1)].Kind()) {
            case 'N': out.emplace_back(ReadNumber(text)); break;
            case 'D':
                // The text is read with the date format and epoch in force at this moment, not
                // those of when the window was built.
                out.emplace_back(
                    xbase::TextToDate(text.trimmed(), xbase::DateFormat(), xbase::Epoch()));
                break;
            default: out.emplace_back(text);
        }
    }
    return out;
}

void MIVENTANA::BTNACEPTAR() {
    const std::vector<xbase::Value> values = Values();
    // The window hides before the report runs but is destroyed only after GENREPO returns, since
    // the run passed by reference belongs to it.
    hide();
    // The QPointer is null once the selector has been destroyed; the window then just ends without
    // a report.
    if (m_selector) m_selector->GENREPO(*m_run, values);
    Destroy();
}

void MIVENTANA::BTNCANCELA() { Destroy(); }

void DeclareMiVentana() {
    gui::DeclareClass<MIVENTANA>(QStringLiteral("MIVENTANA"), QStringLiteral("DATADIALOG"))
        .Method(QStringLiteral("BTNACEPTAR"), &MIVENTANA::BTNACEPTAR)
        .Method(QStringLiteral("BTNCANCELA"), &MIVENTANA::BTNCANCELA);
}
