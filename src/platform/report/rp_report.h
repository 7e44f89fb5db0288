#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QMetaType>
#include <QPointer>
#include <QString>

#include "platform/core/status.h"
#include "platform/report/cursor.h"
#include "platform/report/page_model.h"
#include "platform/report/report_definition.h"
#include "platform/report/report_engine.h"
#include "platform/xbase/value.h"

class QObject;

namespace report {

// Export kinds of PrintExport.
enum class ExportKind { RP_ASCII };

// The printer device of a report: where Print sends its pages.
struct PrinterDevice {
    // Print writes the pages to the print file: RTF when its name ends in ".rtf", PDF
    // otherwise.
    bool Print2File = false;
};

// A report run: made for a report file, connected to its tables, given variables and
// filters, then previewed, printed, written to a file or exported as text, and closed.
// Failures are told to the user through the Notifier, naming the file; the object never
// throws.
class RpReport {
public:
    // One binding of a report alias to a table file and its index (further positions of
    // the caller's entries are accepted and not used).
    struct TableAlias {
        QString alias;
        QString table;
        QString index;
    };

    // Loads `reportFile` (absolute or relative to the current folder, each part of the path
    // found without regard to case; ".rpt" is tried when the name has no extension).
    // `folder` is where the report's tables are ("" = the current folder). Both are paths of
    // this file system, taken as they are: "\" is an ordinary character of a name here, so
    // a Windows-style folder text ("C:\Rep") is converted by whoever read it. User and password are
    // accepted and not used. When `owner` is (or lies in) a window of the GUI layer, that
    // window's method RPREPORTENDED runs with this report as its argument at the end of
    // every print, preview or export; the window may close or delete the report there.
    RpReport(QObject* owner, const QString& reportFile, const QString& folder,
             std::vector<TableAlias> aliases = {}, const QString& user = {},
             const QString& password = {});
    virtual ~RpReport();

    bool IsValid() const { return m_valid; }
    const QString& errorText() const { return m_error; }

    // Opens the report's tables; false (after telling the user) when one cannot be opened.
    bool Connect2Source();

    // Paper by the printer code the callers use: 1 letter, 5 legal, 9 A4.
    void SetPaperSize(int paperCode);
    void SetLandscape(bool landscape) { m_landscape = landscape; }
    void SetVariableValue(const QString& name, const xbase::Value& value);
    void SetVarInitExpression(const QString& name, const xbase::Value& expression, int extra = 0);
    void SetVarUpdateExpression(const QString& name, const xbase::Value& expression, int extra = 0);
    // The variable takes `value` again for every row, whatever its type: a text is kept as it
    // stands, never compiled.
    void SetVarUpdateValue(const QString& name, const xbase::Value& value);
    void SetFilterExpression(const QString& expression, int level = 1);
    PrinterDevice& printerDevice() { return m_device; }

    // Print: to the default printer of the printer profile (PrinterProfile::CurrentPath(); the
    // system's default printer when none is set), or with printerDevice().Print2File to
    // `printFile` (RTF for a ".rtf" name, PDF otherwise).
    bool Print(const QString& jobName, const QString& printFile, const QString& title,
               const QString& message, bool unused = false);
    virtual bool PrintPreview(const QString& jobName, const QString& printFile,
                              const QString& title, const QString& message, bool unused = false);
    bool PrintExport(const QString& title, const QString& message, ExportKind kind,
                     const QString& file);
    void Close();

    // Lays the report out with what was set so far (the test hook, and the base of every
    // output).
    core::Result<PageModel> Render();
    // What the caller set, for tests: variable values and update expressions by name.
    const std::map<QString, VariableSetting>& variables() const { return m_variables; }
    const Definition& definition() const { return m_definition; }
    const QString& reportFile() const { return m_file; }
    const QString& tableFolder() const { return m_folder; }

    // How tables are opened (the default, also after an empty factory, reads DBF tables
    // with their CDX bags).
    static void SetCursorFactory(CursorFactory factory);
    // How a preview is shown (the default is the print preview dialog); tests record it.
    using PreviewHandler = std::function<void(const PageModel&, const QString& title)>;
    static PreviewHandler SetPreviewHandler(PreviewHandler handler);
    // How pages reach the printer (the default is the system's default printer); tests and
    // machines without printers replace it.
    using PrintHandler = std::function<core::Status(const PageModel&, const QString& jobName)>;
    static PrintHandler SetPrintHandler(PrintHandler handler);
    // Called with the report when a run (print, preview or export) has ended, besides the
    // owner's RPREPORTENDED.
    using EndedHandler = std::function<void(QObject* owner, RpReport* report)>;
    static void SetEndedHandler(EndedHandler handler);

private:
    bool Fail(const core::Status& status);
    core::Status Connect();
    void Ended();
    VariableSetting& Setting(const QString& name);

    QPointer<QObject> m_owner;
    QString m_file;
    QString m_folder;
    std::vector<TableAlias> m_aliases;
    Definition m_definition;
    bool m_valid = false;
    QString m_error;
    std::vector<std::unique_ptr<Cursor>> m_cursors;
    std::map<QString, VariableSetting> m_variables;
    std::map<int, QString> m_filters;
    QPageSize::PageSizeId m_paper;
    bool m_landscape;
    PrinterDevice m_device;
};

}  // namespace report

// RPREPORTENDED receives the report as its one argument.
Q_DECLARE_METATYPE(report::RpReport*)
