/*
 * Keeps the report header texts in globals: SETGLOBALES fills them from the current record, and
 * ReportHeaderVariables pairs them with their header names. The first must run before the second,
 * and again after the record changes, because the globals do not follow it.
 */
#include "shell/report_globals.h"

#include "data/schema_fields.h"
#include "data/shared_servers.h"
#include "platform/core/trailing_blanks.h"

QString GUSUARIO;
QString GDIR1;
QString GDIR2;
QString GDIR3;
QString GREG01;
QString GREG02;

namespace {

QString TrimmedField(xbase::DbServer* server, const TableField& field) {
    // A null or closed server gives an empty text, so reports can still be given their headers.
    if (!server || !server->Used()) return QString();
    return core::WithoutTrailingBlanks(server->FieldGet(field.name).string());
}

}  // namespace

void SETGLOBALES() {
    xbase::DbServer* general = GDBGENERAL.get();
    GUSUARIO = TrimmedField(general, general_field::kUsuario);
    GDIR1 = TrimmedField(general, general_field::kDir1);
    GDIR2 = TrimmedField(general, general_field::kDir2);
    GDIR3 = TrimmedField(general, general_field::kDir3);
    GREG01.clear();
    GREG02.clear();
}

std::vector<std::pair<QString, xbase::Value>> ReportHeaderVariables() {
    return {{QStringLiteral("Usuario"), GUSUARIO},   {QStringLiteral("dgp"), GREG01},
            {QStringLiteral("ssa"), GREG02},         {QStringLiteral("Direccion"), GDIR1},
            {QStringLiteral("Telefonos"), GDIR2},    {QStringLiteral("Email"), GDIR3}};
}
