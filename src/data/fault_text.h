#pragma once

#include <QString>

#include "platform/core/status.h"

// The one wording of a fault for the cook: every box, status line, save answer, start-up
// message and report error that shows a Status shows this text, in Spanish, naming the file
// (its name, without folders) and, where known, the record or the position of the damage.
// The Status's own message, in English, is for the program's log only.
//   "La tabla Personal.DBF está en uso; intente más tarde"
//   "No existe el registro 6 en la tabla TlRecetasMast.DBF"
//   "El índice Personal.CDX está dañado (página en la posición 1536)"
// A status the program worded itself (`core::Fault::kWorded`) keeps its text; one of no
// known kind gets a general wording of its code. An OK status gives an empty text.
QString FaultText(const core::Status& status);

// "<lead>\n<fault text>": a window's own first line (what it could not do) over the fault.
QString FaultText(const QString& lead, const core::Status& status);
