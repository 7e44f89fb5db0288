#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/status.h"
#include "platform/xbase/value.h"

class QWidget;

namespace xbase {
class DbServer;
}

// How grids bound to a table server write its records. The program installs its own (its
// lock rule, its journal, its words for a refusal); without one a grid takes the record's
// lock once on a shared table, writes it and lets go, and tells a refusal in its own box.
namespace grid {

// The fields of a row as the grid showed them: field position and value.
using ShownFields = std::vector<std::pair<int, xbase::Value>>;

class TableWritePolicy {
public:
    TableWritePolicy() = default;
    TableWritePolicy(const TableWritePolicy&) = delete;
    TableWritePolicy& operator=(const TableWritePolicy&) = delete;
    virtual ~TableWritePolicy();

    // Takes record `recNo` of `server` for a write and stands the server on it. `shown` holds
    // the row as the grid showed it: a record that no longer holds it was changed by another
    // since, and is refused. A refusal holds nothing and leaves the record as it was.
    virtual core::Status Begin(xbase::DbServer& server, int64_t recNo,
                               const ShownFields& shown) = 0;
    // Adds a blank record and stands on it, as Begin does for a record that exists.
    virtual core::Status BeginAppend(xbase::DbServer& server) = 0;
    // Writes what was put into the record since Begin and lets go.
    virtual core::Status End(xbase::DbServer& server) = 0;
    // Lets go without writing (the edit was refused after Begin).
    virtual void Drop(xbase::DbServer& server) = 0;
    // Tells the user of a write that was refused (a status Begin, BeginAppend or End answered,
    // or a refusal of the window's own), in the words of the window that holds `grid`.
    virtual void Tell(QWidget* grid, const core::Status& refusal) = 0;
};

// The policy of every table-bound grid from now on (not owned; nullptr: the grid's own).
// Returns the one installed before.
TableWritePolicy* SetTableWritePolicy(TableWritePolicy* policy);
TableWritePolicy* CurrentTableWritePolicy();

}  // namespace grid
