/*
 * Fills and runs the dialog that lists the reports of one recipe. The constructor turns the
 * entries into the grid's rows and starts the diners at the recipe's portions. PIMPRIME goes from
 * the grid's current row back to the server's record, takes the report file from it and passes it,
 * with the captured recipe and the diners typed, to RunRecipeReport.
 */
#include "recipes/reportesr.h"

#include <QLabel>

#include "controls/right_sle.h"
#include "platform/grid/b_browser.h"
#include "platform/gui/class_registry.h"
#include "platform/rows/b_array_server.h"
#include "platform/xbase/value.h"
#include "recipes/reportesr_template.h"

namespace {
// The list's fields: "Numero", "Nombre", "Reporte" (the report file).
constexpr int kReportFile = 3;
}  // namespace

REPORTESR::REPORTESR(gui::Window* oOwner, const RecipeReportSubject& recipe,
                     const QList<RecipeReportEntry>& reports)
    : ReportGridDialog(oOwner, &kReportesRTemplate, false), m_recipe(recipe) {
    // The other methods use m_diners untested, so the template must keep a RIGHTSLE of this name.
    m_diners = qobject_cast<RIGHTSLE*>(Control(QStringLiteral("NCOMENSALES")));
    Q_ASSERT(m_diners);
    if (auto* label = qobject_cast<QLabel*>(Control(QStringLiteral("FIXEDTEXT1")))) {
        // The "&" in the label's text works as a shortcut only with a buddy, which then receives
        // the focus.
        label->setBuddy(m_diners);
        label->setWordWrap(true);
    }
    SetCaption(QStringLiteral("Reportes de la Receta ") + recipe.name);
    grid::Rows rows;
    for (const RecipeReportEntry& r : reports) {
        // The order of the values must match the field list given to POSTINIT, and the file must
        // stay third for kReportFile.
        rows.push_back({xbase::Value(r.number), xbase::Value(r.title), xbase::Value(r.file)});
    }
    POSTINIT(std::move(rows),
             {{QStringLiteral("Numero"), 'N', 2, 0},
              {QStringLiteral("Nombre"), 'C', 40, 0},
              {QStringLiteral("Reporte"), 'C', 20, 0}},
             {1, 2}, false);
    // The report names are read whole.
    if (grid::bBrowser* g = BREPORTES()) {
        g->GetOpenColumn(1)->SetCaption(QStringLiteral(u"Número"));
        for (int column : {1, 2}) {
            g->GetOpenColumn(column)->SetWidth(grid::bDataColumn::kFitToContent);
        }
        g->Recalculate();
    }
    SetNCOMENSALES(m_recipe.portions);
}

int REPORTESR::NCOMENSALES() const { return int(m_diners->VALUE().number()); }

void REPORTESR::SetNCOMENSALES(int diners) { m_diners->VALUE(xbase::Value(diners)); }

void REPORTESR::PIMPRIME(bool lPreview) {
    grid::bBrowser* g = BREPORTES();
    grid::bArrayServer* reports = OBREPORTES();
    // With no current row nothing runs.
    if (!g || !reports || g->CurrentRecNo() == 0) return;
    // FieldGet reads the record the server stands on, so the server is moved to the grid's row
    // first.
    reports->GoTo(g->CurrentRecNo());
    const QString file = reports->FieldGet(kReportFile).string().trimmed();
    RunRecipeReport(this, file, m_recipe, NCOMENSALES(), lPreview);
}

void RegisterRecipeReportClasses() {
    gui::DeclareClass<REPORTESR>(QStringLiteral("REPORTESR"), QStringLiteral("DATADIALOG"))
        .Method(QStringLiteral("PIMPRIME"),
                [](REPORTESR& self, const QVariantList& args) {
                    // Called without an argument, it prints rather than previews.
                    self.PIMPRIME(!args.isEmpty() && args.at(0).toBool());
                    return QVariant();
                })
        .Method(QStringLiteral("PVISTAPREVIA"), &REPORTESR::PVISTAPREVIA)
        .Method(QStringLiteral("PTERMINAR"), &REPORTESR::PTERMINAR);
}
