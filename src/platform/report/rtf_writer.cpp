/*
 * Builds an RTF document in memory from a laid-out page model and saves it through QSaveFile.
 * RtfDocument writes the body first, because each text registers its font family in a shared
 * FontTable as it is written, and puts the header with the finished font table in front
 * afterwards. Within a page the lines and boxes go into one tiny opening paragraph that anchors
 * them, and the texts follow as positioned paragraphs of their own. Positions come in as
 * millimetres from the page's corner and leave as twips.
 */
#include "platform/report/rtf_writer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QSaveFile>

#include "platform/core/codepage.h"

namespace report {
namespace {

// A twip is 1/1440 inch, so a page 210 mm wide becomes 210 * 1440 / 25.4 = 11905.5, rounded to
// 11906.
constexpr double kTwipsPerMm = 1440.0 / 25.4;
constexpr double kMmPerPoint = 25.4 / 72.0;
constexpr int kEmuPerMm = 36000;  // drawing shapes measure their lines in EMUs
// The height of one line of text relative to the font's size, for placing a single-line text
// in the middle of its box as the painted page does.
constexpr double kLineFactor = 1.17;

int Twips(double mm) { return int(std::lround(mm * kTwipsPerMm)); }

void AppendNumber(QByteArray& out, const char* keyword, int value) {
    out += keyword;
    out += QByteArray::number(value);
}

// The families the model uses, in order of first use: the font table and each text's
// font number.
class FontTable {
public:
    // A family's number is its index in the list, so entries must stay where they are once a
    // number has gone into the body. Names are compared exactly, including case.
    int Number(const QString& family) {
        const auto it = std::find(m_families.begin(), m_families.end(), family);
        if (it != m_families.end()) return int(it - m_families.begin());
        m_families.push_back(family);
        return int(m_families.size()) - 1;
    }
    // Call this after the last Number: a family added later would have a number in the body but no
    // entry in the table.
    QByteArray Rtf() const {
        QByteArray out = "{\\fonttbl";
        for (size_t i = 0; i < m_families.size(); ++i) {
            AppendNumber(out, "{\\f", int(i));
            out += "\\fnil\\fcharset0 ";
            // The name is escaped like any text, so a brace or backslash in it cannot end the
            // group early.
            out += RtfText(m_families[i]);
            out += ";}";
        }
        return out + "}\n";
    }

private:
    std::vector<QString> m_families;
};

// A line or a box as a drawing shape anchored to the page.
void AppendShape(QByteArray& out, const DrawItem& it, int id) {
    // The sign of a line's width or height carries its direction. A line from (10, 20) to (50, 5)
    // has height -15; normalizing gives top 5 and bottom 20, and the vertical flip keeps it rising
    // to the right. The signs must therefore be read before normalized() removes them.
    QRectF r = it.rect;
    const bool flipH = it.kind == DrawItem::Kind::kLine && r.width() < 0;
    const bool flipV = it.kind == DrawItem::Kind::kLine && r.height() < 0;
    r = r.normalized();
    AppendNumber(out, "{\\shp{\\*\\shpinst\\shpleft", Twips(r.left()));
    AppendNumber(out, "\\shptop", Twips(r.top()));
    AppendNumber(out, "\\shpright", Twips(r.right()));
    AppendNumber(out, "\\shpbottom", Twips(r.bottom()));
    // Both positions count from the page, text does not wrap around the shape, and the shape lies
    // in front of the text. The "ignore" words send newer readers to posrelh and posrelv below,
    // where 1 again means the page.
    out += "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpwrk0\\shpfblwtxt0";
    // The id rises through the whole document, so a later shape lies above an earlier one and no
    // two share an id.
    AppendNumber(out, "\\shpz", id);
    AppendNumber(out, "\\shplid", 1024 + id);
    auto property = [&out](const char* name, int value) {
        out += "{\\sp{\\sn ";
        out += name;
        out += "}{\\sv ";
        out += QByteArray::number(value);
        out += "}}";
    };
    // Shape type 20 is a straight line and 1 a rectangle; whatever is not a line is drawn as a
    // rectangle.
    property("shapeType", it.kind == DrawItem::Kind::kLine ? 20 : 1);
    property("posrelh", 1);
    property("posrelv", 1);
    // Without this a box would be filled and hide the text that it frames.
    property("fFilled", 0);
    property("fLine", 1);
    property("lineColor", 0);
    property("lineWidth", int(std::lround(it.lineWidth * kEmuPerMm)));
    if (flipH) property("fFlipH", 1);
    if (flipV) property("fFlipV", 1);
    out += "}}";
}

// A text as a paragraph in a frame at the item's place.
void AppendFrame(QByteArray& out, const DrawItem& it, FontTable& fonts) {
    const QRectF r = it.rect.normalized();
    double top = r.top();
    double height = r.height();
    // For a 10 point font the line is 10 * 25.4 / 72 * 1.17 = 4.13 mm high. In a box of 8 mm the
    // frame starts 1.94 mm lower and is 4.13 mm high. A box lower than the line keeps its own top,
    // and wrapped text keeps the whole box.
    if (!it.wrap) {
        // The painted page centres a single line in its box; the frame starts where the line
        // does.
        const double line = it.font.size * kMmPerPoint * kLineFactor;
        if (height > line) {
            top += (height - line) / 2;
            height = line;
        }
    }
    // The resets keep bold, italics and alignment of the previous text from carrying over into
    // this one.
    out += "\\pard\\plain\\phpg\\pvpg";
    AppendNumber(out, "\\posx", Twips(r.left()));
    AppendNumber(out, "\\posy", Twips(top));
    AppendNumber(out, "\\absw", std::max(1, Twips(r.width())));
    // A height of 0 would tell the reader to fit the frame to its contents, so at least one twip
    // is written.
    AppendNumber(out, "\\absh", std::max(1, Twips(height)));
    out += "\\nowrap\\dxfrtext0\\sb0\\sa0";
    switch (it.align) {
        case Align::kLeft: out += "\\ql"; break;
        case Align::kCenter: out += "\\qc"; break;
        case Align::kRight: out += "\\qr"; break;
    }
    AppendNumber(out, "\\f", fonts.Number(it.font.family));
    // RTF counts font sizes in half points: 10.5 points becomes 21. The floor of 2 keeps the text
    // at one point or more.
    AppendNumber(out, "\\fs", std::max(2, int(std::lround(it.font.size * 2))));
    if (it.font.bold) out += "\\b";
    if (it.font.italic) out += "\\i";
    // The space ends the last control word. Without it a text "5 kg" after "\fs20" would be read
    // as size 205.
    out += ' ';
    out += RtfText(it.text);
    out += "\\par\n";
}

}  // namespace

QByteArray RtfText(const QString& text) {
    QByteArray out;
    out.reserve(text.size() + 8);
    static const char kHex[] = "0123456789abcdef";
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u == '\r') {
            // A CR LF pair makes one break, written when the LF is reached; a CR alone makes its
            // own.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) continue;
            out += "\\line ";
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u < 0x20 || u == 0x7F) {
            continue;
        } else if (u < 0x80) {
            // Plain ASCII leaves here, a real "?" included, so a "?" from ToCp1252Char below can
            // only mean that the character has no place in the code page.
            out += char(u);
        } else if (const char b = core::ToCp1252Char(c); b != '?') {
            const auto byte = static_cast<unsigned char>(b);
            out += "\\'";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            // Outside the code page: a Unicode escape, with "?" for readers without Unicode.
            AppendNumber(out, "\\u", int(static_cast<int16_t>(u)));
            out += '?';
        }
    }
    return out;
}

QByteArray RtfDocument(const PageModel& model, const QString& title) {
    FontTable fonts;
    // Takes number 0 for the default family, which \deff0 in the header refers to.
    fonts.Number(FontSpec().family);
    QByteArray body;
    body.reserve(qsizetype(model.pages.size()) * 16384);
    int shapeId = 0;
    for (size_t p = 0; p < model.pages.size(); ++p) {
        const Page& page = model.pages[p];
        // The page's first paragraph starts the page and anchors its lines and boxes.
        body += "\\pard\\plain\\fs2";
        // The break comes before every page but the first, so no empty page trails the document.
        if (p > 0) body += "\\page";
        body += ' ';
        for (const DrawItem& it : page.items) {
            if (it.kind != DrawItem::Kind::kText) AppendShape(body, it, ++shapeId);
        }
        body += "\\par\n";
        // Texts need a second pass: each is a paragraph itself and cannot stand inside the anchor
        // paragraph that was just closed.
        for (const DrawItem& it : page.items) {
            if (it.kind == DrawItem::Kind::kText) AppendFrame(body, it, fonts);
        }
    }
    // The size is written as the model gives it; the landscape flag adds its keywords but does not
    // swap width and height.
    const int width = Twips(model.pageSize.width());
    const int height = Twips(model.pageSize.height());
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n";
    out += fonts.Rtf();
    out += "{\\info{\\title ";
    out += RtfText(title);
    out += "}}\n";
    AppendNumber(out, "\\paperw", width);
    AppendNumber(out, "\\paperh", height);
    out += "\\margl0\\margr0\\margt0\\margb0";
    if (model.landscape) out += "\\landscape";
    out += "\\viewkind1\n\\sectd";
    AppendNumber(out, "\\pgwsxn", width);
    AppendNumber(out, "\\pghsxn", height);
    out += "\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0";
    if (model.landscape) out += "\\lndscpsxn";
    out += '\n';
    out += body;
    out += "}\n";
    return out;
}

core::Status WriteRtf(const PageModel& model, const QString& path, const QString& title) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return core::Status::IoError(path + QStringLiteral(": cannot write: ") + file.errorString())
            .With({.fault = core::Fault::kWriteFailed, .file = path});
    }
    const QByteArray bytes = RtfDocument(model, title);
    // A short write or a failed commit returns without replacing the target: QSaveFile writes to a
    // temporary file and discards it when destroyed uncommitted.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        return core::Status::IoError(path + QStringLiteral(": cannot write: ") + file.errorString())
            .With({.fault = core::Fault::kWriteFailed, .file = path});
    }
    return core::Status::Ok();
}

}  // namespace report
