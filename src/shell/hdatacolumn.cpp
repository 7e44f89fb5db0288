/*
 * Provides a grid column whose cell editor and title decoration can be chosen. CONTROLSYM stores
 * the edit class with its list or caption, and GETEDITOBJECT later builds the matching control,
 * styles it like the grid and loads the cell's value. SETFIELDBUTTON and SETFIELDBMP keep their
 * own argument lists but share one title bitmap, so the later call decides it. TitleDecoration
 * reads that state when the title's picture is asked for.
 */
#include "shell/hdatacolumn.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionButton>

#include "platform/grid/b_browser.h"
#include "platform/gui/control_kinds.h"

namespace {

const QString kSingleLineEdit = QStringLiteral("SINGLELINEEDIT");
const QString kComboBox = QStringLiteral("COMBOBOX");
const QString kCheckBox = QStringLiteral("CHECKBOX");

// `args` with each missing (or nil) position replaced by its default.
QVariantList WithDefaults(const QVariantList& args, const QVariantList& defaults) {
    // The result has the length of the defaults, so surplus arguments are dropped. For
    // SETFIELDBUTTON, {5, nil, "x"} gives 5, 0, "x", 8 and the remaining defaults.
    QVariantList out = defaults;
    for (int i = 0; i < std::min(args.size(), defaults.size()); ++i) {
        if (args[i].isValid()) out[i] = args[i];
    }
    return out;
}

}  // namespace

HDATACOLUMN::HDATACOLUMN(int fieldPos, const QString& caption)
    : grid::bDataColumn(fieldPos, caption) {}

QString HDATACOLUMN::CONTROLSYM(const QString& classSym, const QVariant& extra) {
    // Upper case here lets the comparisons with the class constants ignore the caller's spelling.
    m_editClass = classSym.isEmpty() ? kSingleLineEdit : classSym.toUpper();
    if (m_editClass == kComboBox) {
        m_items = extra.toStringList();
    } else {
        m_checkCaption = extra.typeId() == QMetaType::QString ? extra.toString() : Caption();
    }
    return m_editClass;
}

QWidget* HDATACOLUMN::GETEDITOBJECT(QWidget* owner) {
    // Covers a column on which CONTROLSYM was never called.
    if (m_editClass.isEmpty()) m_editClass = kSingleLineEdit;
    QWidget* control = nullptr;
    if (m_editClass == kComboBox) {
        auto* combo = new QComboBox(owner);
        combo->addItems(m_items);
        // The list drops 100 pixels below the cell at least.
        combo->view()->setMinimumHeight(100);
        combo->setFrame(false);
        control = combo;
    } else if (m_editClass == kCheckBox) {
        // Only a check box gets the check-box set-up and its caption.
        control = new QCheckBox(m_checkCaption, owner);
    } else {
        auto* edit = new QLineEdit(owner);  // scrolls sideways as the text grows
        edit->setFrame(false);
        // The limit is the field's length and is set before the text is loaded, because QLineEdit
        // also cuts text set later to it.
        if (FieldSpec().type == 'C' && FieldSpec().length > 0) edit->setMaxLength(FieldSpec().length);
        control = edit;
    }
    // One background and a text colour that stays readable on it.
    QPalette palette = control->palette();
    // The roles a check box or combo box may paint with take the edit colours, so the three kinds
    // of editor look alike in a cell.
    const QColor base = palette.color(QPalette::Base);
    palette.setColor(QPalette::Window, base);
    palette.setColor(QPalette::Button, base);
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Text));
    palette.setColor(QPalette::ButtonText, palette.color(QPalette::Text));
    control->setPalette(palette);
    control->setAutoFillBackground(true);
    // The owner is the grid's viewport, so the grid itself is one parent up; under another parent
    // the control keeps its default font.
    if (auto* grid = qobject_cast<grid::bBrowser*>(owner ? owner->parentWidget() : nullptr)) {
        control->setFont(grid->DataView().font);
    }
    if (auto* check = qobject_cast<QCheckBox*>(control)) {
        check->setChecked(Value().logic());
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // The field's padding is trimmed to match the list items. A value not in the list gives
        // -1, which leaves the combo box without a selection.
        combo->setCurrentIndex(combo->findText(Value().string().trimmed()));
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(Value().string());
    }
    return control;
}

void HDATACOLUMN::SETFIELDBUTTON(const QVariantList& args) {
    m_button = WithDefaults(args, {2, 0, QStringLiteral("*"), 8, QString(), 0, 0, 0, 0, 0, false});
    // Position 4 holds the bitmap name and position 2 the button text. Without a name the shared
    // bitmap is cleared, even one set by SETFIELDBMP.
    const QString bitmap = m_button[4].toString();
    m_titleBitmap = bitmap.isEmpty() ? QPixmap() : gui::LoadImageResource(bitmap);
}

void HDATACOLUMN::SETFIELDBMP(const QVariantList& args) {
    m_bitmapArgs = WithDefaults(args, {QString(), 0, 0, 0, 0, 0, false});
    const QString bitmap = m_bitmapArgs[0].toString();
    m_titleBitmap = bitmap.isEmpty() ? QPixmap() : gui::LoadImageResource(bitmap);
}

// The title shows the bitmap, or for a button without one a small button with its text.
QPixmap HDATACOLUMN::TitleDecoration() const {
    // A loaded bitmap wins; with neither bitmap nor button the null pixmap returned means no
    // decoration.
    if (!m_titleBitmap.isNull() || m_button.isEmpty()) return m_titleBitmap;
    const QString text = m_button[2].toString();
    QPixmap button(18, 16);
    // A new QPixmap has undefined contents, so it must be filled before painting.
    button.fill(Qt::transparent);
    QPainter painter(&button);
    painter.setPen(Qt::black);
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and height,
    // so 17 by 15 outlines the full 18 by 16.
    painter.drawRect(button.rect().adjusted(0, 0, -1, -1));
    painter.drawText(button.rect(), Qt::AlignCenter, text);
    return button;
}
