#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include <QString>

#include "data/notices.h"
#include "platform/xbase/db_server.h"

// Closes shared table servers for a maintenance command and opens them again afterwards on
// the same objects, so windows that hold one of them keep a working server. A global that is
// empty (the category window holds its table for itself) is passed over and left empty.
class SharedServerPause {
public:
    // The four shared servers: GDBGENERAL, GDBINGRED, GDBPERSONAL, GDBCATEGORIAS. A close or
    // open that fails is a notice in `told`, which outlives the pause.
    explicit SharedServerPause(Notices& told);
    SharedServerPause(std::initializer_list<std::unique_ptr<xbase::DbServer>*> globals,
                      Notices& told);
    // Resumes when Resume() was not called.
    ~SharedServerPause();
    SharedServerPause(const SharedServerPause&) = delete;
    SharedServerPause& operator=(const SharedServerPause&) = delete;

    // Opens each closed server again on its file, shared and read-write, in record order on
    // its first record. A table that cannot be opened is named in a notice; the server
    // then stays closed (not Used()) and the others open all the same. False when one failed.
    bool Resume();

    // The file the paused server `server` had open, or "" when it is not paused here.
    QString FileOf(const xbase::DbServer* server) const;

private:
    void Pause(std::unique_ptr<xbase::DbServer>* global);

    struct Paused {
        xbase::DbServer* server;
        QString file;
        QString alias;
    };
    std::vector<Paused> m_paused;
    Notices& m_told;
    bool m_resumed = false;
};
