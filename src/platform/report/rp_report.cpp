/*
 * Takes a report from its definition file to a printer, a preview or an output file. The
 * constructor loads the definition; the setters then collect paper, variables and filters, which
 * Render passes to LayoutReport, connecting the tables first when no cursor is open. Print,
 * PrintPreview and PrintExport each render, hand the pages on and finish with Ended, whether or
 * not they succeeded. Failures pass through Fail, which keeps the message and shows it. The cursor
 * factory and the preview, print and ended handlers are statics shared by all reports of the
 * program.
 */
#include "platform/report/rp_report.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/core/file_resolver.h"
#include "platform/notify/notifier.h"
#include "platform/gui/command_errors.h"
#include "platform/gui/window.h"
#include "platform/report/printer_profile.h"
#include "platform/report/report_output.h"
#include "platform/report/rtf_writer.h"
#include "platform/report/table_cursor.h"

namespace report {
namespace {

// A static inside a function is built at first use, so it exists however early a caller needs it.
// The reference returned lets SetCursorFactory replace it; the handler functions below work the
// same way.
CursorFactory& Factory() {
    static CursorFactory factory = OpenTableCursor;
    return factory;
}

// The model's paper, upright and turned for landscape, so that a printer gets a paper it knows
// rather than a custom size; the page is painted from the paper's corner.
void SetUpPage(QPrinter& printer, const PageModel& model) {
    QSizeF upright = model.pageSize;
    // A landscape model holds the turned size, wider than tall. Letter comes as 279.4 x 215.9 mm,
    // is turned back to 215.9 x 279.4 here, and the orientation passed below turns it again.
    if (model.landscape) upright.transpose();
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(upright, QPageSize::Millimeter),
                                      model.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
}

void DefaultPreview(const PageModel& model, const QString& title) {
    QPrinter printer(QPrinter::HighResolution);
    SetUpPage(printer, model);
    QPrintPreviewDialog dialog(&printer);
    dialog.setWindowTitle(title);
    // The dialog asks for painting again whenever its settings change, so the same model may be
    // painted many times. Capturing it by reference works because exec() returns only after the
    // dialog has closed, while the model is still alive.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&model](QPrinter* p) { (void)PaintAll(*p, model); });
    dialog.exec();
}

// The printer the printer profile names as default (the system's default when the program
// keeps no profile).
core::Result<QPrinterInfo> DefaultPrinter() {
    const QString profilePath = PrinterProfile::CurrentPath();
    if (profilePath.isEmpty()) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            return core::Status::NotFound(
                       QCoreApplication::translate("report", "No printer is installed."))
                .With({.fault = core::Fault::kNoPrinter});
        return info;
    }
    const QString name = PrinterProfile(profilePath).DefaultPrinterName();
    // A profile that names no printer is an error of its own; the system's default is not used in
    // its place, so a job does not land on a printer nobody chose.
    if (name.isEmpty()) {
        return core::Status::NotFound(
                   QCoreApplication::translate("report", "No default printer is chosen (%1).")
                       .arg(QDir::toNativeSeparators(profilePath)))
            .With({.fault = core::Fault::kNoPrinter});
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull()) {
        return core::Status::NotFound(
                   QCoreApplication::translate("report", "The printer \"%1\" is not installed.")
                       .arg(name))
            .With({.fault = core::Fault::kNoPrinter, .other = name});
    }
    return info;
}

core::Status DefaultPrint(const PageModel& model, const QString& jobName) {
    const auto found = DefaultPrinter();
    if (!found.ok()) return found.status();
    // This refers into found, which therefore has to stay in scope as long as info is used.
    const QPrinterInfo& info = *found;
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(jobName);
    SetUpPage(printer, model);
    return PaintAll(printer, model);
}

RpReport::PreviewHandler& Preview() {
    static RpReport::PreviewHandler handler = DefaultPreview;
    return handler;
}
RpReport::PrintHandler& Printer() {
    static RpReport::PrintHandler handler = DefaultPrint;
    return handler;
}
// Starts out empty, unlike the two handlers above, so it must be tested before it is called.
RpReport::EndedHandler& EndedCallback() {
    static RpReport::EndedHandler handler;
    return handler;
}

// "" -> the current folder. A path of the file system is never split on "\": a data folder
// named "d\..\..\x" is that one folder, not two levels up.
QString NormaliseFolder(const QString& folder) {
    return folder.isEmpty() ? QDir::currentPath() : folder;
}

// Tries the name as given, then with .rpt added if it has no suffix: "sales" also finds sales.rpt,
// but "sales.v2" counts v2 as its suffix and gets no second try. When nothing is found the path
// comes back unchanged, and loading it reports the failure.
QString FindReportFile(const QString& path) {
    QString resolved = core::ResolvePath(path);
    if (QFileInfo(resolved).isFile()) return resolved;
    if (QFileInfo(path).suffix().isEmpty()) {
        resolved = core::ResolvePath(path + QStringLiteral(".rpt"));
        if (QFileInfo(resolved).isFile()) return resolved;
    }
    return path;
}

}  // namespace

RpReport::RpReport(QObject* owner, const QString& reportFile, const QString& folder,
                   std::vector<TableAlias> aliases, const QString& user, const QString& password)
    : m_owner(owner),
      m_file(FindReportFile(reportFile)),
      m_folder(NormaliseFolder(folder)),
      m_aliases(std::move(aliases)) {
    (void)user;
    (void)password;
    auto def = LoadDefinition(m_file);
    if (!def.ok()) {
        // The object stays usable as a C++ object after a failed load, so the paper members still
        // get values.
        Fail(def.status());
        m_paper = QPageSize::Letter;
        m_landscape = false;
        return;
    }
    m_definition = std::move(def).value();
    m_paper = m_definition.paper;
    m_landscape = m_definition.landscape;
    // Set last, once the definition and paper are in place. Connect and Render refuse to run
    // without it.
    m_valid = true;
}

RpReport::~RpReport() = default;

// Returns false in every case so that callers can write s.ok() || Fail(s): success skips the call,
// and failure is shown and becomes the result.
bool RpReport::Fail(const core::Status& status) {
    m_error = core::UserText(status);
    notify::CurrentNotifier().Error(m_error, QCoreApplication::translate("report", "Report"));
    return false;
}

bool RpReport::Connect2Source() {
    // Silent, because the constructor has already shown why the report did not load.
    if (!m_valid) return false;
    const core::Status s = Connect();
    return s.ok() || Fail(s);
}

// Opens one cursor per source, in the definition's order, which the layout relies on to match
// cursors with sources. Cursors from an earlier call are dropped first. It returns errors without
// showing them, leaving that to the caller.
core::Status RpReport::Connect() {
    if (!m_valid) return core::Status::InvalidArgument(m_file + QStringLiteral(": report not loaded"));
    m_cursors.clear();
    if (!Factory()) return core::Status::NotSupported(m_file + QStringLiteral(": no table driver"));
    for (const Source& src : m_definition.sources) {
        QString table = src.table;
        QString index = src.index;
        for (const TableAlias& a : m_aliases) {
            // A matching alias replaces both table and index, so an alias with an empty index also
            // drops the index the definition names. The loop runs on, so the last match wins.
            if (a.alias.compare(src.alias, Qt::CaseInsensitive) == 0) {
                table = a.table;
                index = a.index;
            }
        }
        // A relative table name is looked up in the report's data folder, an absolute one is
        // resolved by itself; the index below follows the same rule.
        const QString tablePath = QDir::isAbsolutePath(table) ? core::ResolvePath(table)
                                                              : core::ResolveInFolder(m_folder, table);
        QString indexPath;
        if (!index.isEmpty()) {
            indexPath = QDir::isAbsolutePath(index) ? core::ResolvePath(index)
                                                    : core::ResolveInFolder(m_folder, index);
        }
        auto cursor = Factory()(src, tablePath, indexPath);
        if (!cursor.ok()) {
            // A partial set must not remain: Render takes a non-empty list as connected and would
            // lay out with sources missing.
            m_cursors.clear();
            return cursor.status().WithContext(m_file);
        }
        m_cursors.push_back(std::move(cursor).value());
    }
    return core::Status::Ok();
}

// Overrides the paper from the definition and leaves the orientation alone. A code not listed
// gives Letter.
void RpReport::SetPaperSize(int paperCode) {
    switch (paperCode) {
        case 5: m_paper = QPageSize::Legal; break;
        case 9: m_paper = QPageSize::A4; break;
        default: m_paper = QPageSize::Letter; break;
    }
}

// Creates an empty setting at first use. Trimming and upper-casing make " total " and "TOTAL" one
// entry, and LayoutInput expects upper-case keys.
VariableSetting& RpReport::Setting(const QString& name) { return m_variables[name.trimmed().toUpper()]; }

void RpReport::SetVariableValue(const QString& name, const xbase::Value& value) {
    VariableSetting& s = Setting(name);
    s.hasValue = true;
    s.value = value;
}

void RpReport::SetVarInitExpression(const QString& name, const xbase::Value& expression, int) {
    VariableSetting& s = Setting(name);
    // Text is kept as an expression to compile; a number, date or other value becomes the starting
    // value, as with SetVariableValue.
    if (expression.isString()) {
        s.init = expression.string();
    } else {
        s.hasValue = true;
        s.value = expression;
    }
}

void RpReport::SetVarUpdateExpression(const QString& name, const xbase::Value& expression, int) {
    VariableSetting& s = Setting(name);
    s.hasUpdate = true;
    s.update = expression;
    // Resets what an earlier SetVarUpdateValue may have left. Both setters share these fields, so
    // the later call decides.
    s.updateIsValue = false;
}

void RpReport::SetVarUpdateValue(const QString& name, const xbase::Value& value) {
    VariableSetting& s = Setting(name);
    s.hasUpdate = true;
    s.update = value;
    s.updateIsValue = true;
}

void RpReport::SetFilterExpression(const QString& expression, int level) {
    QString& f = m_filters[level];
    // Filters on one level add up. The brackets keep an .OR. inside its own part: A=1 .OR. B=2
    // followed by C=3 gives (A=1 .OR. B=2) .AND. (C=3). Both texts are filled in by one arg()
    // call, so a %2 inside the first is left alone.
    f = f.isEmpty() ? expression : QStringLiteral("(%1) .AND. (%2)").arg(f, expression);
}

core::Result<PageModel> RpReport::Render() {
    if (!m_valid) return core::Status::InvalidArgument(m_file + QStringLiteral(": report not loaded"));
    // Connected on demand; the caller tells the user of a failure, once.
    if (m_cursors.empty()) {
        if (core::Status s = Connect(); !s.ok()) return s;
    }
    LayoutInput in;
    in.definition = &m_definition;
    in.fileName = m_file;
    // The layout borrows these pointers; m_cursors keeps ownership and must not be cleared until
    // LayoutReport returns.
    for (auto& c : m_cursors) in.cursors.push_back(c.get());
    // Variables and filters are copied, so the settings stay in place for another run.
    in.variables = m_variables;
    in.filters = m_filters;
    in.paper = m_paper;
    in.landscape = m_landscape;
    return LayoutReport(in);
}

bool RpReport::Print(const QString& jobName, const QString& printFile, const QString& title,
                     const QString& message, bool) {
    (void)message;
    auto model = Render();
    bool ok = model.ok();
    if (!ok) {
        Fail(model.status());
    } else if (m_device.Print2File) {
        const QString path = core::ResolvePath(printFile);
        // The ending alone picks the format: out.RTF is written as RTF, and any other name gets
        // PDF content.
        const bool rtf = path.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive);
        const core::Status s = rtf ? WriteRtf(*model, path, title) : WritePdf(*model, path, title);
        ok = s.ok() || Fail(s);
    } else {
        const core::Status s = Printer()(*model, jobName);
        ok = s.ok() || Fail(s);
    }
    // Comes last, with the result already in a local, because a listener may delete the report
    // during this call.
    Ended();
    return ok;
}

bool RpReport::PrintPreview(const QString& jobName, const QString& printFile,
                            const QString& title, const QString& message, bool) {
    (void)jobName;
    (void)printFile;
    (void)message;
    auto model = Render();
    if (!model.ok()) {
        Fail(model.status());
        Ended();
        return false;
    }
    // The default handler returns when the dialog is closed, so the end is announced after the
    // user has finished with the preview.
    Preview()(*model, title.isEmpty() ? m_definition.title : title);
    Ended();
    return true;
}

bool RpReport::PrintExport(const QString& title, const QString& message, ExportKind kind,
                           const QString& file) {
    (void)title;
    (void)message;
    (void)kind;
    auto model = Render();
    bool ok = model.ok();
    if (!ok) {
        Fail(model.status());
    } else {
        // Separator, quoting and encoding come from the definition.
        const core::Status s = WriteText(*model, m_definition, file);
        ok = s.ok() || Fail(s);
    }
    Ended();
    return ok;
}

// Releases the tables but keeps the definition and settings; the next Render connects again.
void RpReport::Close() { m_cursors.clear(); }

void RpReport::Ended() {
    QObject* owner = m_owner.data();
    if (EndedCallback()) EndedCallback()(owner, this);
    // The owner window hears of the end through its method RPREPORTENDED, when it has one.
    // It may close or delete the report: nothing here touches the object afterwards.
    auto* widget = qobject_cast<QWidget*>(owner);
    // An owner that is no widget, or that belongs to no window, hears of the end through the
    // handler above alone.
    gui::Window* window = widget ? gui::Window::Of(widget) : nullptr;
    if (!window) return;
    const QString method = QStringLiteral("RPREPORTENDED");
    gui::RunGuarded(method, [window, method, this] {
        (void)window->Send(method, {QVariant::fromValue(this)});
    });
}

void RpReport::SetCursorFactory(CursorFactory factory) {
    // An empty factory brings back the built-in one. Cursors already open are untouched; the
    // change shows at the next Connect.
    Factory() = factory ? std::move(factory) : CursorFactory(OpenTableCursor);
}

RpReport::PreviewHandler RpReport::SetPreviewHandler(PreviewHandler handler) {
    // The old handler is copied out before it is replaced, so a caller can put it back later. An
    // empty one restores the built-in dialog.
    PreviewHandler previous = Preview();
    Preview() = handler ? std::move(handler) : PreviewHandler(DefaultPreview);
    return previous;
}

// Covers jobs sent to a printer; output to a file in Print does not pass through this handler.
RpReport::PrintHandler RpReport::SetPrintHandler(PrintHandler handler) {
    PrintHandler previous = Printer();
    Printer() = handler ? std::move(handler) : PrintHandler(DefaultPrint);
    return previous;
}

// An empty handler is stored as it is and switches the callback off.
void RpReport::SetEndedHandler(EndedHandler handler) { EndedCallback() = std::move(handler); }

}  // namespace report
