#include "recipes/reportesr.h"

#include <QLabel>

#include "controls/right_sle.h"
#include "platform/grid/b_array_server.h"
#include "platform/grid/b_browser.h"
#include "platform/gui/class_registry.h"
#include "platform/xbase/value.h"
#include "recipes/reportesr_template.h"

REPORTESR::REPORTESR(gui::Window* oOwner, const RecipeReportSubject& recipe,
                     const QList<RecipeReportEntry>& reports)
    : gui::DataDialog(oOwner, &kReportesRTemplate, false), m_recipe(recipe) {
    m_diners = qobject_cast<RIGHTSLE*>(Control(QStringLiteral("NCOMENSALES")));
    Q_ASSERT(m_diners);
    if (auto* label = qobject_cast<QLabel*>(Control(QStringLiteral("FIXEDTEXT1")))) {
        label->setBuddy(m_diners);
        label->setWordWrap(true);
    }
    SetCaption(QStringLiteral("Reportes de la Receta ") + recipe.name);
    POSTINIT(reports);
}

REPORTESR::~REPORTESR() {
    if (grid::bBrowser* g = BREPORTES()) g->Use(static_cast<grid::RowSource*>(nullptr));
}

grid::bBrowser* REPORTESR::BREPORTES() const {
    return qobject_cast<grid::bBrowser*>(Control(QStringLiteral("BREPORTES")));
}

void REPORTESR::POSTINIT(const QList<RecipeReportEntry>& reports) {
    grid::Rows rows;
    for (const RecipeReportEntry& r : reports) {
        rows.push_back({xbase::Value(r.number), xbase::Value(r.title), xbase::Value(r.file)});
    }
    m_reports = std::make_unique<grid::bArrayServer>(
        std::move(rows), xbase::FieldList{{QStringLiteral("Numero"), 'N', 2, 0},
                                          {QStringLiteral("Nombre"), 'C', 40, 0},
                                          {QStringLiteral("Reporte"), 'C', 20, 0}});
    if (grid::bBrowser* g = BREPORTES()) {
        g->Use(m_reports.get(), {1, 2}, true);
        g->SetEditable(false);
        g->GoTop();
    }
    SetNCOMENSALES(m_recipe.portions);
}

int REPORTESR::NCOMENSALES() const { return int(m_diners->VALUE().number()); }

void REPORTESR::SetNCOMENSALES(int diners) { m_diners->VALUE(xbase::Value(diners)); }

void REPORTESR::PIMPRIME(bool lPreview) {
    grid::bBrowser* g = BREPORTES();
    if (!g || !m_reports || g->CurrentRecNo() == 0) return;
    m_reports->GoTo(g->CurrentRecNo());
    const QString file = m_reports->FieldGet(3).string().trimmed();
    RunRecipeReport(this, file, m_recipe, NCOMENSALES(), lPreview);
}

void RegisterRecipeReportClasses() {
    gui::DeclareClass<REPORTESR>(QStringLiteral("REPORTESR"), QStringLiteral("DATADIALOG"))
        .Method(QStringLiteral("PIMPRIME"),
                [](REPORTESR& self, const QVariantList& args) {
                    self.PIMPRIME(!args.isEmpty() && args.at(0).toBool());
                    return QVariant();
                })
        .Method(QStringLiteral("PVISTAPREVIA"), &REPORTESR::PVISTAPREVIA)
        .Method(QStringLiteral("PTERMINAR"), &REPORTESR::PTERMINAR);
}
