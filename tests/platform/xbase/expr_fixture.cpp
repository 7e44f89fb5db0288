/*
 * Supplies the in-memory tables and the helpers that the expression tests share. Eval and ErrorOf
 * both compile against a FakeTables and then evaluate over the same object, so the indexes that
 * Resolve hands out at compile time are the ones FieldValue receives later. Tables and fields must
 * therefore keep their order between the two steps, though their values may change.
 */
#include "expr_fixture.h"

#include <gtest/gtest.h>

namespace expr_test {

// An empty alias matches the first table only; a field missing there is not looked for in the
// others. The first match wins, and no match leaves the compiler to report the unknown name.
std::optional<xbase::FieldRef> FakeTables::Resolve(QStringView alias, QStringView field) const {
    for (size_t t = 0; t < tables.size(); ++t) {
        const bool tableMatches =
            alias.isEmpty() ? t == 0 : tables[t].alias.compare(alias, Qt::CaseInsensitive) == 0;
        if (!tableMatches) continue;
        for (int f = 0; f < tables[t].fields.size(); ++f) {
            if (tables[t].fields[f].compare(field, Qt::CaseInsensitive) == 0) {
                return xbase::FieldRef{int(t), f};
            }
        }
    }
    return std::nullopt;
}

// The values run parallel to the field names. With at(), a table given fewer values than fields
// throws instead of reading past the end.
xbase::Value FakeTables::FieldValue(xbase::FieldRef ref) {
    return tables.at(size_t(ref.table)).values.at(size_t(ref.field));
}

FakeTables LinesTable() {
    FakeTables t;
    FakeTable lines;
    lines.alias = QStringLiteral("LINES");
    lines.fields = QStringList{QStringLiteral("NUMERO"), QStringLiteral("COMIDA"),
                               QStringLiteral("ORDEN"),  QStringLiteral("CANTIDAD"),
                               QStringLiteral("UNIDAD"), QStringLiteral("ALTA"),
                               QStringLiteral("ACTIVO"), QStringLiteral("NOMBRE")};
    // Same order as the names above. Tests depend on these exact values: UNIDAD is padded to 12
    // characters like a fixed-width field, and Len(UNIDAD) expects that 12.
    lines.values = {xbase::Value(38), xbase::Value(3), xbase::Value(2), xbase::Value(0.013),
                    xbase::Value(u"porción     "), xbase::Value(QDate(2024, 1, 2)),
                    xbase::Value(true), xbase::Value(u"Piña colada")};
    lines.recNo = 702;
    t.tables.push_back(lines);
    return t;
}

// The checks here do not stop the calling test; after a failure it goes on with a default Value.
xbase::Value Eval(const QString& text, FakeTables& tables) {
    auto e = xbase::Expression::Compile(text, &tables);
    EXPECT_TRUE(e.ok()) << text.toStdString() << ": " << e.status().message().toStdString();
    if (!e.ok()) return {};
    auto v = e->Evaluate(tables);
    EXPECT_TRUE(v.ok()) << text.toStdString() << ": " << v.status().message().toStdString();
    return v.ok() ? *v : xbase::Value();
}

xbase::Value Eval(const QString& text) {
    FakeTables none;
    return Eval(text, none);
}

// A compile error hides any evaluation error, because evaluation is then not reached.
core::Status ErrorOf(const QString& text, FakeTables& tables) {
    auto e = xbase::Expression::Compile(text, &tables);
    if (!e.ok()) return e.status();
    auto v = e->Evaluate(tables);
    return v.ok() ? core::Status::Ok() : v.status();
}

core::Status ErrorOf(const QString& text) {
    FakeTables none;
    return ErrorOf(text, none);
}

std::string Show(const xbase::Value& v) {
    switch (v.type()) {
        case xbase::Value::Type::kNil: return "U:NIL";
        // Seventeen significant digits tell any two doubles apart, so a mismatch in the last bit
        // is visible in the message.
        case xbase::Value::Type::kNumber: return "N:" + QString::number(v.number(), 'g', 17).toStdString();
        case xbase::Value::Type::kString: return "C:\"" + v.string().toStdString() + "\"";
        case xbase::Value::Type::kDate:
            return "D:" + (v.date().isValid() ? v.date().toString(QStringLiteral("yyyyMMdd")).toStdString()
                                              : std::string("empty"));
        case xbase::Value::Type::kLogic: return v.logic() ? "L:.T." : "L:.F.";
    }
    // Reached only for a type the switch does not list. Leaving out a default case lets compilers
    // warn when a new type is added.
    return "?";
}

// A mismatch is not fatal, so the remaining cases still run and one run shows all the failures.
void ExpectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        auto tables = LinesTable();
        const QString text = QString::fromUtf16(c.text);
        const xbase::Value got = Eval(text, tables);
        EXPECT_EQ(got, c.expected) << text.toStdString() << " gave " << Show(got)
                                   << ", expected " << Show(c.expected);
    }
}

}  // namespace expr_test
