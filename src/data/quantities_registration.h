#pragma once

// Registers VALOR, VALORF, REDONDO, FCANTIDAD and FCANTCARACTER in the expression language's function table, so report
// files can call them by name. The start-up calls it once, before any report expression is
// compiled; calling it again changes nothing.
void RegisterQuantityFunctions();
