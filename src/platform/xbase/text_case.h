#pragma once

#include <QChar>
#include <QString>

// Upper() and Lower() as the Windows-1252 tables of the xBase runtime define them: a-z,
// š œ ž and à-þ (but not ÷) have capitals; ß, ÿ and µ keep their case.
namespace xbase {

inline QChar UpperChar(QChar c) {
    const char16_t u = c.unicode();
    if ((u >= u'a' && u <= u'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) return QChar(u - 32);
    if (u == 0x0161 || u == 0x0153 || u == 0x017E) return QChar(u - 1);  // š œ ž
    return c;
}

inline QChar LowerChar(QChar c) {
    const char16_t u = c.unicode();
    if ((u >= u'A' && u <= u'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) return QChar(u + 32);
    if (u == 0x0160 || u == 0x0152 || u == 0x017D) return QChar(u + 1);  // Š Œ Ž
    return c;
}

inline QString UpperText(QString s) {
    for (QChar& c : s) c = UpperChar(c);
    return s;
}

inline QString LowerText(QString s) {
    for (QChar& c : s) c = LowerChar(c);
    return s;
}

}  // namespace xbase
