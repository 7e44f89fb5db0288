/*
 * Converts between field values and the text of grid cells, one function per direction: CellText
 * for showing, ValueFromText for reading what was typed. ValueFromText checks only that the text
 * can be read, not that the number fits its field; FitsField answers that separately, so a caller
 * that stores the value needs both. The functions keep no data between calls, but number reading
 * depends on the current locale's separators.
 */
#include "platform/grid/cell_text.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

#include "platform/core/trailing_blanks.h"
#include "platform/xbase/number_text.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/user_locale.h"

namespace grid {

QString CellText(const xbase::FieldSpec& field, const QString& picture, const xbase::Value& v) {
    // Nil is answered before the picture is applied, so a nil value shows as an empty cell even in
    // a column with a picture.
    if (v.isNil()) return {};
    if (!picture.isEmpty()) return xbase::Transform(v, picture);
    switch (v.type()) {
        case xbase::Value::Type::kNumber:
            return xbase::NumberToFixed(v.number(), field.type == 'N' ? field.decimals : 0);
        case xbase::Value::Type::kString:
            return core::WithoutTrailingBlanks(v.string());
        case xbase::Value::Type::kDate:
            return xbase::TransformDate(v.date(), QString());
        case xbase::Value::Type::kLogic:
            return v.logic() ? QStringLiteral("T") : QStringLiteral("F");
        case xbase::Value::Type::kNil:
            break;
    }
    return {};
}

Qt::Alignment CellAlignment(int code, char fieldType) {
    // The type decides first and codes 1 to 3 override it; 0 or an unknown code leaves this
    // default.
    Qt::Alignment h = fieldType == 'N' ? Qt::AlignRight : Qt::AlignLeft;
    if (code == 1) h = Qt::AlignLeft;
    if (code == 2) h = Qt::AlignRight;
    if (code == 3) h = Qt::AlignHCenter;
    return h | Qt::AlignVCenter;
}

core::Result<xbase::Value> ValueFromText(const xbase::FieldSpec& field, const QString& text) {
    const QString t = text.trimmed();
    switch (field.type) {
        case 'N': {
            if (t.isEmpty()) return xbase::Value(0.0);
            // The program's own separators, those the edits use: grouping typed by the user
            // is dropped, one decimal point is read.
            const xbase::UserLocale& locale = xbase::CurrentLocale();
            QString c = t;
            // Grouping must go before the decimal point is rewritten: with "." grouping and ","
            // decimals, "1.234,50" becomes "1234,50", then "1234.50". When both separators are the
            // same character nothing is removed, or the decimal point would be lost.
            if (locale.thousandsSeparator != locale.decimalPoint)
                c.remove(locale.thousandsSeparator);
            c.replace(locale.decimalPoint, QLatin1Char('.'));
            // Accepts "5", "-5.", and ".5"; refuses a lone ".", a second decimal point and
            // exponents such as "1e5".
            static const QRegularExpression kNumber(
                QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
            if (!kNumber.match(c).hasMatch()) {
                return core::Status::InvalidArgument(
                           QCoreApplication::translate("grid",
                                                       "The quantity is not a number: \"%1\"")
                               .arg(t))
                    .With({.fault = core::Fault::kWorded});
            }
            return xbase::Value(QLocale::c().toDouble(c));
        }
        case 'L': {
            const QString u = t.toUpper();
            // Any other text, the empty one included, is false rather than an error.
            return xbase::Value(u == QLatin1String("T") || u == QLatin1String("Y") ||
                                u == QLatin1String(".T.") || u == QLatin1String("TRUE"));
        }
        case 'D': {
            if (t.isEmpty()) return xbase::Value::EmptyDate();
            const QDate d = xbase::PicTextToDate(t, QString(), true);
            if (!d.isValid()) {
                return core::Status::InvalidArgument(
                           QCoreApplication::translate("grid", "The date is not valid: \"%1\"")
                               .arg(t))
                    .With({.fault = core::Fault::kWorded});
            }
            return xbase::Value(d);
        }
        default:
            // Other types take the text untrimmed, so blanks typed around it are kept.
            return xbase::Value(text);
    }
}

bool FitsField(const xbase::FieldSpec& field, const xbase::Value& value) {
    if (field.type != 'N' || !value.isNumber()) return true;
    if (field.length < 1 || field.length > xbase::kMaxNumberWidth) return false;
    // A "*" in the formatted text marks a number too wide: at length 5 with 2 decimals 99.99 fits,
    // while 100.00 needs six characters.
    return !xbase::FormatNumber(value.number(), field.length, field.decimals)
                .contains(QLatin1Char('*'));
}

QString CaptionText(const QString& caption) {
    QString c = caption;
    c.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return c;
}

}  // namespace grid
