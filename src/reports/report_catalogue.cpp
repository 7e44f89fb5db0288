/*
 * Turns the rows of the report catalogue into input for the report engine. ReadCatalogue() takes
 * the line breaks out of the memos, and the Parse functions split those texts into variables,
 * filters and table pairs. ReportFolder() and ReportFilePath() make paths from a setting and a
 * stored name, while FillPlaceholders() puts variable values into a filter expression. Where input
 * is refused, the returned status carries a message for the user, built by Refuse().
 */
#include "reports/report_catalogue.h"

#include <cmath>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "data/quantities.h"
#include "data/schema_fields.h"
#include "platform/core/file_resolver.h"
#include "platform/xbase/db_server.h"

namespace {

core::Status Refuse(const QString& text) {
    return core::Status::Worded(core::Status::Code::kInvalidArgument, text);
}

bool IsIdentifier(const QString& text) {
    static const QRegularExpression kIdentifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return kIdentifier.match(text).hasMatch();
}

// One plain file name: no folder, drive, parent or control character.
bool IsPlainName(const QString& name) {
    // Two dots in a row are refused anywhere in the name, so "A..B" fails too, while a single dot
    // as in "CLI.DBF" passes.
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String(".."))) {
        return false;
    }
    for (QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c.category() == QChar::Other_Control) {
            return false;
        }
    }
    return true;
}

QString NumberText(double x) {
    // Infinity and NaN have no digits to print, so they become "0".
    if (!std::isfinite(x)) return QStringLiteral("0");
    if (x == std::trunc(x) && std::fabs(x) < 1e15) return QString::number(x, 'f', 0);
    // Ten decimals at most, then the padding goes: 12.5 becomes "12.5000000000" and ends as
    // "12.5". The trimming stops at the decimal point, so zeros of the whole part stay: 1e15 keeps
    // all fifteen.
    QString text = QString::number(x, 'f', 10);
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    return text;
}

}  // namespace

core::Result<std::vector<CatalogueRow>> ReadCatalogue(const QString& path) {
    xbase::DbServer server;
    if (core::Status st = server.Open(path, xbase::DbServer::Share::kShared, true); !st.ok()) {
        return st;
    }
    std::vector<CatalogueRow> rows;
    // By name: the catalogue comes with the program and may have been made elsewhere.
    namespace f = report_catalogue_field;
    const auto text = [&server](const TableField& field) {
        return server.FieldGet(field.name).string();
    };
    for (bool more = server.GoTop(); more && !server.Eof(); more = server.Skip(1)) {
        rows.push_back({text(f::kDescrip), text(f::kRptFile), MYMEMOTRAN(text(f::kVariable)),
                        MYMEMOTRAN(text(f::kFiltro)), MYMEMOTRAN(text(f::kTablas))});
    }
    // Taken before the server is closed and checked before the rows are returned, so a list cut
    // short by a read error is not passed on as complete.
    const core::Status fault = server.LastError();
    (void)server.Close();
    if (!fault.ok()) return fault;
    return rows;
}

// The result points into `rows`, so it is good only while that vector lives unchanged. When a name
// occurs twice, the first row wins.
const CatalogueRow* FindRow(const std::vector<CatalogueRow>& rows, const QString& name) {
    const QString wanted = name.trimmed().toUpper();
    for (const CatalogueRow& row : rows) {
        if (row.file.trimmed().toUpper() == wanted) return &row;
    }
    return nullptr;
}

// With the default arguments the breaks simply vanish and the text around them joins up: "A", CR
// LF, "B" becomes "AB".
QString MYMEMOTRAN(const QString& text, const QString& hard, const QString& soft) {
    QString out = text;
    out.replace(QStringLiteral("\r\n"), hard);
    out.replace(QString(QChar(0x8D)) + QLatin1Char('\n'), soft);
    return out;
}

char ReportVariable::Kind() const {
    const QString t = type.toUpper();
    if (t == QLatin1String("N")) return 'N';
    if (t == QLatin1String("D")) return 'D';
    return 'C';
}

std::vector<ReportVariable> ParseVariables(const QString& text) {
    std::vector<ReportVariable> out;
    for (const QString& piece : MYMEMOTRAN(text).split(QLatin1Char(';'))) {
        // This also drops the empty piece after a closing ";": "CLI,C,10;" gives one variable,
        // named CLI, of type C and length 10.
        if (!piece.contains(QLatin1Char(','))) continue;
        const QStringList f = piece.split(QLatin1Char(','));
        // Fields are taken by position and missing ones become "" or 0, so a piece may stop early.
        // A comma cannot be part of a prompt or initial text, as it would shift the fields after
        // it.
        const auto text_at = [&f](int i) { return i < f.size() ? f[i].trimmed() : QString(); };
        const auto number_at = [&f](int i) { return i < f.size() ? ReadNumber(f[i]) : 0.0; };
        out.push_back({text_at(0), text_at(1), number_at(2), number_at(3), text_at(4),
                       text_at(5), number_at(6), text_at(7)});
    }
    return out;
}

core::Result<std::vector<FilterEntry>> ParseFilters(const QString& text) {
    std::vector<FilterEntry> out;
    QString rest = MYMEMOTRAN(text);
    while (!rest.isEmpty()) {
        if (rest.size() < 4) {
            return Refuse(QStringLiteral(u"El filtro \"%1\" del catálogo está incompleto.")
                              .arg(rest));
        }
        // An entry has four leading characters, of which only the second is read, then its
        // expression up to the next "#". So "[1] A=1#[2] B=2" gives level 1 with "A=1" and level 2
        // with "B=2".
        const QChar level = rest.at(1);
        // The search starts after the expression's first character, at position 4, and needs more
        // than five characters to do so. -1 marks the last entry, which takes the whole remainder.
        const qsizetype end = rest.size() > 5 ? rest.indexOf(QLatin1Char('#'), 5) : -1;
        const QString expression = end < 0 ? rest.mid(4) : rest.mid(4, end - 4);
        rest = end < 0 ? QString() : rest.mid(end + 1);
        if (expression.trimmed().isEmpty()) continue;
        out.push_back({level.isDigit() ? level.digitValue() : 0, expression});
    }
    return out;
}

core::Result<std::vector<report::RpReport::TableAlias>> ParseTables(const QString& text,
                                                                   const QString& dataFolder) {
    QString all = MYMEMOTRAN(text);
    all.remove(QLatin1Char('{'));
    all.remove(QLatin1Char('}'));
    std::vector<report::RpReport::TableAlias> out;
    if (all.trimmed().isEmpty()) return out;
    QStringList items = all.split(QLatin1Char(','));
    for (QString& item : items) item = item.trimmed();
    // Empty items count as well, so the closing comma in "A,CLI," makes three items and the list
    // is refused. "{A,CLI,B,PED}" gives the pairs A with CLI and B with PED.
    if (items.size() % 2 != 0) {
        return Refuse(QStringLiteral(u"La lista de tablas \"%1\" del catálogo no forma pares.")
                          .arg(all.trimmed()));
    }
    for (qsizetype i = 0; i < items.size(); i += 2) {
        const QString& alias = items[i];
        const QString& table = items[i + 1];
        if (!IsIdentifier(alias)) {
            return Refuse(QStringLiteral(u"\"%1\" no es un nombre de tabla del reporte.")
                              .arg(alias));
        }
        if (!IsPlainName(table)) {
            return Refuse(QStringLiteral(u"La tabla \"%1\" del catálogo no es un nombre de "
                                         u"archivo sencillo.")
                              .arg(table));
        }
        QString found = core::ResolveInFolder(dataFolder, table);
        // The extension is tried only for a name without a dot, and only when the bare name is no
        // file: "CLI" may lead to "CLI.DBF", but "CLI.OLD" is looked up just as written.
        if (!QFileInfo(found).isFile() && !table.contains(QLatin1Char('.'))) {
            found = core::ResolveInFolder(dataFolder, table + QStringLiteral(".DBF"));
        }
        if (!QFileInfo(found).isFile()) {
            return Refuse(QStringLiteral(u"La tabla \"%1\" del catálogo no está en la carpeta "
                                         u"de datos.")
                              .arg(table));
        }
        out.push_back({alias, found, QString()});
    }
    return out;
}

core::Result<QString> ReportFolder(const QString& tablas, const QString& dataFolder) {
    QString folder = tablas.trimmed();
    // Done first, because the steps below look only for "/". The drive must then go before the
    // leading separators: "C:\Rep" becomes "C:/Rep", then "/Rep", then "Rep".
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (folder.size() >= 2 && folder.at(1) == QLatin1Char(':') && folder.at(0).isLetter()) {
        folder = folder.mid(2);
    }
    while (folder.startsWith(QLatin1Char('/'))) folder.remove(0, 1);
    while (folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    for (const QString& part : folder.split(QLatin1Char('/'))) {
        // Only a whole part equal to ".." is refused, so a folder named "Rep..2" is accepted.
        if (part == QLatin1String("..")) {
            return Refuse(QStringLiteral(u"La carpeta de reportes \"%1\" sale de la carpeta de "
                                         u"datos.")
                              .arg(tablas.trimmed()));
        }
    }
    if (folder.isEmpty()) return QDir::cleanPath(dataFolder);
    return QDir::cleanPath(core::ResolveInFolder(dataFolder, folder));
}

core::Result<QString> ReportFilePath(const QString& folder, const QString& name) {
    const QString plain = name.trimmed();
    if (!IsPlainName(plain)) {
        return Refuse(QStringLiteral(u"El reporte \"%1\" del catálogo no es un nombre de "
                                     u"archivo sencillo.")
                          .arg(plain));
    }
    // The extension is added whatever the name holds: "ventas" is looked up as "VENTAS.RPT", but
    // "ventas.rpt" as "VENTAS.RPT.RPT".
    const QString found =
        core::ResolveInFolder(folder, plain.toUpper() + QStringLiteral(".RPT"));
    if (!QFileInfo(found).isFile()) {
        return Refuse(QStringLiteral(u"No se encontró el archivo del reporte \"%1\".")
                          .arg(plain.toUpper() + QStringLiteral(".RPT")));
    }
    return found;
}

QString ReportLiteral(const xbase::Value& value) {
    if (value.isNumber()) {
        const QString text = NumberText(value.number());
        // The parentheses keep the minus sign apart from an operator that may stand in front of
        // it.
        return value.number() < 0 ? QStringLiteral("(") + text + QStringLiteral(")") : text;
    }
    if (value.isDate()) {
        const QDate d = value.date();
        return d.isValid() ? QStringLiteral("0d") + d.toString(QStringLiteral("yyyyMMdd"))
                           : QStringLiteral("{}");
    }
    if (value.isLogic()) return value.logic() ? QStringLiteral(".T.") : QStringLiteral(".F.");
    // Pieces between double quotes in double quotes, each double quote in single quotes.
    const QStringList pieces = value.string().split(QLatin1Char('"'));
    QStringList parts;
    // The text a"b splits into a and b and becomes ("a" + '"' + "b"). Empty pieces at a quote are
    // left out, but a wholly empty text is a single piece and must still give "".
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0) parts << QStringLiteral("'\"'");
        if (!pieces[i].isEmpty() || pieces.size() == 1) {
            parts << QLatin1Char('"') + pieces[i] + QLatin1Char('"');
        }
    }
    return parts.size() == 1 ? parts.first()
                             : QStringLiteral("(") + parts.join(QStringLiteral(" + ")) +
                                   QStringLiteral(")");
}

// Unlike ReportLiteral(), this gives a negative number without parentheses and a date as bare
// digits without "0d", so the expression around the placeholder has to supply what those need. An
// empty date keeps the width of eight characters.
QString PlaceholderText(const xbase::Value& value) {
    if (value.isNumber()) return NumberText(value.number());
    if (value.isDate()) {
        const QDate d = value.date();
        return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString(8, QLatin1Char(' '));
    }
    return ReportLiteral(value);
}

core::Result<QString> FillPlaceholders(const QString& expression,
                                       const ExpressionVariables& variables) {
    QString out = expression;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = out.indexOf(QLatin1Char('$'), from);
        if (open < 0) return out;
        const qsizetype close = out.indexOf(QLatin1Char('$'), open + 1);
        if (close < 0) {
            return Refuse(QStringLiteral(u"El filtro \"%1\" tiene un \"$\" sin cerrar.")
                              .arg(expression));
        }
        const QString name = out.mid(open + 1, close - open - 1).trimmed();
        // Checked before the evaluation, so what stands between the "$" signs must be the name of
        // a variable and not a longer expression.
        if (!variables.Has(name)) {
            return Refuse(QStringLiteral(u"El filtro nombra \"%1\", que no es una variable del "
                                         u"reporte.")
                              .arg(name));
        }
        const core::Result<xbase::Value> value = EvaluateReadOnly(name, variables);
        if (!value.ok()) return value.status();
        const QString text = PlaceholderText(*value);
        out.replace(open, close - open + 1, text);
        // The search goes on behind the inserted text, so a "$" inside a value does not open a
        // placeholder. In "COD = $X$" with X at 12.5, positions 6 to 8 are replaced by four
        // characters and the search resumes at 10.
        from = open + text.size();
    }
}

// Delimiters in a row count as one, so empty fields are not counted: "HP,PCL,LPT1:" has "LPT1:" as
// token 3, while "HP,,LPT1:" has it as token 2 and gives "" for token 3.
QString GETTOKEN(const QString& text, int n, const QString& delimiters) {
    int count = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && delimiters.contains(text.at(i))) ++i;
        if (i >= text.size()) break;
        const qsizetype start = i;
        while (i < text.size() && !delimiters.contains(text.at(i))) ++i;
        if (++count == n) return text.mid(start, i - start);
    }
    return QString();
}

QString DefaultPrinterLine(const QString& entry) {
    const QString comma = QStringLiteral(",");
    return QStringLiteral("Default Printer - ( ") + GETTOKEN(entry, 1, comma) +
           QStringLiteral(" on ") + GETTOKEN(entry, 3, comma) + QStringLiteral(" )");
}
