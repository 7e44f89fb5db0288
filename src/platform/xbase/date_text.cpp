/*
 * Turns dates into text and back under a format whose d, m and y letters mark the fields, and into
 * a fixed year-month-day form. DateToText walks the format run by run and copies other characters
 * as they are. TextToDate takes only the order of the fields from the format and reads numbers by
 * position, so widths and separators need not match.
 */
#include "platform/xbase/date_text.h"

namespace xbase {
namespace {

char16_t Letter(QChar c) {
    const char16_t u = c.toLower().unicode();
    return (u == u'd' || u == u'm' || u == u'y') ? u : 0;
}

// Appends the last `width` digits of `n`, zero-filled.
void AppendDigits(QString& out, int n, qsizetype width) {
    // Padding comes first and the cut second: 7 at width 2 gives "07", and 12 at width 1 gives
    // "2".
    QString digits = QString::number(n).rightJustified(width, QLatin1Char('0'));
    out.append(QStringView(digits).right(width));
}

}  // namespace

QString DateToText(QDate date, QStringView format) {
    QString out;
    out.reserve(format.size() + 2);
    qsizetype i = 0;
    while (i < format.size()) {
        const char16_t letter = Letter(format[i]);
        if (!letter) {
            out.append(format[i++]);
            continue;
        }
        qsizetype run = 1;
        while (i + run < format.size() && Letter(format[i + run]) == letter) ++run;
        i += run;
        if (!date.isValid()) {
            out.append(QString(run, QLatin1Char(' ')));
        } else if (letter == u'y') {
            // Four or more y give exactly four digits; a shorter run gives the year within its
            // century, so 2024 under "yy" is "24".
            AppendDigits(out, run >= 4 ? date.year() : date.year() % 100, run >= 4 ? 4 : run);
        } else {
            AppendDigits(out, letter == u'm' ? date.month() : date.day(), run);
        }
    }
    return out;
}

QDate TextToDate(QStringView text, QStringView format, int epoch) {
    // The order of day, month and year in the format.
    char16_t order[3] = {0, 0, 0};
    int fields = 0;
    for (qsizetype i = 0; i < format.size() && fields < 3; ++i) {
        const char16_t letter = Letter(format[i]);
        // A run of one letter counts once, so "mm/dd/yyyy" gives m, d, y.
        if (letter && (fields == 0 || order[fields - 1] != letter)) order[fields++] = letter;
    }
    int numbers[3] = {0, 0, 0};
    int digitCounts[3] = {0, 0, 0};
    int found = 0;
    qsizetype i = 0;
    while (i < text.size() && found < 3) {
        // QChar::isDigit also accepts digits of other scripts; the second test leaves those out,
        // as the loop below could not consume them.
        if (!text[i].isDigit() || text[i].unicode() > u'9') {
            ++i;
            continue;
        }
        int n = 0;
        int count = 0;
        for (; i < text.size() && text[i].unicode() >= u'0' && text[i].unicode() <= u'9'; ++i) {
            // Digits past the sixth are counted but not added, which keeps n from overflowing.
            if (count < 6) n = n * 10 + (text[i].unicode() - u'0');
            ++count;
        }
        numbers[found] = n;
        digitCounts[found] = count;
        ++found;
    }
    if (found < 3 || fields < 3) return QDate();
    int day = 0, month = 0, year = 0;
    for (int k = 0; k < 3; ++k) {
        if (order[k] == u'd') day = numbers[k];
        if (order[k] == u'm') month = numbers[k];
        if (order[k] == u'y') {
            year = numbers[k];
            if (digitCounts[k] <= 2) {
                // With epoch 1930, 45 becomes 1945, while 29 becomes 1929, lies before the epoch
                // and moves to 2029.
                year += epoch / 100 * 100;
                if (year < epoch) year += 100;
            }
        }
    }
    const QDate date(year, month, day);
    return date.isValid() ? date : QDate();
}

QString DateToSortable(QDate date) {
    if (!date.isValid()) return QString(8, QLatin1Char(' '));
    char16_t buf[8];
    int y = date.year();
    // Fills the year from its last digit; the added 10 keeps the digit in range when a negative
    // year gives a negative remainder.
    for (int k = 3; k >= 0; --k, y /= 10) buf[k] = char16_t(u'0' + (y % 10 + 10) % 10);
    buf[4] = char16_t(u'0' + date.month() / 10);
    buf[5] = char16_t(u'0' + date.month() % 10);
    buf[6] = char16_t(u'0' + date.day() / 10);
    buf[7] = char16_t(u'0' + date.day() % 10);
    return QString(reinterpret_cast<const QChar*>(buf), 8);
}

}  // namespace xbase
