/*
 * Converts between a typed value and the text an edit shows for it. A picture decides the form
 * when there is one; without it the value type does, and numbers then go through a template built
 * from length and decimals.
 */
#include "controls/fieldspec.h"

#include "platform/xbase/picture.h"

FieldSpec::FieldSpec(char type, int length, int decimals, QString picture)
    : m_type(type == 'M' ? 'C' : type),
      m_length(length),
      m_decimals(decimals),
      m_picture(std::move(picture)) {}

QString FieldSpec::Transform(const xbase::Value& value) const {
    if (!m_picture.isEmpty()) return xbase::Transform(value, m_picture);
    switch (m_type) {
        case 'N': return xbase::TransformNumber(value.number(), NumberPicture());
        case 'C': return value.string().leftJustified(m_length, u' ', true);
        case 'D': return xbase::TransformDate(value.date(), QString());
        case 'L': return value.logic() ? QStringLiteral("T") : QStringLiteral("F");
        default: return xbase::Transform(value, QString());
    }
}

QString FieldSpec::NumberPicture() const {
    if (!m_picture.isEmpty()) return m_picture;
    // Str(value, length, decimals): the template of that width and those decimals.
    const int intWidth = m_decimals > 0 ? m_length - m_decimals - 1 : m_length;
    // The point takes one place: length 8 with 2 decimals gives "99999.99". One integer digit
    // stays in any case, so length 2 with 2 decimals gives "9.99", wider than the length.
    QString tmpl = QString(qMax(1, intWidth), u'9');
    if (m_decimals > 0) tmpl += u'.' + QString(m_decimals, u'9');
    return tmpl;
}

xbase::Value FieldSpec::Val(const QString& text) const {
    char type = m_type == 0 ? 'C' : m_type;
    return xbase::PicTextToValue(text, m_picture, QString(QLatin1Char(type)));
}
