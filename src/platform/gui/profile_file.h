#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "platform/core/status.h"

namespace gui {

// A settings file in the Windows profile (INI) format, read and written with the semantics of
// the Windows profile functions, on our own code:
//   - "[section]" header lines, each followed by "key=value" lines; section and key names
//     compare without regard to case, surrounding blanks ignored; the first section and the
//     first key of a name win; lines starting with ';' are comments;
//   - a value reads with its surrounding blanks removed and, when it is quoted ('...' or
//     "..."), without the quotes;
//   - writing replaces a key's value in place, adds a missing key after the last line of its
//     section and a missing section at the end of the file, removes a key or a whole section;
//     every other line, its bytes, line ending and order, is kept;
//   - text is Windows-1252 on disk; new lines end with CR LF unless the file uses LF alone;
//   - the file is found without regard to case (core::ResolvePath), re-read at every call (no
//     open file is held), and written whole through a temporary file and a rename.
// A missing or unreadable file reads as empty. A file that is not valid INI text (binary
// bytes, lines without '=') never fails a read: what is not a header or a key is ignored on
// reading and kept on writing.
class ProfileFile {
public:
    explicit ProfileFile(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }

    // The value, or nullopt when the file, section or key is missing.
    std::optional<QString> Find(const QString& section, const QString& key) const;
    QString GetString(const QString& section, const QString& key,
                      const QString& fallback = {}) const;
    // The value's leading whole number (an optional sign, then digits) as the profile
    // functions give it: unsigned 32-bit, a negative number wrapping around; 0 when the value
    // does not start with a number; `fallback` when the key is missing.
    quint32 GetInt(const QString& section, const QString& key, quint32 fallback = 0) const;
    // The key names of a section in file order (first spelling of each); empty when missing.
    QStringList Keys(const QString& section) const;
    bool HasSection(const QString& section) const;

    // Writes `value` for `key`, creating the file, the section and the key as needed.
    // InvalidArgument for a name or value that would break the file's lines (a line break,
    // '=' in a key, ']' in a section name); IoError naming the file when it cannot be written.
    core::Status WriteString(const QString& section, const QString& key, const QString& value);
    // Removes the first line of `key` in `section`; a missing key leaves the file untouched.
    core::Status DeleteKey(const QString& section, const QString& key);
    // Removes the section's header and every line up to the next section.
    core::Status DeleteSection(const QString& section);
    // Creates the file empty (an existing file is cut to length zero).
    core::Status Create();

private:
    QString ResolvedPath() const;

    QString m_path;
};

}  // namespace gui
