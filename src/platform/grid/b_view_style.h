#pragma once

#include <QColor>
#include <QFont>

// How a part of the grid looks (its captions or its data cells): colours, alignment, font
// and grid lines. Alignment uses the grid's codes: 0 by the field's type, 1 left, 2 right,
// 3 centred. An invalid colour keeps the palette's.
namespace grid {

struct bViewStyle {
    QColor foreground;
    QColor background;
    int alignment = 0;
    QFont font;
    bool gridLines = true;
};

}  // namespace grid
