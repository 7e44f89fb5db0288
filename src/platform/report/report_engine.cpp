/*
 * Turns a report definition and its open cursors into pages of positioned draw items. A Run first
 * compiles the report's expressions and chooses the rows, keeping them as record numbers per
 * source, then replays those rows band by band, moving the cursors back to each stored row before
 * drawing from it. The Run is both the binder that resolves names and the context that supplies
 * their values, so an expression sees whatever the cursors, variables and page counters hold at
 * that moment. Prepare must therefore succeed before Execute, and the order of positioning,
 * resetting, updating and drawing decides what gets printed. A report whose items mention the page
 * count is laid out twice, the second time with the count known.
 */
#include "platform/report/report_engine.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "platform/core/trailing_blanks.h"
#include "platform/report/report_output.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/value_ops.h"

namespace report {
namespace {

using core::Result;
using core::Status;
using xbase::Expression;
using xbase::FieldRef;
using xbase::Value;

// Built-in names every report can read.
enum Builtin { kPageNo = 0, kPageCount = 1, kFormatValue = 2, kBuiltinCount };
// Indexed by Builtin: Resolve hands out the position in this array as the field number and
// FieldValue switches on the enum, so both must keep the same order.
const char* const kBuiltinNames[kBuiltinCount] = {"PAGENO", "PAGECOUNT", "_VALUE_"};

// Picks a delimiter the text does not contain: a"b becomes 'a"b'. A text with both kinds of quote
// goes in brackets and loses any "]", which would otherwise end the literal early.
QString QuoteLiteral(const QString& text) {
    if (!text.contains(QLatin1Char('"'))) return QLatin1Char('"') + text + QLatin1Char('"');
    if (!text.contains(QLatin1Char('\''))) return QLatin1Char('\'') + text + QLatin1Char('\'');
    return QLatin1Char('[') + QString(text).remove(QLatin1Char(']')) + QLatin1Char(']');
}

enum class Scope { kReport, kPage, kGroup };
// When a variable or aggregate starts over. `group` is an index into Definition::groups, used only
// with kGroup and -1 otherwise.
struct ResetScope {
    Scope scope = Scope::kReport;
    int group = -1;
};

// A report variable at run time. A reset evaluates `init` if there is one, else restores
// `startValue`; each row then applies `literalUpdate` or `update`, of which PrepareVariables fills
// at most one.
struct Variable {
    QString name;  // upper case
    Value value;
    std::optional<Value> startValue;
    Expression init;
    Expression update;
    std::optional<Value> literalUpdate;
    ResetScope reset;
};

// Running totals for one aggregated field. Every statistic is kept whatever the kind, and Result
// picks the one asked for.
struct Aggregate {
    QString kind;
    Expression expr;
    ResetScope reset;
    double sum = 0, min = 0, max = 0;
    int64_t count = 0;

    void Clear() {
        sum = min = max = 0;
        count = 0;
    }
    // The first value seeds both extremes. Without the test on `count` the zeros left by Clear
    // would take part, and the values 5 and 8 would give a minimum of 0.
    void Add(double v) {
        min = count == 0 ? v : std::min(min, v);
        max = count == 0 ? v : std::max(max, v);
        sum += v;
        ++count;
    }
    // With no values added an average is 0 rather than a division by zero. A kind that matches
    // none of the tests, "sum" included, gives the sum.
    Value Result() const {
        if (kind == QLatin1String("count")) return Value(double(count));
        if (kind == QLatin1String("avg")) return Value(count ? sum / double(count) : 0.0);
        if (kind == QLatin1String("min")) return Value(min);
        if (kind == QLatin1String("max")) return Value(max);
        return Value(sum);
    }
};

// An item with its expressions ready to evaluate. `item` points into the Definition, which must
// outlive the Run, and also serves as the key of m_grown. `aggregate` is an index into m_aggs
// rather than a pointer because that vector grows while bands are compiled; -1 means none.
struct CompiledItem {
    const Item* item = nullptr;
    Expression value;   // fields without aggregate
    Expression format;  // Transform(_VALUE_, picture) when the field has a picture
    int aggregate = -1;
};

struct CompiledBand {
    const Band* band = nullptr;
    Expression printWhen;
    std::vector<CompiledItem> items;
};

// One layout pass. Execute moves the model out and leaves the page number and band serial where
// they ended, so every pass needs a new Run. It keeps references to the input and its definition,
// which must stay alive and unchanged meanwhile.
class Run final : public xbase::Binder, public xbase::EvalContext {
public:
    explicit Run(const LayoutInput& in) : m_in(in), m_def(*in.definition) {}

    Status Prepare();
    Result<PageModel> Execute(int pageCount);

    // Binder
    std::optional<FieldRef> Resolve(QStringView alias, QStringView field) const override;
    // EvalContext
    Value FieldValue(FieldRef ref) override;
    int64_t RecNo(int table) override { return m_in.cursors[table]->RecNo(); }
    bool Deleted(int table) override { return m_in.cursors[table]->Deleted(); }

private:
    Status Compile(const QString& text, const QString& where, Expression* out);
    Result<Value> Eval(const Expression& e, const QString& where);
    Status CompileBand(const Band& band, const QString& where, CompiledBand* out);
    Result<ResetScope> ParseReset(const QString& text, const QString& where) const;
    Status PrepareVariables();
    Status PrepareSources();

    Status GatherRows();
    Status GatherOuterRows(const std::vector<Value>& keys, const std::vector<int64_t>& reached);
    Status PositionChildren(bool underScan, int fixed = -1);
    Status Position(size_t row);
    // The sources on the first row, or, with no row, at end of file with their lookups.
    Status PositionFirst();
    void PushRow();

    Status ResetScopeValues(Scope scope, int group);
    Status UpdateRow();
    Status OpenPage();
    Status ClosePage();
    Status Emit(const CompiledBand& band);
    Status Draw(const CompiledBand& band, double top, bool advance);
    // The band's height with its growing items' texts (which need the rows positioned).
    Result<double> GrownHeight(const CompiledBand& band, std::map<const Item*, double>* heights);
    std::map<const Item*, double> m_grown;  // heights of growing items in the band drawn
    Result<QString> ItemText(const CompiledItem& ci);
    double BodyBottom() const;

    const LayoutInput& m_in;
    const Definition& m_def;
    // Also the table number that stands for the variables in a FieldRef; the next number stands
    // for the built-in names.
    int m_sourceCount = 0;
    // Index of the one scanned source, or -1. It cannot be set together with m_outer.
    int m_scan = -1;
    int m_outer = -1;
    Expression m_outerFilter;
    // Index of each source's parent, less than the source's own index; -1 for the first source,
    // which has none.
    std::vector<int> m_parent;
    // True for the scanned source and for everything related to it directly or through other
    // sources. Those must be positioned again for each scanned record, the rest once per record of
    // the first source.
    std::vector<bool> m_underScan;
    std::vector<Expression> m_relations;
    std::map<int, Expression> m_filters;
    std::vector<Variable> m_vars;
    std::vector<Aggregate> m_aggs;
    std::vector<Expression> m_groupKeys;
    std::vector<CompiledBand> m_groupHeaders, m_groupFooters;
    CompiledBand m_title, m_pageHeader, m_pageFooter, m_detail, m_summary;
    // The chosen rows in print order, each with one record number per source and 0 where the
    // source is at end of file.
    std::vector<std::vector<int64_t>> m_rows;

    PageModel m_model;
    int m_pageNo = 0;
    int m_pageCount = 0;
    // Distance in mm from the top of the page to where the next body band begins.
    double m_y = 0;
    // Counts printed bands over the whole report, so that items with the same number belong to the
    // same band.
    int m_bandSerial = 0;
    // Passes a value from ItemText to the picture expression, which reads it as _VALUE_.
    Value m_formatValue;
};

// Names are bound through Resolve during the call, so m_sourceCount and m_vars must already be
// filled. On failure `out` is left untouched and the error carries the file, the place and the
// expression's text.
Status Run::Compile(const QString& text, const QString& where, Expression* out) {
    auto r = Expression::Compile(text, this);
    if (!r.ok()) {
        return Status::InvalidArgument(m_in.fileName + QStringLiteral(": ") + where +
                                       QStringLiteral(": ") + r.status().message())
            .With({.fault = core::Fault::kBadExpression, .file = m_in.fileName, .other = text});
    }
    *out = std::move(r).value();
    return Status::Ok();
}

// Evaluates against the cursors' present records, so the caller must have positioned them first.
// `where` only serves to locate an error for the reader.
Result<Value> Run::Eval(const Expression& e, const QString& where) {
    auto r = e.Evaluate(*this);
    if (!r.ok()) {
        return Status::InvalidArgument(m_in.fileName + QStringLiteral(": ") + where +
                                       QStringLiteral(" (") + e.text() + QStringLiteral("): ") +
                                       r.status().message())
            .With({.fault = core::Fault::kBadExpression, .file = m_in.fileName, .other = e.text()});
    }
    return r;
}

// Binds a name to a table and field number without regard to case. The numbers are positions in
// the cursors and in m_vars, so neither may be reordered once an expression has been compiled.
std::optional<FieldRef> Run::Resolve(QStringView alias, QStringView field) const {
    auto fieldOf = [&](int table) -> std::optional<FieldRef> {
        Cursor* c = m_in.cursors[table];
        for (int i = 0; i < c->FieldCount(); ++i) {
            if (c->FieldName(i).compare(field, Qt::CaseInsensitive) == 0) return FieldRef{table, i};
        }
        return std::nullopt;
    };
    auto variable = [&]() -> std::optional<FieldRef> {
        for (size_t i = 0; i < m_vars.size(); ++i) {
            if (m_vars[i].name.compare(field, Qt::CaseInsensitive) == 0) {
                // Variables and built-ins take the table numbers just past the sources: with three
                // sources (0 to 2), variables are table 3 and built-ins table 4. FieldValue
                // decodes the same scheme.
                return FieldRef{m_sourceCount, int(i)};
            }
        }
        for (int i = 0; i < kBuiltinCount; ++i) {
            if (field.compare(QLatin1String(kBuiltinNames[i]), Qt::CaseInsensitive) == 0) {
                return FieldRef{m_sourceCount + 1, i};
            }
        }
        return std::nullopt;
    };
    if (!alias.isEmpty()) {
        // These two prefixes reach a variable even when the first source has a field of the same
        // name, which would win if the name stood alone.
        if (alias.compare(QLatin1String("M"), Qt::CaseInsensitive) == 0 ||
            alias.compare(QLatin1String("MEMVAR"), Qt::CaseInsensitive) == 0) {
            return variable();
        }
        for (int t = 0; t < m_sourceCount; ++t) {
            if (m_def.sources[t].alias.compare(alias, Qt::CaseInsensitive) == 0) return fieldOf(t);
        }
        return std::nullopt;
    }
    // A bare name is looked for in the first source, then among variables and built-ins, then in
    // the other sources in their order. The first hit wins, so adding a field to the first source
    // can hide a variable.
    if (auto f = fieldOf(0)) return f;
    if (auto v = variable()) return v;
    for (int t = 1; t < m_sourceCount; ++t) {
        if (auto f = fieldOf(t)) return f;
    }
    return std::nullopt;
}

Value Run::FieldValue(FieldRef ref) {
    if (ref.table < m_sourceCount) return m_in.cursors[ref.table]->FieldGet(ref.field);
    if (ref.table == m_sourceCount) return m_vars[ref.field].value;
    switch (ref.field) {
        case kPageNo: return Value(m_pageNo);
        case kPageCount: return Value(m_pageCount);
        default: return m_formatValue;
    }
}

// An empty text means the whole report. Group names match without regard to case, but the words
// "report", "page" and "group:" must be in lower case.
Result<ResetScope> Run::ParseReset(const QString& text, const QString& where) const {
    if (text.isEmpty() || text == QLatin1String("report")) return ResetScope{};
    if (text == QLatin1String("page")) return ResetScope{Scope::kPage, -1};
    if (text.startsWith(QLatin1String("group:"))) {
        const QString name = text.mid(6);
        for (size_t g = 0; g < m_def.groups.size(); ++g) {
            if (m_def.groups[g].name.compare(name, Qt::CaseInsensitive) == 0) {
                return ResetScope{Scope::kGroup, int(g)};
            }
        }
    }
    return Status::InvalidArgument(m_in.fileName + QStringLiteral(": ") + where +
                                   QStringLiteral(": unknown reset \"%1\"").arg(text))
        .With({.fault = core::Fault::kDamagedFile, .file = m_in.fileName});
}

// Checks the sources and works out how they hang together: each one's parent, the scanned and the
// outer source, and who depends on the scan.
Status Run::PrepareSources() {
    m_sourceCount = int(m_def.sources.size());
    // Cursors are matched to sources by position alone, so the two lists must be equally long
    // before anything indexes one by the other.
    if (int(m_in.cursors.size()) != m_sourceCount) {
        return Status::InvalidArgument(m_in.fileName +
                                       QStringLiteral(": the report is not connected"))
            .With({.fault = core::Fault::kDamagedFile, .file = m_in.fileName});
    }
    m_parent.assign(m_sourceCount, -1);
    m_underScan.assign(m_sourceCount, false);
    m_relations.resize(m_sourceCount);
    for (int i = 1; i < m_sourceCount; ++i) {
        const Source& s = m_def.sources[i];
        // Only earlier sources qualify as a parent. This rules out cycles and lets
        // PositionChildren work in one ascending pass, with each parent placed before its
        // children.
        for (int p = 0; p < i; ++p) {
            if (m_def.sources[p].alias.compare(s.parent, Qt::CaseInsensitive) == 0) m_parent[i] = p;
        }
        if (m_parent[i] < 0) {
            return Status::InvalidArgument(
                       m_in.fileName +
                       QStringLiteral(": source \"%1\": parent \"%2\" is not an earlier source")
                           .arg(s.alias, s.parent))
                .With({.fault = core::Fault::kDamagedFile, .file = m_in.fileName});
        }
        if (s.scan) {
            if (m_scan >= 0) {
                return Status::NotSupported(
                           m_in.fileName + QStringLiteral(": only one scanned source is supported"))
                    .With({.fault = core::Fault::kDamagedFile, .file = m_in.fileName});
            }
            m_scan = i;
        }
        if (s.outer) {
            if (m_outer >= 0 || m_parent[i] != 0) {
                return Status::NotSupported(m_in.fileName +
                                            QStringLiteral(": source \"%1\": one outer source is "
                                                           "supported, related to the first source")
                                                .arg(s.alias))
                    .With({.fault = core::Fault::kDamagedFile, .file = m_in.fileName});
            }
            m_outer = i;
        }
        // The parent's flag is already final because its index is lower, so dependence on the scan
        // passes down any chain of relations.
        m_underScan[i] = s.scan || m_underScan[m_parent[i]];
    }
    // Tested after the loop because either of the two may come first in the list.
    if (m_outer >= 0 && m_scan >= 0) {
        return Status::NotSupported(
                   m_in.fileName +
                   QStringLiteral(": a report with an outer source scans no source"))
            .With({.fault = core::Fault::kDamagedFile, .file = m_in.fileName});
    }
    return Status::Ok();
}

// Collects all names first, then compiles. Entries come from the definition and from the input's
// settings, and a setting overrides the matching definition piece by piece.
Status Run::PrepareVariables() {
    for (const VariableDef& d : m_def.variables) {
        Variable v;
        v.name = d.name.toUpper();
        m_vars.push_back(std::move(v));
    }
    // Settings are compared by exact spelling with the upper-cased variable names, so their keys
    // must be in upper case to meet a definition. One that meets none becomes a variable of its
    // own.
    for (const auto& [name, setting] : m_in.variables) {
        bool known = false;
        for (const Variable& v : m_vars) known = known || v.name == name;
        if (!known) m_vars.push_back(Variable{name, {}, {}, {}, {}, {}, {}});
    }
    // Compile after every name exists, so variables may read one another.
    for (Variable& v : m_vars) {
        const VariableDef* d = nullptr;
        for (const VariableDef& dd : m_def.variables) {
            if (dd.name.toUpper() == v.name) d = &dd;
        }
        const auto setting = m_in.variables.find(v.name);
        const VariableSetting* s = setting == m_in.variables.end() ? nullptr : &setting->second;
        const QString where = QStringLiteral("variable ") + v.name;
        QString init = d ? d->init : QString();
        // An empty initial expression in the setting leaves the definition's in force.
        if (s && !s->init.isEmpty()) init = s->init;
        if (s && s->hasValue) v.startValue = s->value;
        if (!init.isEmpty()) {
            if (Status st = Compile(init, where, &v.init); !st.ok()) return st;
        }
        // An update in the setting replaces the definition's altogether, even when its text turns
        // out not to compile and is kept as a plain value.
        if (s && s->hasUpdate) {
            // A text compiles as an expression; anything else, or a text that is not a valid
            // expression, is the value the variable keeps.
            if (s->update.isString() && !s->updateIsValue) {
                auto r = Expression::Compile(s->update.string(), this);
                if (r.ok()) {
                    v.update = std::move(r).value();
                } else {
                    v.literalUpdate = s->update;
                }
            } else {
                v.literalUpdate = s->update;
            }
        } else if (d && !d->update.isEmpty()) {
            if (Status st = Compile(d->update, where, &v.update); !st.ok()) return st;
        }
        // A variable known only from the settings has no definition, and the empty text makes it
        // reset with the report.
        auto reset = ParseReset(d ? d->reset : QString(), where);
        if (!reset.ok()) return reset.status();
        v.reset = *reset;
    }
    return Status::Ok();
}

// Binds a band's items to expressions and registers its aggregates in m_aggs, where UpdateRow
// feeds them on every row whether or not the band prints.
Status Run::CompileBand(const Band& band, const QString& where, CompiledBand* out) {
    out->band = &band;
    if (!band.printWhen.isEmpty()) {
        if (Status s = Compile(band.printWhen, where, &out->printWhen); !s.ok()) return s;
    }
    for (size_t i = 0; i < band.items.size(); ++i) {
        const Item& item = band.items[i];
        const QString w = where + QStringLiteral(" item %1").arg(i + 1);
        CompiledItem ci;
        ci.item = &item;
        if (item.kind == Item::Kind::kField) {
            if (item.aggregate.isEmpty()) {
                if (Status s = Compile(item.expression, w, &ci.value); !s.ok()) return s;
            } else {
                Aggregate a;
                a.kind = item.aggregate;
                // A "count" needs an expression that compiles too, although UpdateRow counts rows
                // without evaluating it.
                if (Status s = Compile(item.expression, w, &a.expr); !s.ok()) return s;
                auto reset = ParseReset(item.reset, w);
                if (!reset.ok()) return reset.status();
                a.reset = *reset;
                // Taken before the push, so it is the index the new aggregate is about to get.
                ci.aggregate = int(m_aggs.size());
                m_aggs.push_back(std::move(a));
            }
            if (!item.picture.isEmpty()) {
                // The picture 999.99 gives Transform(_VALUE_, "999.99"). Compiling it once here
                // leaves ItemText only the value to supply.
                const QString fmt = QStringLiteral("Transform(_VALUE_, %1)").arg(QuoteLiteral(item.picture));
                if (Status s = Compile(fmt, w, &ci.format); !s.ok()) return s;
            }
        }
        out->items.push_back(std::move(ci));
    }
    return Status::Ok();
}

// The order matters: sources give Resolve its table numbers, variables must have names before
// other expressions can mention them, and the rows come last because choosing them evaluates
// relations and filters.
Status Run::Prepare() {
    if (Status s = PrepareSources(); !s.ok()) return s;
    if (Status s = PrepareVariables(); !s.ok()) return s;
    for (int i = 1; i < m_sourceCount; ++i) {
        const QString where = QStringLiteral("relation of ") + m_def.sources[i].alias;
        if (Status s = Compile(m_def.sources[i].relation, where, &m_relations[i]); !s.ok()) return s;
    }
    if (m_outer >= 0 && !m_def.sources[m_outer].filter.trimmed().isEmpty()) {
        const QString where = QStringLiteral("filter of ") + m_def.sources[m_outer].alias;
        if (Status s = Compile(m_def.sources[m_outer].filter, where, &m_outerFilter); !s.ok()) return s;
    }
    // Filters from the input narrow those of the definition at the same level. The parentheses
    // keep an .OR. inside one of them from binding across the .AND. that joins them.
    std::map<int, QString> filters = m_def.filters;
    for (const auto& [level, text] : m_in.filters) {
        filters[level] = filters[level].isEmpty()
                             ? text
                             : QStringLiteral("(%1) .AND. (%2)").arg(filters[level], text);
    }
    for (const auto& [level, text] : filters) {
        if (text.trimmed().isEmpty()) continue;
        // Only two levels exist at run time: 2 is tested per scanned record, 1 per record of the
        // first source. Without a scan everything folds into level 1, so filters at levels 1, 2
        // and 3 must all hold.
        const int lvl = (level >= 2 && m_scan >= 0) ? 2 : 1;
        Expression e;
        if (Status s = Compile(text, QStringLiteral("filter"), &e); !s.ok()) return s;
        // Joins with what this level already holds by recompiling the combined text. The new text
        // was compiled alone first, so an error in it is reported with just that text.
        if (m_filters.count(lvl)) {
            const QString both = QStringLiteral("(%1) .AND. (%2)").arg(m_filters[lvl].text(), text);
            if (Status s = Compile(both, QStringLiteral("filter"), &e); !s.ok()) return s;
        }
        m_filters[lvl] = e;
    }
    // Keys, headers and footers are stored at the group's own index, the same index that
    // ResetScope and Execute use.
    for (size_t g = 0; g < m_def.groups.size(); ++g) {
        const Group& grp = m_def.groups[g];
        const QString where = QStringLiteral("group ") + grp.name;
        Expression key;
        if (Status s = Compile(grp.expression, where, &key); !s.ok()) return s;
        m_groupKeys.push_back(key);
        m_groupHeaders.emplace_back();
        m_groupFooters.emplace_back();
        if (Status s = CompileBand(grp.header, where + QStringLiteral(" header"), &m_groupHeaders.back()); !s.ok()) return s;
        if (Status s = CompileBand(grp.footer, where + QStringLiteral(" footer"), &m_groupFooters.back()); !s.ok()) return s;
    }
    const std::pair<const Band*, CompiledBand*> bands[] = {
        {&m_def.titleBand, &m_title}, {&m_def.pageHeader, &m_pageHeader},
        {&m_def.pageFooter, &m_pageFooter}, {&m_def.detail, &m_detail},
        {&m_def.summary, &m_summary}};
    const char* const names[] = {"title band", "page header", "page footer", "detail", "summary"};
    for (size_t i = 0; i < std::size(bands); ++i) {
        if (Status s = CompileBand(*bands[i].first, QLatin1String(names[i]), bands[i].second); !s.ok()) return s;
    }
    // Filters may read variables: they hold their starting values while the rows are chosen.
    for (Variable& v : m_vars) v.value = v.startValue.value_or(Value());
    // Only report-scope initial expressions run here. Variables that reset by page or group hold
    // their starting value, or an empty one, while filters are evaluated.
    if (Status s = ResetScopeValues(Scope::kReport, -1); !s.ok()) return s;
    return GatherRows();
}

// Seeks each looked-up source by its relation, either those under the scan or those outside it.
// The scanned source is skipped because GatherRows walks it, and `fixed` because its caller has
// placed it by hand. Finding no match is not an error: the row simply records end of file.
Status Run::PositionChildren(bool underScan, int fixed) {
    for (int i = 1; i < m_sourceCount; ++i) {
        if (m_underScan[i] != underScan || i == m_scan || i == fixed) continue;
        auto key = Eval(m_relations[i], QStringLiteral("relation"));
        if (!key.ok()) return key.status();
        auto found = m_in.cursors[i]->Seek(*key);
        if (!found.ok()) return found.status();
    }
    return Status::Ok();
}

// Saves where every source stands. With the first source on record 12 and a lookup that found
// nothing, the row is {12, 0}, and Position later passes that 0 to GoTo.
void Run::PushRow() {
    std::vector<int64_t> row(m_sourceCount);
    for (int i = 0; i < m_sourceCount; ++i) {
        Cursor* c = m_in.cursors[i];
        row[i] = c->Eof() ? 0 : c->RecNo();
    }
    m_rows.push_back(std::move(row));
}

// Walks the first source once in its order, so rows come out in that order. Lookups are positioned
// before the level 1 filter is tested, since the filter may read them.
Status Run::GatherRows() {
    auto passes = [&](int level) -> Result<bool> {
        auto it = m_filters.find(level);
        // A level without a filter lets everything through.
        if (it == m_filters.end()) return true;
        auto v = Eval(it->second, QStringLiteral("filter"));
        if (!v.ok()) return v.status();
        return v->logic();
    };
    Cursor* primary = m_in.cursors[0];
    // With an outer source: each row's key for it, and the records the rows looked up.
    std::vector<Value> outerKeys;
    std::vector<int64_t> reached;
    for (Status s = primary->GoTop(); ; s = primary->Skip()) {
        if (!s.ok()) return s;
        if (primary->Eof()) break;
        if (Status p = PositionChildren(false); !p.ok()) return p;
        auto ok1 = passes(1);
        if (!ok1.ok()) return ok1.status();
        if (!*ok1) continue;
        if (m_outer >= 0) {
            auto key = Eval(m_relations[m_outer], QStringLiteral("relation"));
            if (!key.ok()) return key.status();
            // Stays parallel to m_rows: an outer source excludes a scan, so exactly one row is
            // pushed for each key. GatherOuterRows relies on this.
            outerKeys.push_back(*key);
            Cursor* outer = m_in.cursors[m_outer];
            // Reached only by rows that passed the filter, so a record looked up solely by
            // rejected rows still counts as unreached and may print on its own.
            if (!outer->Eof()) reached.push_back(outer->RecNo());
        }
        if (m_scan < 0) {
            PushRow();
            continue;
        }
        Cursor* scan = m_in.cursors[m_scan];
        auto key = Eval(m_relations[m_scan], QStringLiteral("relation"));
        if (!key.ok()) return key.status();
        auto found = scan->Seek(*key);
        if (!found.ok()) return found.status();
        // Visits neighbouring records from the first match until the key stops matching. A parent
        // record with no match adds no row at all.
        while (*found && !scan->Eof()) {
            auto match = scan->KeyMatches(*key);
            if (!match.ok()) return match.status();
            if (!*match) break;
            // Lookups that hang from the scanned source depend on the record just reached, so they
            // move with each match and before the level 2 filter.
            if (Status p = PositionChildren(true); !p.ok()) return p;
            auto ok2 = passes(2);
            if (!ok2.ok()) return ok2.status();
            if (*ok2) PushRow();
            if (Status sk = scan->Skip(); !sk.ok()) return sk;
        }
    }
    if (m_outer >= 0) return GatherOuterRows(outerKeys, reached);
    return Status::Ok();
}

namespace {

// Orders two keys as an index does; keys of different types keep their places.
bool KeyLess(const Value& a, const Value& b) {
    Value out;
    QString error;
    // A comparison that cannot be made gives false both ways round, which the sort and the merge
    // treat as equal keys.
    return xbase::ApplyBinary(xbase::BinaryOp::kLess, a, b, out, error) && out.logic();
}

}  // namespace

// The outer source's records that no row reached and that pass its filter become rows of
// their own (the first source at end of file, the other lookups positioned from it), each
// placed before the first row whose key is greater than its own.
Status Run::GatherOuterRows(const std::vector<Value>& keys, const std::vector<int64_t>& reached) {
    std::vector<int64_t> seen = reached;
    // Sorted for the binary search below. Several rows may have looked up the same record, and the
    // repeats do no harm.
    std::sort(seen.begin(), seen.end());
    Cursor* outer = m_in.cursors[m_outer];
    std::vector<std::pair<Value, int64_t>> extra;
    for (Status s = outer->GoTop(); ; s = outer->Skip()) {
        if (!s.ok()) return s;
        if (outer->Eof()) break;
        if (std::binary_search(seen.begin(), seen.end(), outer->RecNo())) continue;
        if (!m_outerFilter.isEmpty()) {
            auto pass = Eval(m_outerFilter, QStringLiteral("filter"));
            if (!pass.ok()) return pass.status();
            if (!pass->logic()) continue;
        }
        auto key = outer->Key();
        if (!key.ok()) return key.status().WithContext(m_in.fileName);
        extra.emplace_back(*key, outer->RecNo());
    }
    // Must come before m_rows is moved out, so that the gathered rows stay as they are.
    if (extra.empty()) return Status::Ok();
    // Stable, so records with equal keys keep the order in which the outer source was read.
    std::stable_sort(extra.begin(), extra.end(),
                     [](const auto& a, const auto& b) { return KeyLess(a.first, b.first); });
    std::vector<std::vector<int64_t>> rows = std::move(m_rows);
    m_rows.clear();
    m_rows.reserve(rows.size() + extra.size());
    size_t next = 0;
    // Merges the extra rows in. With row keys 10, 20, 20 and extra keys 5, 10, 15, 30, the order
    // is extra 5, row 10, extra 10, extra 15, both rows 20, extra 30: an extra follows the rows
    // with an equal key. A null key takes all that remain.
    auto pushExtraBefore = [&](const Value* key) -> Status {
        for (; next < extra.size() && (!key || KeyLess(extra[next].first, *key)); ++next) {
            if (Status s = m_in.cursors[0]->GoTo(0); !s.ok()) return s;
            if (Status s = outer->GoTo(extra[next].second); !s.ok()) return s;
            // The outer source is held back from the seek because its relation, read from a first
            // source at end of file, would move it off the record just chosen.
            if (Status s = PositionChildren(false, m_outer); !s.ok()) return s;
            PushRow();
        }
        return Status::Ok();
    };
    for (size_t r = 0; r < rows.size(); ++r) {
        if (Status s = pushExtraBefore(&keys[r]); !s.ok()) return s;
        m_rows.push_back(std::move(rows[r]));
    }
    return pushExtraBefore(nullptr);
}

Status Run::PositionFirst() {
    if (!m_rows.empty()) return Position(0);
    for (int i = 0; i < m_sourceCount; ++i) {
        if (Status s = m_in.cursors[i]->GoTo(0); !s.ok()) return s;
    }
    // Skips the scanned source and whatever depends on it, so those stay at end of file.
    return PositionChildren(false);
}

// Returns to the stored record numbers without seeking, which is why headers, footers and details
// can jump between rows cheaply in code. `row` must be below m_rows.size().
Status Run::Position(size_t row) {
    for (int i = 0; i < m_sourceCount; ++i) {
        if (Status s = m_in.cursors[i]->GoTo(m_rows[row][i]); !s.ok()) return s;
    }
    return Status::Ok();
}

// Starts over everything that belongs to the scope. Variables go in order, so an initial
// expression sees the new values of those before it; one with neither an initial expression nor a
// starting value keeps what it has.
Status Run::ResetScopeValues(Scope scope, int group) {
    for (Variable& v : m_vars) {
        if (v.reset.scope != scope || (scope == Scope::kGroup && v.reset.group != group)) continue;
        if (!v.init.isEmpty()) {
            auto r = Eval(v.init, QStringLiteral("variable ") + v.name);
            if (!r.ok()) return r.status();
            v.value = *r;
        } else if (v.startValue) {
            v.value = *v.startValue;
        }
    }
    for (Aggregate& a : m_aggs) {
        if (a.reset.scope == scope && (scope != Scope::kGroup || a.reset.group == group)) a.Clear();
    }
    return Status::Ok();
}

// Applies one row to the variables and then to the aggregates, so a total's expression sees the
// variables as this row left them. Variables update in order, and a later one reads the earlier
// ones' new values.
Status Run::UpdateRow() {
    for (Variable& v : m_vars) {
        if (v.literalUpdate) {
            v.value = *v.literalUpdate;
        } else if (!v.update.isEmpty()) {
            auto r = Eval(v.update, QStringLiteral("variable ") + v.name);
            if (!r.ok()) return r.status();
            v.value = *r;
        }
    }
    for (Aggregate& a : m_aggs) {
        if (a.kind == QLatin1String("count")) {
            // Only the call counts here; the value added is not used by a count.
            a.Add(0);
            continue;
        }
        auto r = Eval(a.expr, QStringLiteral("total"));
        if (!r.ok()) return r.status();
        a.Add(r->number());
    }
    return Status::Ok();
}

// The lowest point a body band may reach, and also the top of the page footer. A 279.4 mm page
// with a bottom margin of 10 and a footer of 12 gives 257.4. The footer's room is set aside even
// when its condition keeps it from printing.
double Run::BodyBottom() const {
    const double pageHeight = m_model.pageSize.height();
    return pageHeight - m_def.margins.bottom() - m_def.pageFooter.height;
}

Status Run::OpenPage() {
    // Comes first because Draw appends to the last page.
    m_model.pages.emplace_back();
    ++m_pageNo;
    m_y = m_def.margins.top();
    // Before the header is drawn, so the header already reads the page's fresh values.
    if (Status s = ResetScopeValues(Scope::kPage, -1); !s.ok()) return s;
    if (m_pageNo == 1) {
        if (Status s = Draw(m_title, m_y, true); !s.ok()) return s;
    }
    // On the first page m_y already stands below the title, if that printed, so the header follows
    // it.
    return Draw(m_pageHeader, m_y, true);
}

Status Run::ClosePage() {
    // The footer has a fixed place and does not move m_y.
    return Draw(m_pageFooter, BodyBottom(), false);
}

// Finds how tall the band must be for its growing texts and notes each such item's height. In a 5
// mm band, an item at y 1 whose text needs 12 mm becomes 12.5 mm high and the band 13.5 mm.
Result<double> Run::GrownHeight(const CompiledBand& band,
                                std::map<const Item*, double>* heights) {
    heights->clear();
    double height = band.band->height;
    for (const CompiledItem& ci : band.items) {
        const Item& item = *ci.item;
        if (!item.grow || item.kind == Item::Kind::kLine || item.kind == Item::Kind::kBox) continue;
        auto text = ItemText(ci);
        if (!text.ok()) return text.status();
        const auto f = m_def.fonts.find(item.font.isEmpty() ? QStringLiteral("normal") : item.font);
        const double need =
            WrappedTextHeight(f != m_def.fonts.end() ? f->second : FontSpec(), item.rect.width(), *text);
        // Adds half a millimetre to the text's need, and never makes the item shorter than
        // designed.
        const double h = std::max(item.rect.height(), need + 0.5);
        (*heights)[&item] = h;
        height = std::max(height, item.rect.y() + h);
    }
    return height;
}

// Places a body band, turning the page first if it does not fit. Growth is measured beforehand
// because it decides whether the band fits.
Status Run::Emit(const CompiledBand& band) {
    if (band.band->isEmpty()) return Status::Ok();
    std::map<const Item*, double> heights;
    auto grown = GrownHeight(band, &heights);
    if (!grown.ok()) return grown.status();
    // The small tolerance lets a band that ends exactly at the bottom stay despite rounding in the
    // summed heights. At the top margin nothing has been placed, so turning would only leave an
    // empty page; a band too tall for the body is drawn there anyway.
    if (m_y + *grown > BodyBottom() + 1e-9 && m_y > m_def.margins.top() + 1e-9) {
        if (Status s = ClosePage(); !s.ok()) return s;
        if (Status s = OpenPage(); !s.ok()) return s;
    }
    // Set only after the page turn: ClosePage and OpenPage also go through Draw, which would take
    // these heights for the footer's and header's own.
    m_grown = std::move(heights);
    return Draw(band, m_y, true);
}

Result<QString> Run::ItemText(const CompiledItem& ci) {
    const Item& item = *ci.item;
    if (item.kind == Item::Kind::kText) return item.text;
    Value v;
    // Shows the aggregate as it stands now, so the same item prints differently before and after
    // UpdateRow.
    if (ci.aggregate >= 0) {
        v = m_aggs[ci.aggregate].Result();
    } else {
        auto r = Eval(ci.value, QStringLiteral("field"));
        if (!r.ok()) return r.status();
        v = *r;
    }
    if (ci.format.isEmpty()) return DefaultText(v);
    // Must be set right before the evaluation, since the format expression reads it through
    // FieldValue.
    m_formatValue = v;
    auto r = Eval(ci.format, QStringLiteral("picture"));
    if (!r.ok()) return r.status();
    return r->string();
}

// Draws `band` with its top at `top` when its condition holds; with `advance` the body's
// position moves past it.
Status Run::Draw(const CompiledBand& band, double top, bool advance) {
    const Band& b = *band.band;
    if (b.isEmpty()) return Status::Ok();
    // A band whose condition fails takes no room and no serial number, so the next band moves up
    // into its place.
    if (!band.printWhen.isEmpty()) {
        auto r = Eval(band.printWhen, QStringLiteral("print condition"));
        if (!r.ok()) return r.status();
        if (!r->logic()) return Status::Ok();
    }
    const int serial = ++m_bandSerial;
    Page& page = m_model.pages.back();
    const double x0 = m_def.margins.left();
    for (const CompiledItem& ci : band.items) {
        const Item& item = *ci.item;
        DrawItem d;
        // From band to page coordinates: an item at (20, 2) in a band drawn at 50 with a left
        // margin of 10 lands at (30, 52).
        d.rect = item.rect.translated(x0, top);
        if (auto g = m_grown.find(&item); g != m_grown.end()) d.rect.setHeight(g->second);
        d.band = serial;
        d.lineWidth = item.lineWidth;
        switch (item.kind) {
            case Item::Kind::kLine: d.kind = DrawItem::Kind::kLine; break;
            case Item::Kind::kBox: d.kind = DrawItem::Kind::kBox; break;
            default: {
                auto text = ItemText(ci);
                if (!text.ok()) return text.status();
                d.kind = DrawItem::Kind::kText;
                d.text = *text;
                const auto f = m_def.fonts.find(item.font.isEmpty() ? QStringLiteral("normal") : item.font);
                d.font = f != m_def.fonts.end() ? f->second : FontSpec();
                d.align = item.align;
                d.wrap = item.wrap;
            }
        }
        page.items.push_back(std::move(d));
    }
    double height = b.height;
    // The body moves past the lowest grown item, the same height Emit tested against the page.
    for (const auto& [item, h] : m_grown) height = std::max(height, item->rect.y() + h);
    m_grown.clear();
    if (advance) m_y += height;
    return Status::Ok();
}

// Replays the chosen rows: footers of the groups that ended, headers of those that begin, then the
// detail. `pageCount` is only what PAGECOUNT prints.
Result<PageModel> Run::Execute(int pageCount) {
    m_pageCount = pageCount;
    QPageSize size(m_in.paper);
    QSizeF mm = size.size(QPageSize::Millimeter);
    if (m_in.landscape) mm.transpose();
    m_model.pageSize = mm;
    m_model.landscape = m_in.landscape;
    // Starts the variables afresh, as Prepare did for the filters.
    for (Variable& v : m_vars) v.value = v.startValue.value_or(Value());
    if (Status s = ResetScopeValues(Scope::kReport, -1); !s.ok()) return s;
    // The first page's title and header read the first row, as every later header reads the
    // row its page begins with, not wherever choosing the rows left the sources. A report
    // without rows reads its first source at end of file and the lookups it leads to.
    if (Status s = PositionFirst(); !s.ok()) return s;
    if (Status s = OpenPage(); !s.ok()) return s;
    std::vector<Value> previous;
    for (size_t row = 0; row < m_rows.size(); ++row) {
        if (Status s = Position(row); !s.ok()) return s;
        std::vector<Value> keys;
        for (const Expression& k : m_groupKeys) {
            auto r = Eval(k, QStringLiteral("group"));
            if (!r.ok()) return r.status();
            keys.push_back(*r);
        }
        // The outermost group whose key changed, where keys.size() means none. With groups region
        // and city, a new city alone gives 1 and touches only city; a new region gives 0 and
        // restarts both, even if the city's key is the same.
        size_t changed = keys.size();
        if (row == 0) {
            changed = 0;
        } else {
            for (size_t g = 0; g < keys.size(); ++g) {
                if (!(keys[g] == previous[g])) {
                    changed = g;
                    break;
                }
            }
            if (changed < keys.size()) {
                // Footers describe the group that just ended, so they read its last row. Their
                // totals are intact because groups are reset only further down.
                if (Status s = Position(row - 1); !s.ok()) return s;
                // Innermost first: with three groups and `changed` at 1, this prints footer 2,
                // then footer 1.
                for (size_t g = keys.size(); g-- > changed;) {
                    if (Status s = Emit(m_groupFooters[g]); !s.ok()) return s;
                }
                if (Status s = Position(row); !s.ok()) return s;
            }
        }
        for (size_t g = changed; g < keys.size(); ++g) {
            // Reset before the header, and the header before UpdateRow, so group totals shown in a
            // header do not yet include the row that opens it.
            if (Status s = ResetScopeValues(Scope::kGroup, int(g)); !s.ok()) return s;
            if (Status s = Emit(m_groupHeaders[g]); !s.ok()) return s;
        }
        // Before the detail band, so a sum there includes its own row: amounts 10 and 5 print as
        // 10 and 15.
        if (Status s = UpdateRow(); !s.ok()) return s;
        if (Status s = Emit(m_detail); !s.ok()) return s;
        previous = std::move(keys);
    }
    // Without rows no group was opened, so no group footer prints, but the title, page header,
    // summary and page footer are still handled.
    if (!m_rows.empty()) {
        if (Status s = Position(m_rows.size() - 1); !s.ok()) return s;
        for (size_t g = m_groupKeys.size(); g-- > 0;) {
            if (Status s = Emit(m_groupFooters[g]); !s.ok()) return s;
        }
    }
    if (Status s = Emit(m_summary); !s.ok()) return s;
    if (Status s = ClosePage(); !s.ok()) return s;
    return std::move(m_model);
}

// Looks for the name as plain text in the items' expressions, without parsing them. A longer name
// that contains it also matches and merely causes a second pass.
bool UsesPageCount(const Definition& def) {
    auto in = [](const Band& b) {
        for (const Item& i : b.items) {
            if (i.expression.contains(QLatin1String("pagecount"), Qt::CaseInsensitive)) return true;
        }
        return false;
    };
    if (in(def.titleBand) || in(def.pageHeader) || in(def.pageFooter) || in(def.detail) ||
        in(def.summary)) {
        return true;
    }
    for (const Group& g : def.groups) {
        if (in(g.header) || in(g.footer)) return true;
    }
    return false;
}

}  // namespace

QString DefaultText(const Value& v) {
    switch (v.type()) {
        case Value::Type::kNumber: {
            const double n = v.number();
            // Whole numbers print without decimals. The finiteness and size tests come with it
            // because the conversion to qint64 needs a value that fits.
            if (std::isfinite(n) && n == std::floor(n) && std::fabs(n) < 1e15) {
                return QString::number(qint64(n));
            }
            // Six decimals, then trailing zeros and a bare point are dropped: 2.5 goes from
            // 2.500000 to 2.5, and 0.0000001 from 0.000000 to 0. The point stops the trimming, so
            // zeros of the whole part survive.
            QString s = QString::number(n, 'f', 6);
            while (s.endsWith(QLatin1Char('0'))) s.chop(1);
            if (s.endsWith(QLatin1Char('.'))) s.chop(1);
            return s;
        }
        case Value::Type::kString:
            return core::WithoutTrailingBlanks(v.string());
        case Value::Type::kDate:
            // An empty or invalid date prints as nothing.
            return v.date().isValid() ? v.date().toString(QStringLiteral("dd/MM/yyyy")) : QString();
        case Value::Type::kLogic: return v.logic() ? QStringLiteral(".T.") : QStringLiteral(".F.");
        case Value::Type::kNil: break;
    }
    return {};
}

// The number of pages is known only once everything is laid out, so the first pass runs with
// PAGECOUNT at 0. If no item mentions it, or the pass failed, that result is final; otherwise a
// new Run prepares and lays out again with the count found.
Result<PageModel> LayoutReport(const LayoutInput& input) {
    Run first(input);
    if (Status s = first.Prepare(); !s.ok()) return s;
    auto model = first.Execute(0);
    if (!model.ok() || !UsesPageCount(*input.definition)) return model;
    const int pages = int(model->pages.size());
    Run second(input);
    if (Status s = second.Prepare(); !s.ok()) return s;
    return second.Execute(pages);
}

}  // namespace report
