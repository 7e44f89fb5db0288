#pragma once

#include <vector>

#include <QRectF>
#include <QSizeF>
#include <QString>

#include "platform/report/report_definition.h"

// A report laid out once into pages of drawing items (millimetres from the page's top-left
// corner), from which the preview, the printer, PDF files and the text export are made.
namespace report {

struct DrawItem {
    enum class Kind { kText, kLine, kBox };
    Kind kind = Kind::kText;
    QRectF rect;  // for a line: from top-left to bottom-right
    QString text;
    FontSpec font;
    Align align = Align::kLeft;
    bool wrap = false;
    double lineWidth = 0.25;
    int band = 0;  // serial number of the band instance that drew it (for the text export)
};

struct Page {
    std::vector<DrawItem> items;
};

struct PageModel {
    QSizeF pageSize;  // mm, orientation applied
    bool landscape = false;
    std::vector<Page> pages;

    // Every page and item as lines of text, for tests and diagnostics.
    QString ToText() const;
};

}  // namespace report
