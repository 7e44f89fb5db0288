#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include "platform/grid/b_data_column.h"

// A grid column edited with a control of its choice (a single-line edit, a combo box filled
// from a list, or a check box with a caption of its own), with a button or a picture in its
// title.
class HDATACOLUMN : public grid::bDataColumn {
public:
    explicit HDATACOLUMN(int fieldPos, const QString& caption = {});

    QStringList CBARRAY() const { return m_items; }
    void CBARRAY(const QStringList& items) { m_items = items; }
    // Sets the edit class: "" means "SINGLELINEEDIT"; "COMBOBOX" takes `extra` (a list, empty
    // when missing) as CBARRAY; any other class takes `extra` as its check caption when it is
    // text, else the column's caption. Returns the class.
    QString CONTROLSYM(const QString& classSym = {}, const QVariant& extra = {});
    QString CheckCaption() const { return m_checkCaption; }

    // The editor for a cell, inside `owner` (the grid's viewport); see CreateEditor.
    QWidget* GETEDITOBJECT(QWidget* owner);
    QWidget* CreateEditor(QWidget* parent) override { return GETEDITOBJECT(parent); }

    // A button in the column's title; missing arguments take 2, 0, "*", 8, no bitmap, 0, 0,
    // 0, 0, 0, FALSE. A bitmap name the resources do not hold gives no bitmap.
    void SETFIELDBUTTON(const QVariantList& args = {});
    // A bitmap in the column's title; missing arguments take no bitmap, 0 (five times), FALSE.
    void SETFIELDBMP(const QVariantList& args = {});
    // The arguments in force after the defaults, and the loaded bitmap.
    const QVariantList& FieldButton() const { return m_button; }
    const QVariantList& FieldBitmap() const { return m_bitmapArgs; }
    QPixmap TitleBitmap() const { return m_titleBitmap; }

    QPixmap TitleDecoration() const override;

private:
    QString m_editClass;
    QStringList m_items;
    QString m_checkCaption;
    QVariantList m_button;
    QVariantList m_bitmapArgs;
    QPixmap m_titleBitmap;
};
