#pragma once

#include <memory>

#include "platform/xbase/db_server.h"

// The three recipe tables the window works on, opened shared: the master in name order, the
// lines in order "Receta", the steps in order "PROCESO".
struct RecipeTables {
    std::unique_ptr<xbase::DbServer> master;
    std::unique_ptr<xbase::DbServer> lines;
    std::unique_ptr<xbase::DbServer> steps;

    // Opens the three tables; a table that does not open is named in a message and the
    // answer is empty tables (master null).
    static RecipeTables Open();
};
