#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// The one place where text crosses between the program (Unicode) and table bytes
// (Windows-1252). Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, undefined in the code page, map to
// the C1 controls of the same value, so every byte string survives a round trip.
namespace core {

QString FromCp1252(const char* data, qsizetype size);
inline QString FromCp1252(const QByteArray& bytes) {
    return FromCp1252(bytes.constData(), bytes.size());
}

// Characters the code page cannot hold become '?'.
QByteArray ToCp1252(QStringView text);

// Windows-1252 byte for one character, or '?' when it has none.
char ToCp1252Char(QChar c);

}  // namespace core
