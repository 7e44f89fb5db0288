/*
 * Checks a table's field list before a table is made from it, stopping at the first fault in list
 * order. For each field the name is tested first, then its uniqueness, then type, width and
 * decimals, while the record length adds up. The helpers only judge one field; ValidateStructure
 * turns their answers into a status that quotes the field.
 */
#include "platform/xbase/fieldspec.h"

#include <QSet>

namespace xbase {
namespace {

// isLetter and isLetterOrNumber accept letters of every script, so the tests below 128 are what
// keep a name such as "AÑO" out.
bool ValidName(const QString& name) {
    if (name.isEmpty() || name.size() > 10) return false;
    const QChar first = name.at(0);
    if (!(first.isLetter() && first.unicode() < 128)) return false;
    for (QChar c : name) {
        const bool ok = c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('_'));
        if (!ok) return false;
    }
    return true;
}

// Returns the fault as text for ValidateStructure to put after the field's name, or an empty
// string when the field is sound.
QString CheckWidths(const FieldSpec& f) {
    switch (f.type) {
        case 'C':
            if (f.length < 1 || f.length > 254) return QStringLiteral("width must be 1 to 254");
            if (f.decimals != 0) return QStringLiteral("a character field has no decimals");
            return {};
        case 'N':
            if (f.length < 1 || f.length > 20) return QStringLiteral("width must be 1 to 20");
            // The point and at least one digit before it take two bytes: N 5 may have 3 decimals
            // ("9.999") but not 4.
            if (f.decimals < 0 || (f.decimals > 0 && f.decimals > f.length - 2)) {
                return QStringLiteral("decimals do not fit the width");
            }
            return {};
        case 'L':
            return f.length == 1 && f.decimals == 0 ? QString()
                                                    : QStringLiteral("a logical field is L 1");
        case 'D':
            return f.length == 8 && f.decimals == 0 ? QString()
                                                    : QStringLiteral("a date field is D 8");
        case 'M':
            return f.length == 10 && f.decimals == 0 ? QString()
                                                     : QStringLiteral("a memo field is M 10");
        default:
            return QStringLiteral("unknown field type '%1'").arg(QLatin1Char(f.type));
    }
}

}  // namespace

core::Status ValidateStructure(const FieldList& fields) {
    if (fields.isEmpty()) return core::Status::InvalidArgument(QStringLiteral("no fields"));
    if (fields.size() > 1024) return core::Status::InvalidArgument(QStringLiteral("too many fields"));
    QSet<QString> seen;
    // Starts at 1 for the deletion mark that precedes the fields in every DBF record.
    int recordLength = 1;
    for (const FieldSpec& f : fields) {
        if (!ValidName(f.name)) {
            return core::Status::InvalidArgument(QStringLiteral("field name \"%1\" is not valid")
                                                     .arg(f.name));
        }
        const QString upper = f.name.toUpper();
        if (seen.contains(upper)) {
            return core::Status::InvalidArgument(
                QStringLiteral("field %1 appears twice").arg(f.name));
        }
        seen.insert(upper);
        const QString fault = CheckWidths(f);
        if (!fault.isEmpty()) {
            return core::Status::InvalidArgument(QStringLiteral("field %1: %2").arg(f.name, fault));
        }
        recordLength += f.length;
    }
    // The DBF header keeps the record length in 16 bits. CheckWidths has bounded each width by
    // now, so the sum cannot overflow an int.
    if (recordLength > 65535) {
        return core::Status::InvalidArgument(QStringLiteral("records longer than 65535 bytes"));
    }
    return core::Status::Ok();
}

}  // namespace xbase
