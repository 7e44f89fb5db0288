#pragma once

#include <QString>
#include <QStringList>

namespace archive {

// True when `name` matches the file mask `mask` ("*" any run of characters, "?" any one
// character, everything else literal), compared without regard to case as on the system the
// masks come from: "Personal.*" matches "PERSONAL.dbf". "*.*" needs a point in the name.
bool MatchesMask(const QString& name, const QString& mask);

// True when `name` matches any of `masks`.
bool MatchesAnyMask(const QString& name, const QStringList& masks);

}  // namespace archive
