#pragma once

#include <utility>
#include <vector>

#include <QString>

#include "platform/xbase/value.h"

// The organisation's data as the recipe, menu and weekly reports receive them in their
// headers ("Usuario", "Direccion", "Telefonos", "Email"; "dgp" and "ssa" stay empty).
extern QString GUSUARIO;
extern QString GDIR1;
extern QString GDIR2;
extern QString GDIR3;
extern QString GREG01;
extern QString GREG02;

// Sets GUSUARIO and GDIR1 to GDIR3 from the fields USUARIO, Dir1, Dir2 and Dir3 of the current
// record of GDBGENERAL, trailing blanks removed, and empties GREG01 and GREG02. With no open
// GDBGENERAL, or at its end of file, the four read as empty.
void SETGLOBALES();

// The header variables every kitchen report gets, in the order they are set: "Usuario",
// "dgp", "ssa", "Direccion", "Telefonos" and "Email", from the globals above; texts handed
// over as typed.
std::vector<std::pair<QString, xbase::Value>> ReportHeaderVariables();
