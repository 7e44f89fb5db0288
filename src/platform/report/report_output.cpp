/*
 * Draws a finished page model onto paint devices and writes it out as PDF or text. Painting goes
 * through one path: WritePdf hands a PDF writer to PaintAll, which calls PaintPage for each page
 * and scales millimetres to device pixels. Text takes another path: ExportText rebuilds lines from
 * the text items' bands and positions, and WriteText encodes the result. Nothing is kept between
 * calls. Both file writers go through QSaveFile, so the target is replaced at commit and an
 * earlier file survives a failure before that.
 */
#include "platform/report/report_output.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPageLayout>
#include <QPdfWriter>
#include <QSaveFile>

#include "platform/core/codepage.h"
#include "platform/core/trailing_blanks.h"

namespace report {
namespace {

constexpr double kMmPerChar = 2.54;  // ten characters per inch in the text export

int AlignFlags(const DrawItem& it) {
    int flags = Qt::AlignVCenter;
    switch (it.align) {
        case Align::kLeft: flags |= Qt::AlignLeft; break;
        case Align::kCenter: flags |= Qt::AlignHCenter; break;
        case Align::kRight: flags |= Qt::AlignRight; break;
    }
    // Wrapped text starts at the top of its rectangle. The centring bit has to be cleared first,
    // as two vertical alignments in one flag set would conflict.
    if (it.wrap) flags = (flags & ~Qt::AlignVCenter) | Qt::AlignTop | Qt::TextWordWrap;
    return flags;
}

// A value as CSV readers expect it: quoted (quotes doubled) when it holds the separator, a
// quote or a line break, as is otherwise.
QString Quote(const QString& text, const QString& separator) {
    // With ";" as separator, a;b becomes "a;b" and 5" becomes "5""", while plain 12 stays as it
    // is.
    if (!text.contains(separator) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        return text;
    }
    // The text is copied first because replace() works in place and the parameter is const.
    return QLatin1Char('"') + QString(text).replace(QLatin1String("\""), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

}  // namespace

QFont ToFont(const FontSpec& spec) {
    QFont f(spec.family);
    f.setPointSizeF(spec.size);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    return f;
}

double WrappedTextHeight(const FontSpec& font, double widthMm, const QString& text) {
    // Measured at a fixed 720 dots per inch, where the font's points are exact; the same
    // wrapping happens on every device the page is painted on, as it scales the page whole.
    constexpr double kDpi = 720.0;
    QFont f = ToFont(font);
    // At 720 dots per inch a point is ten pixels, so 10 pt gives 100 and sizes are kept to a tenth
    // of a point. The floor of 1 is there because Qt refuses a pixel size of zero.
    f.setPixelSize(std::max(1, int(std::lround(font.size * kDpi / 72.0))));
    const QFontMetricsF metrics(f);
    const double widthPx = widthMm / 25.4 * kDpi;
    // The rectangle is far taller than any text, so the width alone decides where lines break and
    // the returned height is the full height needed.
    const QRectF r = metrics.boundingRect(QRectF(0, 0, widthPx, 1e7),
                                          Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    return r.height() * 25.4 / kDpi;
}

void PaintPage(QPainter& painter, const PageModel& model, size_t index, double deviceWidth) {
    // An index past the end draws nothing, and a page without width would make the scale below a
    // division by zero.
    if (index >= model.pages.size() || model.pageSize.width() <= 0) return;
    // One factor serves both axes, which keeps proportions: a 210 mm page on 2100 pixels gives 10
    // pixels per millimetre.
    const double scale = deviceWidth / model.pageSize.width();
    auto px = [scale](const QRectF& r) {
        return QRectF(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale);
    };
    // Pen, brush and font change from item to item; save and restore give the caller its painter
    // back as it was.
    painter.save();
    for (const DrawItem& it : model.pages[index].items) {
        QPen pen(Qt::black);
        // A thin rule keeps at least one device pixel: 0.1 mm at 4 pixels per millimetre would be
        // 0.4 and is drawn as 1.
        pen.setWidthF(std::max(1.0, it.lineWidth * scale));
        painter.setPen(pen);
        switch (it.kind) {
            case DrawItem::Kind::kLine:
                // The line is the rectangle's diagonal, so zero height gives a horizontal rule and
                // zero width a vertical one.
                painter.drawLine(px(it.rect).topLeft(), px(it.rect).bottomRight());
                break;
            case DrawItem::Kind::kBox:
                // Without this a brush the caller had set would fill the box and cover items drawn
                // earlier.
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(px(it.rect));
                break;
            case DrawItem::Kind::kText:
                painter.setFont(ToFont(it.font));
                painter.drawText(px(it.rect), AlignFlags(it), it.text);
                break;
        }
    }
    painter.restore();
}

core::Status PaintAll(QPagedPaintDevice& device, const PageModel& model) {
    QPainter painter;
    const core::Status refused = core::Status::IoError(QStringLiteral("printing failed"))
                                     .With({.fault = core::Fault::kPrintFailed});
    if (!painter.begin(&device)) return refused.WithContext(QStringLiteral("cannot start"));
    const double width = device.width();
    for (size_t i = 0; i < model.pages.size(); ++i) {
        // begin() has already opened the first page, so a new one is asked for from the second on;
        // asking earlier would leave a blank sheet in front.
        if (i > 0 && !device.newPage()) {
            painter.end();
            return refused.WithContext(QStringLiteral("cannot start a new page"));
        }
        PaintPage(painter, model, i, width);
    }
    if (!painter.end()) return refused;
    return core::Status::Ok();
}

core::Status WritePdf(const PageModel& model, const QString& path, const QString& title) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return core::Status::IoError(path + QStringLiteral(": cannot write: ") + file.errorString())
            .With({.fault = core::Fault::kWriteFailed, .file = path});
    }
    {
        // The writer lives in its own block so that it is gone before the file it writes to is
        // committed.
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QCoreApplication::applicationName());
        writer.setResolution(300);
        // Portrait holds for landscape reports too: the model's size is already turned, and
        // Landscape here would turn it a second time.
        writer.setPageLayout(QPageLayout(QPageSize(model.pageSize, QPageSize::Millimeter),
                                         QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        if (core::Status s = PaintAll(writer, model); !s.ok()) {
            file.cancelWriting();
            return s.WithContext(path);
        }
    }
    if (!file.commit()) {
        return core::Status::IoError(path + QStringLiteral(": cannot write: ") + file.errorString())
            .With({.fault = core::Fault::kWriteFailed, .file = path});
    }
    return core::Status::Ok();
}

QString ExportText(const PageModel& model, const Definition& definition) {
    QString out;
    const QString crlf = QStringLiteral("\r\n");
    for (const Page& page : model.pages) {
        // Items of one band instance stay together, in the order drawn.
        std::map<int, std::vector<const DrawItem*>> bands;
        for (const DrawItem& it : page.items) {
            if (it.kind == DrawItem::Kind::kText) bands[it.band].push_back(&it);
        }
        for (auto& [serial, items] : bands) {
            std::stable_sort(items.begin(), items.end(), [](const DrawItem* a, const DrawItem* b) {
                if (std::fabs(a->rect.y() - b->rect.y()) > 0.5) return a->rect.y() < b->rect.y();
                return a->rect.x() < b->rect.x();
            });
            if (!definition.textSeparator.isEmpty()) {
                QStringList values;
                // An item with empty text still adds an empty value, so the values after it keep
                // their column.
                for (const DrawItem* it : items) {
                    values << (definition.textQuote ? Quote(it->text, definition.textSeparator)
                                                    : it->text);
                }
                out += values.join(definition.textSeparator) + crlf;
                continue;
            }
            QString line;
            double lineY = items.empty() ? 0 : items.front()->rect.y();
            for (const DrawItem* it : items) {
                // Each item is compared with the first item of its row, not with its neighbour, so
                // small offsets cannot add up: after a row started at 10.0, an item at 10.4 stays
                // and one at 10.6 opens a new line.
                if (std::fabs(it->rect.y() - lineY) > 0.5) {
                    out += line + crlf;
                    line.clear();
                    lineY = it->rect.y();
                }
                // Columns count from the left margin: with a 10 mm margin, x = 35.4 mm gives 25.4
                // / 2.54 = column 10.
                const int col = int(std::lround((it->rect.x() - definition.margins.left()) / kMmPerChar));
                const int width = int(std::lround(it->rect.width() / kMmPerChar));
                QString text = it->text;
                // Padding replaces the alignment that painting would do: 12.50 right-aligned in 8
                // characters gets three blanks in front. Text wider than its field is not cut.
                if (it->align == Align::kRight && text.size() < width) {
                    text = text.rightJustified(width);
                } else if (it->align == Align::kCenter && text.size() < width) {
                    text = QString((width - text.size()) / 2, QLatin1Char(' ')) + text;
                }
                if (line.size() < col) line += QString(col - line.size(), QLatin1Char(' '));
                else if (!line.isEmpty()) line += QLatin1Char(' ');
                line += text;
            }
            out += core::WithoutTrailingBlanks(std::move(line)) + crlf;
        }
    }
    return out;
}

core::Status WriteText(const PageModel& model, const Definition& definition, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return core::Status::IoError(path + QStringLiteral(": cannot write: ") + file.errorString())
            .With({.fault = core::Fault::kWriteFailed, .file = path});
    }
    const QString text = ExportText(model, definition);
    // The three bytes in front are the UTF-8 byte order mark, by which a reader can tell the file
    // from one in a Windows code page.
    const QByteArray bytes = definition.textEncoding == Definition::TextEncoding::kUtf8
                                 ? QByteArray("\xEF\xBB\xBF") + text.toUtf8()
                                 : core::ToCp1252(text);
    // After a short write commit() is not tried, so the unfinished data never replaces the target.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        return core::Status::IoError(path + QStringLiteral(": cannot write: ") + file.errorString())
            .With({.fault = core::Fault::kWriteFailed, .file = path});
    }
    return core::Status::Ok();
}

}  // namespace report
