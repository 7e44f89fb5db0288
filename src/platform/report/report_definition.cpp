/*
 * Reads a report file into a Definition. LoadDefinition resolves the path, checks the file and
 * hands its bytes to ParseDefinition, which checks the JSON, the format marker and the version and
 * then fills the Definition section by section. The parse helpers share one Reader, whose getters
 * check types, give a fallback or empty value on a mismatch and remember the first fault. Parsing
 * therefore runs on past a fault, and the check of the Reader near the end of ParseDefinition
 * decides whether the result may be returned.
 */
#include "platform/report/report_definition.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/core/file_resolver.h"

namespace report {
namespace {

constexpr int kFormatVersion = 1;
constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

// Collects the first fault met while reading the JSON tree, with where it was.
class Reader {
public:
    explicit Reader(QString fileName) : m_file(std::move(fileName)) {}

    bool failed() const { return !m_error.isEmpty(); }
    // Call it only when failed() is true, since it builds an error in any case. A message reads
    // from the outside in, for example: sales.json: detail item 2: "x" must be a number.
    core::Status status() const {
        return core::Status::Corruption(m_file + QStringLiteral(": ") + m_error)
            .With({.fault = core::Fault::kDamagedFile, .file = m_file});
    }
    // Later faults are dropped because they may merely follow from the substitute value returned
    // after the first. The stored text holds at least the ": ", so failed() turns true whatever
    // the arguments are.
    void Fail(const QString& where, const QString& what) {
        if (m_error.isEmpty()) m_error = where + QStringLiteral(": ") + what;
    }

    // A missing key and an explicit null both give the fallback. A value of another type is a
    // fault and gives empty text, not the fallback, because toString() does not convert: the
    // number 12 yields "" and not "12".
    QString String(const QJsonObject& o, const char* key, const QString& where,
                   const QString& fallback = {}) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull()) return fallback;
        if (!v.isString()) Fail(where, QStringLiteral("\"%1\" must be text").arg(QLatin1String(key)));
        return v.toString();
    }
    double Number(const QJsonObject& o, const char* key, const QString& where,
                  double fallback = 0) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull()) return fallback;
        if (!v.isDouble()) {
            Fail(where, QStringLiteral("\"%1\" must be a number").arg(QLatin1String(key)));
            return fallback;
        }
        const double d = v.toDouble();
        // Both limits are themselves allowed. The bound also keeps the later conversions of the
        // version and the filter level to int from overflowing.
        if (d < -10000 || d > 10000) {
            Fail(where, QStringLiteral("\"%1\" is out of range").arg(QLatin1String(key)));
            return fallback;
        }
        return d;
    }
    bool Bool(const QJsonObject& o, const char* key, const QString& where, bool fallback) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull()) return fallback;
        if (!v.isBool()) Fail(where, QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(key)));
        return v.toBool();
    }
    // An absent list comes back empty, so the callers' loops simply run zero times and need no
    // test of their own.
    QJsonArray Array(const QJsonObject& o, const char* key, const QString& where) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull()) return {};
        if (!v.isArray()) Fail(where, QStringLiteral("\"%1\" must be a list").arg(QLatin1String(key)));
        return v.toArray();
    }
    // The object under `key`, or an empty one when the key is absent.
    QJsonObject OptionalObject(const QJsonObject& o, const char* key, const QString& where) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull()) return {};
        return Object(v, where);
    }
    // An undefined value is not an object, so absence is a fault here. Where a key may be missing,
    // the caller must test for that first, as OptionalObject and ParseBand do.
    QJsonObject Object(const QJsonValue& v, const QString& where) {
        if (!v.isObject()) Fail(where, QStringLiteral("must be an object"));
        return v.toObject();
    }

private:
    QString m_file;
    QString m_error;
};

// Names match in lower case only. Empty text, which String gives for a missing key, means left.
Align ParseAlign(Reader& r, const QString& text, const QString& where) {
    if (text.isEmpty() || text == QLatin1String("left")) return Align::kLeft;
    if (text == QLatin1String("center")) return Align::kCenter;
    if (text == QLatin1String("right")) return Align::kRight;
    r.Fail(where, QStringLiteral("unknown alignment \"%1\"").arg(text));
    return Align::kLeft;
}

// All keys are read whatever the item's type, so a "picture" that is not text is a fault even on a
// line. After an unknown type the item keeps its initial kind and the remaining keys are still
// read.
Item ParseItem(Reader& r, const QJsonObject& o, const QString& where) {
    Item item;
    const QString type = r.String(o, "type", where);
    if (type == QLatin1String("text")) {
        item.kind = Item::Kind::kText;
    } else if (type == QLatin1String("field")) {
        item.kind = Item::Kind::kField;
    } else if (type == QLatin1String("line")) {
        item.kind = Item::Kind::kLine;
    } else if (type == QLatin1String("box")) {
        item.kind = Item::Kind::kBox;
    } else {
        r.Fail(where, QStringLiteral("unknown item type \"%1\"").arg(type));
    }
    // Only the height has a default other than 0: x 10, y 5, w 30 without "h" gives a rectangle
    // from 10,5 to 40,9.
    item.rect = QRectF(r.Number(o, "x", where), r.Number(o, "y", where),
                       r.Number(o, "w", where), r.Number(o, "h", where, 4));
    item.text = r.String(o, "text", where);
    item.expression = r.String(o, "expression", where);
    item.picture = r.String(o, "picture", where);
    // Lower-cased before the check below, so "SUM" is accepted and stored as "sum".
    item.aggregate = r.String(o, "aggregate", where).toLower();
    item.reset = r.String(o, "reset", where, QStringLiteral("report"));
    item.font = r.String(o, "font", where);
    item.align = ParseAlign(r, r.String(o, "align", where), where);
    item.wrap = r.Bool(o, "wrap", where, false);
    item.grow = r.Bool(o, "grow", where, false);
    // Growing implies wrapping and overrides even an explicit "wrap": false.
    if (item.grow) item.wrap = true;
    item.lineWidth = r.Number(o, "lineWidth", where, 0.25);
    if (item.kind == Item::Kind::kField && item.expression.isEmpty()) {
        r.Fail(where, QStringLiteral("a field needs an expression"));
    }
    // The empty entry stands for an item without an aggregate; without it, each item that omits
    // the key would be refused.
    static const QStringList kAggregates = {QString(), QStringLiteral("sum"),
                                            QStringLiteral("count"), QStringLiteral("avg"),
                                            QStringLiteral("min"), QStringLiteral("max")};
    if (!kAggregates.contains(item.aggregate)) {
        r.Fail(where, QStringLiteral("unknown aggregate \"%1\"").arg(item.aggregate));
    }
    return item;
}

// An absent band yields a default Band and no fault, so callers can pass the result of value() for
// a key that may be missing.
Band ParseBand(Reader& r, const QJsonValue& v, const QString& where) {
    Band band;
    if (v.isUndefined() || v.isNull()) return band;
    const QJsonObject o = r.Object(v, where);
    band.height = r.Number(o, "height", where);
    band.printWhen = r.String(o, "printWhen", where);
    const QJsonArray items = r.Array(o, "items", where);
    // Places are counted from 1 in messages: items[0] of the detail band is reported as "detail
    // item 1".
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString w = where + QStringLiteral(" item %1").arg(i + 1);
        band.items.push_back(ParseItem(r, r.Object(items[i], w), w));
    }
    return band;
}

// Case does not matter here, and a missing paper means Letter.
QPageSize::PageSizeId ParsePaper(Reader& r, const QString& text) {
    if (text.isEmpty() || text.compare(QLatin1String("letter"), Qt::CaseInsensitive) == 0) {
        return QPageSize::Letter;
    }
    if (text.compare(QLatin1String("legal"), Qt::CaseInsensitive) == 0) return QPageSize::Legal;
    if (text.compare(QLatin1String("a4"), Qt::CaseInsensitive) == 0) return QPageSize::A4;
    r.Fail(QStringLiteral("paper"), QStringLiteral("unknown paper size \"%1\"").arg(text));
    return QPageSize::Letter;
}

// Sources are stored in file order, and that order matters: only the first may stand without a
// parent and a relation.
void ParseSources(Reader& r, const QJsonObject& root, Definition* def) {
    const QJsonArray sources = r.Array(root, "sources", QStringLiteral("report"));
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const QString w = QStringLiteral("source %1").arg(i + 1);
        const QJsonObject o = r.Object(sources[i], w);
        Source s;
        s.alias = r.String(o, "alias", w);
        s.table = r.String(o, "table", w);
        s.index = r.String(o, "index", w);
        s.order = r.String(o, "order", w);
        s.parent = r.String(o, "parent", w);
        s.relation = r.String(o, "relation", w);
        const QString kind = r.String(o, "kind", w, QStringLiteral("lookup"));
        // Two flags hold three kinds: scan, outer, and lookup when both are false. An unknown kind
        // also leaves both false, so it has to be caught by the test below.
        s.scan = kind == QLatin1String("scan");
        s.outer = kind == QLatin1String("outer");
        if (kind != QLatin1String("lookup") && !s.scan && !s.outer) {
            r.Fail(w, QStringLiteral("kind must be \"lookup\", \"scan\" or \"outer\""));
        }
        s.filter = r.String(o, "filter", w);
        if (!s.filter.isEmpty() && !s.outer) {
            r.Fail(w, QStringLiteral("only an outer source has a filter"));
        }
        if (s.table.isEmpty()) r.Fail(w, QStringLiteral("a source needs a table"));
        // A report reads the tables of its own folder and nothing else.
        for (const QString* name : {&s.table, &s.index}) {
            if (!name->isEmpty() && !core::IsPlainFileName(*name)) {
                r.Fail(w, QStringLiteral("\"%1\" is not a file of the report's folder").arg(*name));
            }
        }
        // The default alias is the table's name up to its first ".": "orders.dbf" gives "orders".
        // It is set before the source is stored, so a named table with no alias of its own can
        // still be referred to.
        if (s.alias.isEmpty()) s.alias = s.table.section(QLatin1Char('.'), 0, 0);
        if (i > 0 && (s.parent.isEmpty() || s.relation.isEmpty())) {
            r.Fail(w, QStringLiteral("every source after the first needs a parent and a relation"));
        }
        def->sources.push_back(s);
    }
}

void ParseVariablesAndFilters(Reader& r, const QJsonObject& root, Definition* def) {
    const QJsonArray vars = r.Array(root, "variables", QStringLiteral("report"));
    for (qsizetype i = 0; i < vars.size(); ++i) {
        const QString w = QStringLiteral("variable %1").arg(i + 1);
        const QJsonObject o = r.Object(vars[i], w);
        VariableDef v;
        v.name = r.String(o, "name", w);
        v.init = r.String(o, "init", w);
        v.update = r.String(o, "update", w);
        v.reset = r.String(o, "reset", w, QStringLiteral("report"));
        if (v.name.isEmpty()) r.Fail(w, QStringLiteral("a variable needs a name"));
        def->variables.push_back(v);
    }
    const QJsonArray filters = r.Array(root, "filters", QStringLiteral("report"));
    for (qsizetype i = 0; i < filters.size(); ++i) {
        const QString w = QStringLiteral("filter %1").arg(i + 1);
        const QJsonObject o = r.Object(filters[i], w);
        // Filters are keyed by level, 1 when none is given; a second filter for the same level
        // replaces the first.
        def->filters[int(r.Number(o, "level", w, 1))] = r.String(o, "expression", w);
    }
}

}  // namespace

// Returns either a complete Definition or the status of a fault, never a partly filled one.
// `fileName` serves only the messages; nothing is opened here.
core::Result<Definition> ParseDefinition(const QByteArray& json, const QString& fileName) {
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (doc.isNull()) {
        return core::Status::Corruption(fileName +
                                        QStringLiteral(": not a report file (%1 at byte %2)")
                                            .arg(err.errorString())
                                            .arg(err.offset))
            .With({.fault = core::Fault::kDamagedFile, .file = fileName, .offset = err.offset});
    }
    if (!doc.isObject()) {
        return core::Status::Corruption(fileName + QStringLiteral(": not a report file"))
            .With({.fault = core::Fault::kDamagedFile, .file = fileName});
    }
    const QJsonObject root = doc.object();
    // A marker that is missing or not text reads as "" and is refused like a wrong one.
    if (root.value(QLatin1String("format")).toString() != QLatin1String("talvenora-report")) {
        return core::Status::Corruption(fileName + QStringLiteral(": not a report file"))
            .With({.fault = core::Fault::kDamagedFile, .file = fileName});
    }
    Reader r(fileName);
    Definition def;
    // The fallback 0 lies below the lowest accepted version, so a file without a version is
    // refused. The test comes before the other sections are read, since their layout depends on
    // the version.
    def.version = int(r.Number(root, "version", QStringLiteral("report"), 0));
    if (def.version < 1 || def.version > kFormatVersion) {
        return core::Status::NotSupported(
                   fileName +
                   QStringLiteral(": report format version %1 is not supported").arg(def.version))
            .With({.fault = core::Fault::kDamagedFile, .file = fileName});
    }
    def.title = r.String(root, "title", QStringLiteral("report"));
    def.paper = ParsePaper(r, r.String(root, "paper", QStringLiteral("report")));
    def.landscape = r.String(root, "orientation", QStringLiteral("report")) ==
                    QLatin1String("landscape");
    const QJsonArray m = r.Array(root, "margins", QStringLiteral("report"));
    // The four numbers are left, top, right and bottom, the order QMarginsF takes them in.
    if (m.size() == 4) def.margins = QMarginsF(m[0].toDouble(), m[1].toDouble(),
                                              m[2].toDouble(), m[3].toDouble());
    // Entered before the file's fonts are read, so "normal" exists even when the file lists none,
    // and a "normal" in the file replaces it.
    def.fonts[QStringLiteral("normal")] = FontSpec();
    const QJsonObject fonts = r.OptionalObject(root, "fonts", QStringLiteral("fonts"));
    for (auto it = fonts.begin(); it != fonts.end(); ++it) {
        const QString w = QStringLiteral("font ") + it.key();
        const QJsonObject o = r.Object(it.value(), w);
        // Each font starts from FontSpec's own defaults: one that leaves out its size does not
        // take it from the file's "normal".
        FontSpec f;
        f.family = r.String(o, "family", w, f.family);
        f.size = r.Number(o, "size", w, f.size);
        f.bold = r.Bool(o, "bold", w, false);
        f.italic = r.Bool(o, "italic", w, false);
        // 0 is refused and 200 is still accepted.
        if (f.size <= 0 || f.size > 200) r.Fail(w, QStringLiteral("size out of range"));
        def.fonts[it.key()] = f;
    }
    ParseSources(r, root, &def);
    ParseVariablesAndFilters(r, root, &def);
    const QJsonArray groups = r.Array(root, "groups", QStringLiteral("report"));
    // Groups keep the order of the file.
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QString w = QStringLiteral("group %1").arg(i + 1);
        const QJsonObject o = r.Object(groups[i], w);
        Group g;
        g.name = r.String(o, "name", w);
        g.expression = r.String(o, "expression", w);
        g.header = ParseBand(r, o.value(QLatin1String("header")), w + QStringLiteral(" header"));
        g.footer = ParseBand(r, o.value(QLatin1String("footer")), w + QStringLiteral(" footer"));
        if (g.expression.isEmpty()) r.Fail(w, QStringLiteral("a group needs an expression"));
        def.groups.push_back(g);
    }
    const QJsonObject bands = r.OptionalObject(root, "bands", QStringLiteral("bands"));
    def.pageHeader = ParseBand(r, bands.value(QLatin1String("pageHeader")), QStringLiteral("page header"));
    def.pageFooter = ParseBand(r, bands.value(QLatin1String("pageFooter")), QStringLiteral("page footer"));
    def.detail = ParseBand(r, bands.value(QLatin1String("detail")), QStringLiteral("detail"));
    def.summary = ParseBand(r, bands.value(QLatin1String("summary")), QStringLiteral("summary"));
    def.titleBand = ParseBand(r, bands.value(QLatin1String("title")), QStringLiteral("title band"));
    const QJsonObject text = r.OptionalObject(root, "text", QStringLiteral("text"));
    def.textSeparator = r.String(text, "separator", QStringLiteral("text"));
    def.textQuote = r.Bool(text, "quote", QStringLiteral("text"), false);
    const QString encoding = r.String(text, "encoding", QStringLiteral("text"));
    // Only utf-8 changes the setting; a missing encoding and windows-1252 both leave the
    // Definition's initial value in place.
    if (encoding.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0) {
        def.textEncoding = Definition::TextEncoding::kUtf8;
    } else if (!encoding.isEmpty() &&
               encoding.compare(QLatin1String("windows-1252"), Qt::CaseInsensitive) != 0) {
        r.Fail(QStringLiteral("text"),
               QStringLiteral("unknown encoding \"%1\" (utf-8 or windows-1252)").arg(encoding));
    }
    // Must come before the test for empty sources: when "sources" is not a list, Array records
    // that and returns an empty one, and the user should be told of the wrong type and not that
    // the report names no table.
    if (r.failed()) return r.status();
    if (def.sources.empty()) {
        return core::Status::Corruption(fileName + QStringLiteral(": the report names no table"))
            .With({.fault = core::Fault::kDamagedFile, .file = fileName});
    }
    return def;
}

// The file is opened by its resolved path, while messages and statuses carry the path as the
// caller gave it.
core::Result<Definition> LoadDefinition(const QString& path) {
    const QString resolved = core::ResolvePath(path);
    QFile f(resolved);
    if (!f.exists()) {
        return core::Status::NotFound(path + QStringLiteral(": report file not found"))
            .With({.fault = core::Fault::kFileNotFound, .file = path});
    }
    if (!f.open(QIODevice::ReadOnly)) {
        return core::Status::IoError(path + QStringLiteral(": cannot read the report file: ") +
                                     f.errorString())
            .With({.fault = core::Fault::kReadFailed, .file = path});
    }
    // Tested before readAll(), so an oversized file is never loaded into memory. The limit is
    // 4,194,304 bytes, and a file of exactly that size is still read.
    if (f.size() > kMaxFileSize) {
        return core::Status::Corruption(path + QStringLiteral(": report file too large"))
            .With({.fault = core::Fault::kDamagedFile, .file = path});
    }
    return ParseDefinition(f.readAll(), path);
}

}  // namespace report
