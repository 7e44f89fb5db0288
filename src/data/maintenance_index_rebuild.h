#pragma once

#include <vector>

#include <QString>

#include "data/notices.h"
#include "data/table_layout.h"
#include "platform/xbase/db_server.h"

// The index rebuild of one table: taken exclusively first, rebuilt afterwards, so a command
// can take every table it needs before it changes any. Its messages, captioned "Regenera
// Índices", go into the command's notices.
class IndexRebuild {
public:
    // `tags`: the program's own tags of the table, used when its bag is missing or too
    // damaged to say what it held.
    IndexRebuild(QString file, std::vector<TagDef> tags, Notices& told);

    // Opens the table exclusively. False, after a message naming the table, when another
    // window or program holds it or it cannot be opened; nothing is changed. A bag too
    // damaged to open with the table is noted for Rebuild and changes nothing yet.
    bool Take();

    // Builds every tag again from its stored expression; a missing or unreadable bag is made
    // anew from the program's tags. Closes the table. False after a message on failure.
    bool Rebuild();

private:
    bool OpenWithoutBag();
    bool MakeBagFromProgramTags();
    bool Report(const core::Status& st);
    QString BagPath() const;

    QString m_file;
    std::vector<TagDef> m_tags;
    xbase::DbServer m_server;
    core::Status m_openFault;  // the open failed, most likely on the bag
    Notices& m_told;
};
