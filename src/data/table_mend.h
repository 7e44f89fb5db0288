#pragma once

#include <QString>
#include <QStringList>

#include "data/table_layout.h"
#include "platform/core/status.h"

namespace xbase {
class DbServer;
}

// A table's files as a writer killed or failed part way can leave them, mended by whoever
// holds the table alone: the start, for every table of the program, and the purchase lists,
// before each rebuild (another running copy may have been killed in the middle of one).
//   - Temporaries: the packed copy "<table>.pack" and the new files "<file>.new" that a pack
//     or a create writes before renaming them into place. Nobody else holds the table, so
//     no writer of them is alive: they are removed.
//   - A record left partly written at the end of the table file: cut off.
//   - A bag that cannot be opened (damaged pages, a first key leading past the table's
//     records), or that is not the table's own (a tag of the layout missing or with another
//     key): made again from the layout's tags.
//   - A bag whose keys disagree with the records (a pack killed between renaming the table
//     and rebuilding its bag, an append killed before its keys): reindexed.
// Each thing mended gives one log line naming the file.

struct TableMend {
    // Ok, or why the table cannot be used: one Spanish text naming it, for the user.
    core::Status status;
    // Another server or program holds the table: nothing was looked at or changed.
    bool busy = false;
    QStringList log;
};

// Opens `file` exclusively into `table` and mends it as above. On Ok (and not busy) the table
// stays open, exclusively, standing on the first record of its first tag.
TableMend OpenMended(xbase::DbServer& table, const QString& file, const TableLayout& layout);

// True when a look at `file` opened shared and read-only finds something OpenMended would
// mend, or cannot tell (the table does not open). Takes the table from nobody: the start
// holds a table alone only when there is something to mend.
bool NeedsMending(const QString& file, const TableLayout& layout);

// What the keys of `table`'s open bag get wrong, one Spanish text per tag at fault; empty
// when every key is its record's.
core::Result<QStringList> KeyFaults(xbase::DbServer& table);

// The text telling that the table `file` cannot be used, and why (`cause`: the program's
// words over the fault as `FaultText` words it), for the start's message.
QString UnusableTableMessage(const QString& file, const QString& cause);

// The file masks of those temporaries ("MenuIngs.DBF.pack", "Personal.FPT.new"), which no
// backup carries.
const QStringList& TableTemporaryMasks();
