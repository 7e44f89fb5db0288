#pragma once

#include <QString>

#include "platform/core/status.h"
#include "platform/report/page_model.h"
#include "platform/report/report_definition.h"

class QFont;
class QPainter;
class QPagedPaintDevice;

// Turns a laid-out report into output: painted pages (preview, printer), a PDF file, or text.
namespace report {

// The Qt font of a report font.
QFont ToFont(const FontSpec& spec);

// Millimetres of height `text` takes in `font` wrapped into `widthMm` millimetres.
double WrappedTextHeight(const FontSpec& font, double widthMm, const QString& text);

// Paints page `index` of `model` on `painter`, whose device shows the whole page
// (`deviceWidth` device pixels across).
void PaintPage(QPainter& painter, const PageModel& model, size_t index, double deviceWidth);

// Paints every page on a paged device (a printer or a PDF writer) whose page layout has
// already been set to the model's size and orientation with no margins.
core::Status PaintAll(QPagedPaintDevice& device, const PageModel& model);

// Writes the pages as a PDF file, whole or not at all.
core::Status WritePdf(const PageModel& model, const QString& path, const QString& title);

// The report as text: with a separator one line per band holding text, its values joined
// by the separator (quoted when asked); otherwise the texts placed by position at ten
// characters per inch. Lines end in CR LF.
QString ExportText(const PageModel& model, const Definition& definition);

// Writes ExportText to `path` in the definition's encoding, whole or not at all.
core::Status WriteText(const PageModel& model, const Definition& definition, const QString& path);

}  // namespace report
