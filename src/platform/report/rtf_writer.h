#pragma once

#include <QByteArray>
#include <QString>

#include "platform/core/status.h"
#include "platform/report/page_model.h"

// A laid-out report as an RTF document that word processors open and edit: each page of the
// model becomes a page of the document, each text a frame at its place (its font, size,
// weight and alignment), each line and box a drawing shape at its place, pages separated by
// page breaks. Text is written in Windows-1252 with RTF's escapes; characters outside the
// code page as Unicode escapes.
namespace report {

QByteArray RtfDocument(const PageModel& model, const QString& title);

// Writes RtfDocument to `path`, whole or not at all.
core::Status WriteRtf(const PageModel& model, const QString& path, const QString& title);

// `text` as the body of an RTF group: "\", "{" and "}" escaped, bytes above 127 as "\'hh",
// line breaks as "\line", tabs as "\tab", other control characters dropped.
QByteArray RtfText(const QString& text);

}  // namespace report
