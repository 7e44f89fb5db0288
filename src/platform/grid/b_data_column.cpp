/*
 * Supplies a grid column's default behaviour, which subclasses or a text reader can replace.
 */
#include "platform/grid/b_data_column.h"

#include <QPixmap>
#include <QRect>

#include "platform/grid/cell_text.h"

namespace grid {

bDataColumn::bDataColumn(int fieldPos, const QString& caption)
    : m_fieldPos(fieldPos), m_caption(caption) {}

bDataColumn::~bDataColumn() = default;

core::Result<xbase::Value> bDataColumn::ReadText(const QString& text) const {
    // A reader's refusal is final, with no second try by ValueFromText, which needs m_field set
    // beforehand.
    return m_textReader ? m_textReader(text) : ValueFromText(m_field, text);
}

// The editor covers the whole cell unless a subclass overrides this.
QRect bDataColumn::EditorRect(const QRect& cell) const { return cell; }

QPixmap bDataColumn::TitleDecoration() const { return {}; }

}  // namespace grid
