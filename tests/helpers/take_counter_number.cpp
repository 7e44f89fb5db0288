// Takes numbers from a counter of the general-data table, as one copy of the program would:
//   take_counter_number DATA_FOLDER COUNTER_FIELD COUNT
// Prints each number on its own line; exits 1 when a number could not be taken.

#include <cstdio>

#include <QCoreApplication>
#include <QDir>

#include "data/counters.h"
#include "data/schema.h"
#include "data/shared_servers.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4 || !QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "usage: take_counter_number DATA_FOLDER COUNTER_FIELD COUNT\n");
        return 2;
    }
    const QString field = QString::fromLatin1(argv[2]);
    const CounterRule* rule = nullptr;
    for (const CounterRule& r : CounterRules()) {
        if (r.field.compare(field, Qt::CaseInsensitive) == 0) rule = &r;
    }
    if (rule == nullptr) return 2;
    auto opened = OpenSharedTable(TableFile(ProgramTable::kTalvenoraSA));
    if (!opened.ok()) return 1;
    GDBGENERAL = std::move(opened).value();
    for (int i = 0; i < std::atoi(argv[3]); ++i) {
        const core::Result<qint64> number = TakeCounterNumber(rule->counter);
        if (!number.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(number.status().message()));
            return 1;
        }
        std::printf("%lld\n", static_cast<long long>(number.value()));
    }
    (void)GDBGENERAL->Close();
    return 0;
}
