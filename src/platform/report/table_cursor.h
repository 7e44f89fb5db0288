#pragma once

#include <memory>

#include "platform/report/cursor.h"

// Report cursors over DBF tables, in the order a source names (a tag of the table's bag).
namespace report {

// Opens `tablePath` shared and read-only under the source's alias, in the order
// `source.order` ("" = the bag's first tag, as tables open; record order when the table has
// no bag). An `indexPath` other than the table's own bag is not supported and is an error
// naming it; so is an order the bag lacks.
core::Result<std::unique_ptr<Cursor>> OpenTableCursor(const Source& source,
                                                      const QString& tablePath,
                                                      const QString& indexPath);

}  // namespace report
