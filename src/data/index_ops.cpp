/*
 * Passes each call straight to the server, where order number 0 selects record order.
 */
#include "data/index_ops.h"

core::Status CreateTag(xbase::DbServer& server, const TagDef& tag) {
    return server.CreateOrder(tag.name, tag.key);
}

core::Status UseRecordOrder(xbase::DbServer& server) { return server.SetOrder(0); }

core::Status UseTag(xbase::DbServer& server, const QString& name) {
    return server.SetOrder(name);
}
