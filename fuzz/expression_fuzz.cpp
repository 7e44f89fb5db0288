// The expression language: the input, read as Windows-1252 text, is compiled over a record of
// four fields (with the program's own quantity functions registered) and evaluated; its text
// is also used as a picture. Any status will do; a crash, a hang or a sanitizer report is a
// fault.
#include "data/quantities_registration.h"
#include "fuzz_support.h"
#include "platform/core/codepage.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/picture.h"

using xbase::Value;

namespace {

const QString kFields[] = {QStringLiteral("NOMBRE"), QStringLiteral("CANTIDAD"),
                           QStringLiteral("FECHA"), QStringLiteral("ACTIVO")};

class Fields final : public xbase::Binder {
public:
    std::optional<xbase::FieldRef> Resolve(QStringView, QStringView field) const override {
        for (int i = 0; i < 4; ++i) {
            if (field.compare(kFields[i], Qt::CaseInsensitive) == 0) return xbase::FieldRef{0, i};
        }
        return std::nullopt;
    }
};

class Record final : public xbase::EvalContext {
public:
    Value FieldValue(xbase::FieldRef ref) override {
        switch (ref.field) {
            case 0: return QStringLiteral("Piña colada    ");
            case 1: return 2.75;
            case 2: return QDate(2026, 12, 14);
            default: return true;
        }
    }
    int64_t RecNo(int) override { return 7; }
    bool Deleted(int) override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterQuantityFunctions();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const QString text = core::FromCp1252(fuzz::Bytes(data, size));
    const Fields binder;
    auto compiled = xbase::Expression::Compile(text, &binder);
    if (compiled.ok()) {
        Record record;
        (void)compiled->Evaluate(record);
    }
    for (const Value& v : {Value(1234.5678), Value(QStringLiteral("texto")),
                           Value(QDate(2026, 1, 2)), Value(false)}) {
        (void)xbase::Transform(v, text.left(64));
    }
    return 0;
}
