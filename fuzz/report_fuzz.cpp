// Report files: the input is a report definition; when it reads, it is laid out over small
// in-memory tables (one per source) and exported as text. Any status will do; a crash, a
// hang or a sanitizer report is a fault.
#include <memory>

#include "fuzz_support.h"
#include "platform/report/memory_cursor.h"
#include "platform/report/report_definition.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_output.h"

using xbase::Value;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return 0;
    auto def = report::ParseDefinition(fuzz::Bytes(data, size), QStringLiteral("Fuzz.rpt"));
    if (!def.ok() || def->sources.size() > 8) return 0;
    std::vector<std::unique_ptr<MemoryCursor>> owned;
    report::LayoutInput input;
    input.definition = &*def;
    input.fileName = QStringLiteral("Fuzz.rpt");
    for (size_t i = 0; i < def->sources.size(); ++i) {
        std::vector<std::vector<Value>> rows;
        for (int r = 0; r < 12; ++r) {
            rows.push_back({Value(QString(QChar(u'A' + r % 3))),
                            Value(QStringLiteral(u"Ingrediente número %1").arg(r + 1)),
                            Value(1.5 * (r + 1)), Value(QDate(2026, 12, 1 + r))});
        }
        owned.push_back(std::make_unique<MemoryCursor>(
            QStringList{QStringLiteral("GRUPO"), QStringLiteral("NOMBRE"), QStringLiteral("CANT"),
                        QStringLiteral("FECHA")},
            std::move(rows), 0));
        input.cursors.push_back(owned.back().get());
    }
    input.variables[QStringLiteral("USUARIO")].hasValue = true;
    input.variables[QStringLiteral("USUARIO")].value = QStringLiteral("Cocina");
    auto model = report::LayoutReport(input);
    if (model.ok() && model->pages.size() < 200) (void)report::ExportText(*model, *def);
    return 0;
}
