/*
 * Shows the report catalogue and runs the entry the user picks. PBIMPRIME() takes the file name
 * from the selected item and hands it to PREPROCESO(), which reads the catalogue again, prepares a
 * run and connects its tables. A run that asks for values moves into a variable window; any other
 * stays in m_run and goes directly to GENREPO(), which applies the values, asks for the
 * destination and outputs. Failures reported by a status are shown to the user and end the step.
 */
#include "reports/selreporte.h"

#include "data/fault_text.h"
#include "data/schema.h"
#include "platform/core/file_resolver.h"
#include "platform/gui/class_registry.h"
#include "platform/gui/list_boxes.h"
#include "platform/notify/notifier.h"
#include "reports/miventana.h"
#include "reports/print_report_dialog.h"
#include "shell/folder_settings.h"
#include "shell/rpreport2.h"

namespace {

const QString& Caption() {
    static const QString kCaption = QStringLiteral(u"Selección de Reportes");
    return kCaption;
}

void ShowError(const QString& text) { notify::CurrentNotifier().Error(text, Caption()); }

// Worked out at each call, so a read uses the data folder that is set at that moment.
QString CataloguePath() {
    return core::ResolveInFolder(DataFolder(), TableFile(ProgramTable::kReportCatalogue));
}

// The window's busy pointer for as long as it lives, on every path.
class BusyPointer {
public:
    explicit BusyPointer(QWidget* w) : m_widget(w) { w->setCursor(Qt::WaitCursor); }
    ~BusyPointer() {
        if (m_widget) m_widget->setCursor(Qt::ArrowCursor);
    }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    // A guarded pointer, because the window can be destroyed while the busy pointer is still in
    // place; the destructor then leaves the cursor alone.
    QPointer<QWidget> m_widget;
};

}  // namespace

SELREPORTE::SELREPORTE(gui::Window* oOwner, const QString& tablas)
    : gui::DialogWindow(oOwner, &kReportes, false), m_tablas(tablas) {
    SetCaption(Caption());
    core::Result<std::vector<CatalogueRow>> rows = ReadCatalogue(CataloguePath());
    if (rows.ok()) {
        m_rows = std::move(rows).value();
    } else {
        // The window still opens after this message, with an empty list.
        ShowError(QStringLiteral(u"No se pudo leer el catálogo de reportes \"%1\".\n%2")
                 .arg(TableFile(ProgramTable::kReportCatalogue), FaultText(rows.status())));
    }
    // The list sorts its items, so an item's position says nothing about its place in m_rows; the
    // file name stored with the item is what identifies the row.
    if (auto* list = qobject_cast<gui::ListBox*>(Control(QStringLiteral("SELREPTE")))) {
        // Items are plain text; the file name rides behind the shown description.
        for (const CatalogueRow& row : m_rows) list->AddItem(row.description.trimmed(), row.file);
    }
}

SELREPORTE::~SELREPORTE() = default;

MIVENTANA* SELREPORTE::variableWindow() const { return m_variableWindow.data(); }

void SELREPORTE::PBIMPRIME() {
    const BusyPointer busy(this);
    auto* list = qobject_cast<gui::ListBox*>(Control(QStringLiteral("SELREPTE")));
    const QListWidgetItem* item = list ? list->currentItem() : nullptr;
    // In Qt an item can be current without being selected, and only a selected one counts as a
    // choice.
    if (!item || !item->isSelected()) return;
    const QString name = list->ItemValue(list->CurrentItemNo()).toString();
    if (!name.trimmed().isEmpty()) PREPROCESO(name);
}

void SELREPORTE::PBSALIDA() { Destroy(); }

void SELREPORTE::PREPROCESO(const QString& name) {
    core::Result<std::vector<CatalogueRow>> rows = ReadCatalogue(CataloguePath());
    if (!rows.ok()) {
        ShowError(FaultText(rows.status()));
        return;
    }
    // `row` points into `rows`, which therefore has to stay alive and unchanged until Prepare()
    // has returned.
    const CatalogueRow* row = FindRow(*rows, name);
    if (!row) {
        ShowError(QStringLiteral(u"El reporte \"%1\" ya no está en el catálogo.").arg(name.trimmed()));
        return;
    }
    const core::Result<QString> folder = ReportFolder(m_tablas, DataFolder());
    if (!folder.ok()) {
        ShowError(FaultText(folder.status()));
        return;
    }
    core::Result<std::unique_ptr<CatalogueRun>> run =
        CatalogueRun::Prepare(*row, *folder, DataFolder(), this);
    if (!run.ok()) {
        ShowError(FaultText(run.status()));
        return;
    }
    report::RpReport* report = (*run)->report();
    // A file the engine refuses, or tables it cannot open, it has told the user itself.
    if (!report->IsValid() || !report->Connect2Source()) return;
    if (!(*run)->asksForValues()) {
        // Kept in the member so that the run outlives this call. The assignment destroys the run
        // held there before.
        m_run = std::move(run).value();
        GENREPO(*m_run, std::nullopt);
        return;
    }
    // The run now belongs to the variable window, so `run` must not be used below.
    // m_variableWindow does not own the window and turns null when it is destroyed.
    auto* window = new MIVENTANA(owner(), this, std::move(run).value());
    m_variableWindow = window;
    window->Show();
}

void SELREPORTE::GENREPO(CatalogueRun& run,
                         const std::optional<std::vector<xbase::Value>>& values) {
    const BusyPointer busy(this);
    // Applied before the dialog appears, so the user is not asked for a destination when the
    // values are refused.
    if (const core::Status applied = run.Apply(values); !applied.ok()) {
        ShowError(FaultText(applied));
        return;
    }
    ReportDestination destination;
    {
        // The inner block destroys the dialog before the output starts; only the chosen
        // destination outlives it.
        PRINTREPORTDIALOG dialog(this);
        dialog.Show();
        destination = dialog.Destination();
    }
    (void)run.Output(destination);
}

void SELREPORTE::RPREPORTENDED(report::RpReport* report) {
    if (report) report->Close();
}

SELREPORTE1::SELREPORTE1(gui::Window* oOwner) : SELREPORTE(oOwner, GDIRTABLAS) {}

// PBIMPRIME() reaches this override through the virtual call. An entry with "#" still appears in
// the list, but picking it ends here without a message.
void SELREPORTE1::PREPROCESO(const QString& name) {
    if (name.startsWith(QLatin1Char('#'))) return;
    SELREPORTE::PREPROCESO(name);
}

void DeclareSelReporte() {
    // A call without arguments yields a null report, which RPREPORTENDED() ignores.
    const auto ended = [](SELREPORTE& w, const QVariantList& args) {
        w.RPREPORTENDED(args.value(0).value<report::RpReport*>());
        return QVariant();
    };
    gui::DeclareClass<SELREPORTE>(QStringLiteral("SELREPORTE"), QStringLiteral("DIALOGWINDOW"))
        .Method(QStringLiteral("PBIMPRIME"), &SELREPORTE::PBIMPRIME)
        .Method(QStringLiteral("PBSALIDA"), &SELREPORTE::PBSALIDA)
        .Method(QStringLiteral("RPREPORTENDED"), ended);
    // Names SELREPORTE as its base and adds no methods of its own; of the two classes, this is the
    // one marked as creatable.
    gui::DeclareClass<SELREPORTE1>(QStringLiteral("SELREPORTE1"), QStringLiteral("SELREPORTE"))
        .Creatable();
}
