/*
 * Adapts the quantity functions to the expression language. Each wrapper checks the argument count
 * first, then the types where the function is strict, and boxes the plain result in an
 * xbase::Value. VALOR and VALORF check no type, because VALORF itself turns a value that is
 * neither number nor text into 0.
 */
#include "data/quantities_functions.h"

#include <algorithm>

#include "data/quantities.h"

namespace {

core::Status WrongCount(const char* name, size_t given) {
    return core::Status::InvalidArgument(QStringLiteral("%1: wrong number of arguments (%2)")
                                             .arg(QLatin1String(name))
                                             .arg(qulonglong(given)));
}

// `position` counts from 1, as the message shows it; callers looping from 0 add 1.
core::Status NotANumber(const char* name, int position) {
    return core::Status::InvalidArgument(QStringLiteral("%1: argument %2 is not a number")
                                             .arg(QLatin1String(name))
                                             .arg(position));
}

}  // namespace

core::Result<xbase::Value> CallVALOR(std::span<const xbase::Value> args) {
    if (args.size() != 1) return WrongCount("VALOR", args.size());
    // A double holds every 32-bit whole number exactly, so even 4294967295 comes through
    // unchanged.
    return xbase::Value(double(VALOR(args[0])));
}

core::Result<xbase::Value> CallVALORF(std::span<const xbase::Value> args) {
    if (args.size() != 1) return WrongCount("VALORF", args.size());
    return xbase::Value(VALORF(args[0]));
}

core::Result<xbase::Value> CallREDONDO(std::span<const xbase::Value> args) {
    if (args.size() != 3) return WrongCount("REDONDO", args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        if (!args[i].isNumber()) return NotANumber("REDONDO", int(i) + 1);
    }
    // Clamped before the cast: a wild count from a report must not overflow the int.
    const double wanted = args[2].number();
    // 2.9 gives 2 and 40 gives 15, the most that FormatFixed writes. A negative count or a NaN
    // fails the comparison and gives 0.
    const int decimals = wanted >= 0 ? int(std::min(wanted, 15.0)) : 0;
    return xbase::Value(REDONDO(args[0].number(), args[1].number(), decimals));
}

core::Result<xbase::Value> CallFCANTIDAD(std::span<const xbase::Value> args) {
    if (args.size() != 1) return WrongCount("FCANTIDAD", args.size());
    if (!args[0].isString()) {
        return core::Status::InvalidArgument(
            QStringLiteral("FCANTIDAD: argument 1 is not a text"));
    }
    // Only the type is checked: a text such as "abc" is no error here and gives 0.
    return xbase::Value(FCANTIDAD(args[0].string()));
}

core::Result<xbase::Value> CallFCANTCARACTER(std::span<const xbase::Value> args) {
    if (args.size() != 1) return WrongCount("FCANTCARACTER", args.size());
    if (!args[0].isNumber()) return NotANumber("FCANTCARACTER", 1);
    return xbase::Value(FCANTCARACTER(args[0].number()));
}
