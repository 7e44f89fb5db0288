/*
 * Binds the quantity names of the expression language to their argument-checking wrappers.
 */
#include "data/quantities_registration.h"

#include "data/quantities_functions.h"
#include "platform/xbase/expression.h"

void RegisterQuantityFunctions() {
    // The two counts match what the wrapper itself accepts, here 1 and for REDONDO 3; change both
    // together.
    xbase::RegisterFunction(QStringLiteral("VALOR"), 1, 1, CallVALOR);
    xbase::RegisterFunction(QStringLiteral("VALORF"), 1, 1, CallVALORF);
    xbase::RegisterFunction(QStringLiteral("REDONDO"), 3, 3, CallREDONDO);
    xbase::RegisterFunction(QStringLiteral("FCANTIDAD"), 1, 1, CallFCANTIDAD);
    xbase::RegisterFunction(QStringLiteral("FCANTCARACTER"), 1, 1, CallFCANTCARACTER);
}
