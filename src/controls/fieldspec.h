#pragma once

#include <QString>

#include "platform/xbase/fieldspec.h"
#include "platform/xbase/value.h"

// A field specification as the edits use it: the value type, width, decimals and picture of
// what an edit holds, with the conversions between a value and the edit's text. An edit
// bound to one shows and reads its text through it (see README.md). A table column's
// structure entry (xbase::FieldSpec) converts to one.
class FieldSpec {
public:
    FieldSpec() = default;
    // `type`: N, C, D or L (M counts as C). REQUIRES: length >= 0, 0 <= decimals.
    FieldSpec(char type, int length, int decimals = 0, QString picture = QString());
    // The edit's view of a table column.
    explicit FieldSpec(const xbase::FieldSpec& field, QString picture = QString())
        : FieldSpec(field.type, field.length, field.decimals, std::move(picture)) {}

    // The date field specification that date edits take: type D, width 8, no picture.
    static FieldSpec DateFS() { return FieldSpec('D', 8, 0); }

    char ValType() const { return m_type; }
    int Length() const { return m_length; }
    int Decimals() const { return m_decimals; }
    const QString& Picture() const { return m_picture; }
    void SetPicture(const QString& picture) { m_picture = picture; }
    bool isEmpty() const { return m_type == 0; }

    // The value as the field shows it: by the picture when there is one, else numbers as
    // Str(value, length, decimals), text padded to the length, dates in the date format,
    // logic as T or F.
    QString Transform(const xbase::Value& value) const;
    // The picture a number of this field is shown with: its own, else the template of
    // Str(value, length, decimals).
    QString NumberPicture() const;
    // The value a shown text stands for (the picture's literals and separators dropped).
    xbase::Value Val(const QString& text) const;

    bool operator==(const FieldSpec&) const = default;

private:
    char m_type = 0;
    int m_length = 0;
    int m_decimals = 0;
    QString m_picture;
};
