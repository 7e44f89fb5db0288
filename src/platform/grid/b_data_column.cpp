#include "platform/grid/b_data_column.h"

#include <QPixmap>
#include <QRect>

namespace grid {

bDataColumn::bDataColumn(int fieldPos, const QString& caption)
    : m_fieldPos(fieldPos), m_caption(caption) {}

bDataColumn::~bDataColumn() = default;

QRect bDataColumn::EditorRect(const QRect& cell) const { return cell; }

QPixmap bDataColumn::TitleDecoration() const { return {}; }

}  // namespace grid
