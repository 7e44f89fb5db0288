#pragma once

#include <QString>

#include "data/table_layout.h"
#include "platform/core/status.h"
#include "platform/xbase/db_server.h"

// The few index calls the data layer makes, in one place: creating a tag in a table's bag,
// and choosing record order or a tag as the server's order.

// Creates `tag` in the bag named like the table (".CDX"), over the records it holds.
core::Status CreateTag(xbase::DbServer& server, const TagDef& tag);

// Record order: the engine otherwise opens a table on its bag's first tag.
core::Status UseRecordOrder(xbase::DbServer& server);

// The tag `name` as the controlling order.
core::Status UseTag(xbase::DbServer& server, const QString& name);
