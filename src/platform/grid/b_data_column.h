#pragma once

#include <functional>

#include <QString>
#include <QVariant>

#include "platform/core/status.h"
#include "platform/xbase/fieldspec.h"
#include "platform/xbase/value.h"

class QPixmap;
class QRect;
class QWidget;

// One column of a grid over one field of the grid's server: caption (CR LF gives two lines),
// width in pixels, alignment (0 by the field's type, 1 left, 2 right, 3 centred), editable
// flag, picture, and a check box in place of text for a logical field.
//
// Subclasses may make the cell editor themselves (CreateEditor), as a column that edits with
// a combo box or a check box does.
namespace grid {

class bDataColumn {
public:
    static constexpr int kFitToContent = -1;
    static constexpr int kDefaultWidth = 0;

    explicit bDataColumn(int fieldPos, const QString& caption = {});
    virtual ~bDataColumn();
    bDataColumn(const bDataColumn&) = delete;
    bDataColumn& operator=(const bDataColumn&) = delete;

    int FieldPos() const { return m_fieldPos; }
    // The field's description; set when the column is added to a grid.
    const xbase::FieldSpec& FieldSpec() const { return m_field; }
    QString FieldName() const { return m_field.name; }
    void SetFieldSpec(const xbase::FieldSpec& spec) { m_field = spec; }

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption) { m_caption = caption; }
    int Width() const { return m_width; }
    void SetWidth(int pixels) { m_width = pixels; }
    int Alignment() const { return m_alignment; }
    void SetAlignment(int alignment) { m_alignment = alignment; }
    bool Editable() const { return m_editable; }
    void SetEditable(bool editable) { m_editable = editable; }
    // What the grid tells a user who types into a cell of this column when it cannot be
    // edited in a grid that can; empty: the grid's own words.
    QString ReadOnlyNote() const { return m_readOnlyNote; }
    void SetReadOnlyNote(const QString& note) { m_readOnlyNote = note; }
    QString Picture() const { return m_picture; }
    void SetPicture(const QString& picture) { m_picture = picture; }
    bool CheckBox() const { return m_checkBox; }
    void SetCheckBox(bool on) { m_checkBox = on; }

    // The value of the cell being edited (or last shown as current); set by the grid before
    // an editor is made.
    const xbase::Value& Value() const { return m_value; }
    void SetValue(const xbase::Value& v) { m_value = v; }

    // How the text of an editor of this column becomes the cell's value: by default the
    // field's own reading (ValueFromText). A column may read its texts another way (a
    // quantity typed as "1 1/2") or refuse a text with a message, which the grid shows while
    // the cell keeps its value.
    using TextReader = std::function<core::Result<xbase::Value>(const QString& text)>;
    void SetTextReader(TextReader reader) { m_textReader = std::move(reader); }
    core::Result<xbase::Value> ReadText(const QString& text) const;

    // Makes the editor for a cell of this column inside `parent` (the grid's viewport), or
    // nullptr for the grid's own editor.
    virtual QWidget* CreateEditor(QWidget* parent) {
        (void)parent;
        return nullptr;
    }
    // Where the editor goes, given the cell's rectangle.
    virtual QRect EditorRect(const QRect& cell) const;
    // A picture shown in the column's title beside the caption; none by default.
    virtual QPixmap TitleDecoration() const;

private:
    int m_fieldPos;
    xbase::FieldSpec m_field;
    QString m_caption;
    QString m_readOnlyNote;
    int m_width = kDefaultWidth;
    int m_alignment = 0;
    bool m_editable = true;
    QString m_picture;
    bool m_checkBox = false;
    xbase::Value m_value;
    TextReader m_textReader;
};

}  // namespace grid
