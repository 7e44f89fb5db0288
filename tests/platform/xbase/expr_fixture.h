#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "platform/xbase/expression.h"

// Tables in memory for expression tests: each bound table has an alias, field names and the
// values of its current record; it binds names the way the table engine does (without
// regard to case, empty alias = first table).
namespace expr_test {

struct FakeTable {
    QString alias;
    QStringList fields;
    std::vector<xbase::Value> values;
    int64_t recNo = 1;
    bool deleted = false;
};

class FakeTables : public xbase::Binder, public xbase::EvalContext {
public:
    std::vector<FakeTable> tables;

    std::optional<xbase::FieldRef> Resolve(QStringView alias, QStringView field) const override;
    xbase::Value FieldValue(xbase::FieldRef ref) override;
    int64_t RecNo(int table) override { return tables.at(size_t(table)).recNo; }
    bool Deleted(int table) override { return tables.at(size_t(table)).deleted; }
};

// A table "LINES" with NUMERO, COMIDA, ORDEN, CANTIDAD, UNIDAD, ALTA, ACTIVO, NOMBRE.
FakeTables LinesTable();

// Compiles against `tables` and evaluates; fails the test on a compile or evaluation error.
xbase::Value Eval(const QString& text, FakeTables& tables);
xbase::Value Eval(const QString& text);

// The error of compiling, else of evaluating; OK when both succeed.
core::Status ErrorOf(const QString& text, FakeTables& tables);
core::Status ErrorOf(const QString& text);

// An expression and the value it must give over LinesTable().
struct Case {
    const char16_t* text;
    xbase::Value expected;
};

// Evaluates every case over a fresh LinesTable(); a mismatch names the expression.
void ExpectCases(const std::vector<Case>& cases);

// Readable form of a value for failure messages: N:1.5, C:"ab", D:20240101, L:.T., U:NIL.
std::string Show(const xbase::Value& v);

}  // namespace expr_test
