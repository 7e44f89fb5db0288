// Takes numbers from a counter of the general-data table, as one copy of the program would:
//   take_counter_number DATA_FOLDER COUNTER_FIELD COUNT
// Prints each number on its own line; exits 1 when a number could not be taken.

#include <cstdio>

#include <QCoreApplication>
#include <QDir>

#include "data/counters.h"
#include "data/program_error.h"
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
    GDBGENERAL = OpenSharedTable(TableFile(ProgramTable::kTalvenoraSA));
    if (!GDBGENERAL) return 1;
    try {
        for (int i = 0; i < std::atoi(argv[3]); ++i) {
            std::printf("%lld\n", static_cast<long long>(TakeCounterNumber(rule->counter)));
        }
    } catch (const ProgramError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    (void)GDBGENERAL->Close();
    return 0;
}
