#pragma once

#include <memory>

#include "platform/core/status.h"
#include "platform/xbase/db_server.h"

// The three recipe tables the window works on, opened shared: the master in name order, the
// lines in order "Receta", the steps in order "PROCESO".
struct RecipeTables {
    std::unique_ptr<xbase::DbServer> master;
    std::unique_ptr<xbase::DbServer> lines;
    std::unique_ptr<xbase::DbServer> steps;

    // Opens the three tables; when one does not open the answer is empty tables (master
    // null) and `fault`, when given, gets the failure naming the table. Tells nobody.
    static RecipeTables Open(core::Status* fault = nullptr);
};
