#include "data/index_ops.h"

// TODO(issue 3): the table engine has no index tags yet. Until it does, tables are made
// without their bags and servers stay in record order, which is what every reader here asks
// for except the catalogue pass of FILLINGREDS (by name).

bool IndexTagsSupported() { return false; }

core::Status CreateTag(xbase::DbServer& server, const TagDef& tag) {
    (void)server;
    (void)tag;
    return core::Status::Ok();
}

core::Status UseRecordOrder(xbase::DbServer& server) {
    (void)server;
    return core::Status::Ok();
}

core::Status UseTag(xbase::DbServer& server, const QString& name) {
    (void)server;
    (void)name;
    return core::Status::Ok();
}
