/*
 * Reads and edits an INI settings file as raw bytes. Each operation loads the whole file, and
 * Parse splits it into lines that remember their byte offsets; lookups walk those lines, and edits
 * splice only the affected bytes before Save writes everything back. Nothing is cached between
 * calls, so every call sees the file as it is on disk at that moment. The offsets fit only the
 * bytes they were parsed from, so each edit makes one change and then saves.
 */
#include "platform/gui/profile_file.h"

#include <limits>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include "platform/core/codepage.h"
#include "platform/core/file_resolver.h"

namespace gui {

namespace {

// One line of the file as byte offsets: [begin, end) is the text, [end, next) its line end.
struct Line {
    qsizetype begin = 0;
    qsizetype end = 0;
    qsizetype next = 0;
    enum class Kind { kOther, kSection, kKey } kind = Kind::kOther;
    QString name;   // section or key name, trimmed
    QString value;  // key value, trimmed and unquoted
};

// Strips one matching pair of quotes and leaves the blanks inside it, so a quoted value can keep
// leading or trailing blanks. A lone quote or an unmatched pair stays as text.
QString Unquote(QString v) {
    v = v.trimmed();
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front()) {
        v = v.mid(1, v.size() - 2);
    }
    return v;
}

// The lines cover the file without gaps: each begins where the one before has its next. For
// "a=1\r\nb" the first has begin 0, end 3, next 5 and the second 5, 6, 6. Equal end and next mean
// the line has no line end, which WriteString relies on. An empty file gives no lines.
std::vector<Line> Parse(const QByteArray& bytes) {
    std::vector<Line> lines;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        Line line;
        line.begin = pos;
        qsizetype nl = bytes.indexOf('\n', pos);
        line.next = nl < 0 ? bytes.size() : nl + 1;
        line.end = nl < 0 ? bytes.size() : nl;
        if (line.end > line.begin && bytes[line.end - 1] == '\r') --line.end;
        const QString text =
            core::FromCp1252(bytes.constData() + line.begin, line.end - line.begin).trimmed();
        if (text.startsWith(u'[')) {
            const qsizetype close = text.indexOf(u']');
            line.kind = Line::Kind::kSection;
            // A header without "]" takes the rest of the line as its name.
            line.name = (close < 0 ? text.mid(1) : text.mid(1, close - 1)).trimmed();
        } else if (!text.startsWith(u';')) {
            // The first "=" divides the line, so "a=b=c" is key "a" with value "b=c". A line such
            // as "=x" counts as a key with an empty name, which Keys leaves out.
            const qsizetype eq = text.indexOf(u'=');
            if (eq >= 0) {
                line.kind = Line::Kind::kKey;
                line.name = text.left(eq).trimmed();
                line.value = Unquote(text.mid(eq + 1));
            }
        }
        pos = line.next;
        lines.push_back(std::move(line));
    }
    return lines;
}

// Only `b` is trimmed; `a` must come trimmed already, as the names from Parse do.
bool SameName(const QString& a, const QString& b) {
    return a.compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// The index of the section's header line, or -1.
int FindSection(const std::vector<Line>& lines, const QString& section) {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == Line::Kind::kSection && SameName(lines[i].name, section)) {
            return int(i);
        }
    }
    return -1;
}

// One past the last line of the section whose header is `header`.
int SectionEnd(const std::vector<Line>& lines, int header) {
    size_t i = size_t(header) + 1;
    while (i < lines.size() && lines[i].kind != Line::Kind::kSection) ++i;
    return int(i);
}

// Returns the first match, so a later duplicate has no effect on reads or writes. The search
// starts below a header, so keys above the first section are out of reach.
int FindKey(const std::vector<Line>& lines, int header, const QString& key) {
    const int end = SectionEnd(lines, header);
    for (int i = header + 1; i < end; ++i) {
        if (lines[size_t(i)].kind == Line::Kind::kKey && SameName(lines[size_t(i)].name, key)) {
            return i;
        }
    }
    return -1;
}

// The file's bytes; *readable is false when the file exists but cannot be read (a write must
// then not replace it).
QByteArray ReadAll(const QString& path, bool* readable) {
    QFile f(path);
    *readable = true;
    // A missing file counts as readable and empty, which lets WriteString create it.
    if (!f.exists()) return {};
    if (!f.open(QIODevice::ReadOnly)) {
        *readable = false;
        return {};
    }
    return f.readAll();
}

core::Status Unreadable(const QString& path) {
    return core::Status::IoError(
               QCoreApplication::translate("gui", "Cannot read the settings file %1").arg(path))
        .With({.fault = core::Fault::kReadFailed, .file = path});
}

// The first line end decides for the whole file. A file with no line end yet, an empty one
// included, gets CR LF.
QByteArray LineEnding(const QByteArray& bytes) {
    const qsizetype nl = bytes.indexOf('\n');
    if (nl > 0 && bytes[nl - 1] != '\r') return QByteArrayLiteral("\n");
    return QByteArrayLiteral("\r\n");
}

core::Status Save(const QString& path, const QByteArray& bytes) {
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failure
    // before that leaves the old settings whole.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        return core::Status::IoError(
                   QCoreApplication::translate("gui", "Cannot write the settings file %1: %2")
                       .arg(path, out.errorString()))
            .With({.fault = core::Fault::kWriteFailed, .file = path});
    }
    // A short write returns before commit is reached, and the temporary file is then discarded.
    if (out.write(bytes) != bytes.size() || !out.commit()) {
        return core::Status::IoError(
                   QCoreApplication::translate("gui", "Cannot write the settings file %1: %2")
                       .arg(path, out.errorString()))
            .With({.fault = core::Fault::kWriteFailed, .file = path});
    }
    return core::Status::Ok();
}

// A NUL character is refused along with the line breaks. A line break inside a value would come
// back as a separate line at the next Parse.
bool HasLineBreak(const QString& s) {
    return s.contains(u'\n') || s.contains(u'\r') || s.contains(QChar(0));
}

}  // namespace

QString ProfileFile::ResolvedPath() const { return core::ResolvePath(m_path); }

std::optional<QString> ProfileFile::Find(const QString& section, const QString& key) const {
    bool readable = true;
    const std::vector<Line> lines = Parse(ReadAll(ResolvedPath(), &readable));
    const int header = FindSection(lines, section);
    if (header < 0) return std::nullopt;
    const int k = FindKey(lines, header, key);
    if (k < 0) return std::nullopt;
    return lines[size_t(k)].value;
}

QString ProfileFile::GetString(const QString& section, const QString& key,
                               const QString& fallback) const {
    // The fallback stands in for a missing key only; a key with an empty value gives an empty
    // string.
    return Find(section, key).value_or(fallback);
}

quint32 ProfileFile::GetInt(const QString& section, const QString& key, quint32 fallback) const {
    const std::optional<QString> v = Find(section, key);
    if (!v) return fallback;
    qsizetype i = 0;
    bool negative = false;
    if (i < v->size() && ((*v)[i] == u'-' || (*v)[i] == u'+')) negative = (*v)[i++] == u'-';
    qint64 n = 0;
    // isDigit also accepts digits of other scripts, for which subtracting '0' would give a wrong
    // number, hence the limit to ASCII.
    for (; i < v->size() && (*v)[i].isDigit() && (*v)[i].unicode() < 128; ++i) {
        n = n * 10 + ((*v)[i].unicode() - '0');
        // Holding n at 2147483647 keeps a long run of digits from overflowing the 64-bit sum.
        if (n > std::numeric_limits<qint32>::max()) n = std::numeric_limits<qint32>::max();
    }
    // Going through qint32 makes a negative number wrap: "-5" gives 4294967291. "12abc" gives 12,
    // as the loop stops at the first non-digit.
    return static_cast<quint32>(static_cast<qint32>(negative ? -n : n));
}

QStringList ProfileFile::Keys(const QString& section) const {
    bool readable = true;
    const std::vector<Line> lines = Parse(ReadAll(ResolvedPath(), &readable));
    QStringList keys;
    const int header = FindSection(lines, section);
    if (header < 0) return keys;
    const int end = SectionEnd(lines, header);
    for (int i = header + 1; i < end; ++i) {
        const Line& l = lines[size_t(i)];
        if (l.kind != Line::Kind::kKey || l.name.isEmpty()) continue;
        bool seen = false;
        // Names differing only in case count as one, in line with FindKey: "A=1" followed by "a=2"
        // lists just "A".
        for (const QString& k : keys) seen = seen || SameName(k, l.name);
        if (!seen) keys.append(l.name);
    }
    return keys;
}

bool ProfileFile::HasSection(const QString& section) const {
    bool readable = true;
    return FindSection(Parse(ReadAll(ResolvedPath(), &readable)), section) >= 0;
}

core::Status ProfileFile::WriteString(const QString& section, const QString& key,
                                      const QString& value) {
    // All checks come before the file is touched, so a refused entry changes nothing.
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value) ||
        key.contains(u'=') || key.trimmed().isEmpty() || section.contains(u']')) {
        return core::Status::InvalidArgument(
            QCoreApplication::translate("gui", "Invalid settings entry [%1] %2 for %3").arg(section, key, m_path));
    }
    const QString path = ResolvedPath();
    bool readable = true;
    QByteArray bytes = ReadAll(path, &readable);
    // An unreadable file comes back as empty bytes; going on would replace its whole content with
    // this one entry.
    if (!readable) return Unreadable(path);
    const std::vector<Line> lines = Parse(bytes);
    const QByteArray eol = LineEnding(bytes);
    const int header = FindSection(lines, section);
    if (header >= 0) {
        const int k = FindKey(lines, header, key);
        if (k >= 0) {
            // Keep the key as the file spells it; only the value changes.
            const Line& l = lines[size_t(k)];
            const QByteArray old = bytes.mid(l.begin, l.end - l.begin);
            const QString raw = core::FromCp1252(old);
            // Everything left of "=" is taken untrimmed from the file, so " Key = 1" set to 2
            // becomes " Key =2". The value goes in as given, without added quotes, and blanks
            // around it are trimmed on reading.
            const QByteArray line = core::ToCp1252(raw.left(raw.indexOf(u'=')) + u'=' + value);
            // An unchanged line ends the call without rewriting the file.
            if (line == old) return core::Status::Ok();
            bytes.replace(l.begin, l.end - l.begin, line);
        } else {
            // After the section's last non-blank line (blank lines before the next section
            // stay where they are).
            int last = header;
            // `last` starts at the header, so a section with no lines gets the key directly below
            // it. Comment lines count as content, and the key goes after them.
            for (int i = header + 1; i < SectionEnd(lines, header); ++i) {
                if (lines[size_t(i)].end > lines[size_t(i)].begin) last = i;
            }
            const Line& l = lines[size_t(last)];
            QByteArray entry = core::ToCp1252(key.trimmed() + u'=' + value);
            if (l.next == l.end) {  // the last line of the file has no line end
                // The line end goes in front, or the entry would be glued to the last line. The
                // file still ends without one afterwards.
                bytes.insert(l.next, eol + entry);
            } else {
                bytes.insert(l.next, entry + eol);
            }
        }
    } else {
        // A last line without a line end is closed first, so that the header starts on a line of
        // its own.
        if (!bytes.isEmpty() && !bytes.endsWith('\n')) bytes += eol;
        bytes += core::ToCp1252(u'[' + section.trimmed() + u']') + eol;
        bytes += core::ToCp1252(key.trimmed() + u'=' + value) + eol;
    }
    return Save(path, bytes);
}

core::Status ProfileFile::DeleteKey(const QString& section, const QString& key) {
    const QString path = ResolvedPath();
    bool readable = true;
    QByteArray bytes = ReadAll(path, &readable);
    if (!readable) return Unreadable(path);
    const std::vector<Line> lines = Parse(bytes);
    const int header = FindSection(lines, section);
    // Deleting something that is not there succeeds without a write.
    if (header < 0) return core::Status::Ok();
    const int k = FindKey(lines, header, key);
    if (k < 0) return core::Status::Ok();
    const Line& l = lines[size_t(k)];
    // The line end goes with the line, so no blank line is left behind.
    bytes.remove(l.begin, l.next - l.begin);
    return Save(path, bytes);
}

core::Status ProfileFile::DeleteSection(const QString& section) {
    const QString path = ResolvedPath();
    bool readable = true;
    QByteArray bytes = ReadAll(path, &readable);
    if (!readable) return Unreadable(path);
    const std::vector<Line> lines = Parse(bytes);
    const int header = FindSection(lines, section);
    if (header < 0) return core::Status::Ok();
    const int end = SectionEnd(lines, header);
    const qsizetype from = lines[size_t(header)].begin;
    // For the last section `end` is one past the final line and must not be used as an index; the
    // cut then runs to the end of the file.
    const qsizetype to = end < int(lines.size()) ? lines[size_t(end)].begin : bytes.size();
    bytes.remove(from, to - from);
    return Save(path, bytes);
}

core::Status ProfileFile::Create() { return Save(ResolvedPath(), QByteArray()); }

}  // namespace gui
