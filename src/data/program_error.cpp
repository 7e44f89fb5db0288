/*
 * Turns the numbers an error carries into text: generic codes through a fixed switch, value types
 * through Qt's type registry.
 */
#include "data/program_error.h"

#include <QMetaType>

QString ProgramError::GenCodeText(uint32_t code) {
    switch (code) {
        case kNoError:
            return QStringLiteral("No error");
        case kNotFound:
            return QStringLiteral("Not found");
        case kCorruption:
            return QStringLiteral("Damaged data");
        case kIoError:
            return QStringLiteral("Read or write error");
        case kLocked:
            return QStringLiteral("Locked by another user");
        case kInvalidArgument:
            return QStringLiteral("Invalid argument");
        case kNotSupported:
            return QStringLiteral("Not supported");
        case kOutOfRange:
            return QStringLiteral("Value out of range");
        case kProcessorException:
            return QStringLiteral("Processor exception");
    }
    // The parameter is a plain number, not a GenCode, so values outside the enum end here: 9, one
    // past kProcessorException, reads "Unknown error 9".
    return QStringLiteral("Unknown error %1").arg(code);
}

QString ProgramError::TypeName(int metaTypeId) {
    if (metaTypeId <= 0) return {};
    const QMetaType type(metaTypeId);
    // A valid type may still have no name, so the pointer is tested before it is read.
    return type.isValid() && type.name() ? QString::fromLatin1(type.name()) : QString();
}
