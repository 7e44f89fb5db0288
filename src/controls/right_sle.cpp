/*
 * Keeps an edit's stored value and its shown text in step. m_valueText links the two: while the
 * text still equals it, the stored value stands, and once it differs the text is read back (a
 * numeric field specification reads the text in either case). PICTURE, FIELDSPEC and
 * UPDATEFIELDSPEC go through ApplyPicture, which replaces the formatted string that Display, Type
 * and Length consult, so a new picture must be in place before a value is shown again. Commands
 * and methods called by name run at once, inside the call.
 */
#include "controls/right_sle.h"

#include <cmath>

#include <QCoreApplication>
#include <QDate>
#include <QFocusEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QTimer>

#include "controls/edit_command_event.h"
#include "controls/right_sle_formatted_string.h"
#include "platform/gui/window_events.h"
#include "platform/notify/notifier.h"
#include "platform/xbase/date_text.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/runtime_settings.h"
#include "platform/xbase/user_locale.h"
#include "platform/xbase/value_ops.h"

RIGHTSLE::RIGHTSLE(QWidget* owner) : QLineEdit(owner) {
    const xbase::UserLocale& loc = xbase::CurrentLocale();
    CSTRIPSET = QString(loc.thousandsSeparator) + QStringLiteral("()$ ");
    // Its window hears of each change of the text and of the focus (EDITCHANGE,
    // EDITFOCUSCHANGE), as of any edit.
    gui::WatchEdit(this);
}

RIGHTSLE::~RIGHTSLE() = default;

// ---- Value and text -----------------------------------------------------------------------

QString RIGHTSLE::Display(const xbase::Value& value) const {
    if (value.isNil()) return m_formatted ? m_formatted->EMPTYVALUE() : QString();
    if (m_fieldSpec && !m_fieldSpec->isEmpty()) {
        // Works on a copy: the formatted string's picture takes precedence for this display, and
        // the stored specification stays unchanged.
        FieldSpec fs = *m_fieldSpec;
        if (m_formatted) fs.SetPicture(m_formatted->Picture());
        return fs.Transform(value);
    }
    if (m_formatted) return xbase::Transform(value, m_formatted->Picture());
    if (value.isNumber()) {
        // Shortest form without grouping: 1234.5 becomes "1234,5" where the locale's decimal point
        // is a comma.
        return QString::number(value.number(), 'f', QLocale::FloatingPointShortest)
            .replace(u'.', xbase::CurrentLocale().decimalPoint);
    }
    return xbase::Transform(value, QString());
}

xbase::Value RIGHTSLE::VALUE() const {
    const QString shown = text();
    if (m_fieldSpec && m_fieldSpec->ValType() == 'N') return m_fieldSpec->Val(shown);
    // Keeps digits the display dropped: 1.234 shown as 1.23 by a two-decimal picture still returns
    // 1.234 until the text changes.
    if (shown == m_valueText) return m_value;
    if (m_fieldSpec && !m_fieldSpec->isEmpty()) return m_fieldSpec->Val(shown);
    if (m_formatted) {
        return xbase::PicTextToValue(shown, m_formatted->Picture(),
                                     QString(QLatin1Char(m_formatted->Type())));
    }
    // With neither picture nor specification, the type of the last stored value decides how the
    // text is read; after nil it is taken as a string.
    switch (m_value.type()) {
        case xbase::Value::Type::kNumber: return xbase::Value(xbase::ReadLocaleNumber(shown));
        case xbase::Value::Type::kDate:
            return xbase::Value(xbase::TextToDate(shown, xbase::DateFormat(), xbase::Epoch()));
        case xbase::Value::Type::kLogic:
            return xbase::Value(xbase::PicTextToLogic(shown, QString(), false));
        default: return xbase::Value(shown);
    }
}

void RIGHTSLE::VALUE(const xbase::Value& value) {
    m_value = value;
    // Set before setText, because a listener to its change signal may call VALUE(), which compares
    // the text with m_valueText.
    m_valueText = Display(value);
    setText(m_valueText);
    m_forceModified = false;
    m_valueChanged = false;
}

QString RIGHTSLE::TRIMVALUE() const {
    const xbase::Value v = VALUE();
    // A false logic value counts as empty in xBase, so logic values are let through to be shown as
    // text.
    if (xbase::IsEmpty(v) && !v.isLogic()) return QString();
    if (v.isString()) return v.string().trimmed();
    if (v.isNumber()) {
        // The decimal point stays a dot here, whereas Display puts in the locale's.
        return QString::number(v.number(), 'f', QLocale::FloatingPointShortest);
    }
    return xbase::Transform(v, QString()).trimmed();
}

QString RIGHTSLE::ZEROPAD() const {
    xbase::Value v = VALUE();
    double n = v.isString() ? xbase::ReadLocaleNumber(v.string()) : v.number();
    // Rounds to a whole number before padding: 42.6 with a Length() of 5 gives "00043". A number
    // longer than that is not cut.
    QString digits = QString::number(qint64(std::llround(std::fabs(n))));
    if (n < 0) digits.prepend(u'-');
    return digits.rightJustified(Length(), u'0');
}

void RIGHTSLE::TextValue(const QString& shown) { setText(shown); }

RIGHTSLE::Selection RIGHTSLE::SELECTION() const {
    if (hasSelectedText()) return {selectionStart(), selectionEnd()};
    return {cursorPosition(), cursorPosition()};
}

void RIGHTSLE::SELECTION(Selection selection) {
    // A negative finish means the end of the text: {0, -1} on "2024" selects positions 0 to 4.
    if (selection.finish < 0) selection.finish = int(text().size());
    if (selection.start == selection.finish) {
        setCursorPosition(selection.start);
    } else {
        setSelection(selection.start, selection.finish - selection.start);
    }
}

void RIGHTSLE::SetModified(bool modified) {
    setModified(modified);
    // Modified() is true if either flag is set, so clearing one alone would not be enough.
    if (!modified) m_forceModified = false;
}

// ---- Picture, field specification, type -----------------------------------------------

void RIGHTSLE::ApplyPicture(const QString& picture) {
    m_picture = picture;
    if (picture.isEmpty()) {
        m_formatted.reset();
    } else {
        // The type set through TYPE wins, then the field specification's, then the one the picture
        // implies.
        char type = m_typeOverride;
        if (type == 0 && m_fieldSpec && !m_fieldSpec->isEmpty()) type = m_fieldSpec->ValType();
        if (type == 0) type = xbase::PictureType(picture);
        CREATEFORMATTEDSTRING(picture, type);
    }
    setAlignment(Type() == 'N' ? Qt::AlignRight | Qt::AlignVCenter
                               : Qt::AlignLeft | Qt::AlignVCenter);
}

void RIGHTSLE::PICTURE(const QString& picture) {
    // A copy first: `picture` may be the formatted string's own, which goes next.
    const QString newPicture = picture;
    if (m_fieldSpec || m_formatted) ApplyPicture(QString());
    if (m_fieldSpec && !m_fieldSpec->isEmpty()) m_fieldSpec->SetPicture(newPicture);
    ApplyPicture(newPicture);
    // Takes the picture back from the formatted string, so that specification and formatted string
    // hold the same one.
    if (m_formatted && m_fieldSpec) m_fieldSpec->SetPicture(m_formatted->Picture());
    // Shows the stored value in the new form when the text still shows it.
    if (text() == m_valueText) VALUE(m_value);
}

void RIGHTSLE::FIELDSPEC(const std::optional<FieldSpec>& fieldSpec) {
    // An edit that had neither a specification nor a picture keeps its text and value.
    if (m_fieldSpec || m_formatted) {
        setText(QString());
        m_value = xbase::Value();
        m_valueText.clear();
    }
    ApplyPicture(QString());
    m_fieldSpec = fieldSpec;
    if (!m_fieldSpec || m_fieldSpec->isEmpty()) return;
    QString picture = m_fieldSpec->Picture();
    if (picture.isEmpty() && m_fieldSpec->ValType() == 'D') picture = QStringLiteral("@D");
    // Comes after m_fieldSpec is assigned, since ApplyPicture asks it for the type.
    if (!picture.isEmpty()) ApplyPicture(picture);
    if (m_formatted) m_fieldSpec->SetPicture(m_formatted->Picture());
}

void RIGHTSLE::UPDATEFIELDSPEC(const FieldSpec& fieldSpec) {
    const QString kept = text();
    ApplyPicture(QString());
    m_fieldSpec = fieldSpec;
    ApplyPicture(fieldSpec.Picture());
    setText(kept);
    // setText has just reset the line edit's own modified flag; this one keeps Modified() true.
    m_forceModified = true;
}

char RIGHTSLE::Type() const { return m_formatted ? m_formatted->Type() : 0; }

void RIGHTSLE::TYPE(char type) {
    // Outlives the current formatted string: the next ApplyPicture uses it again, and 0 ends the
    // override.
    m_typeOverride = type;
    if (m_formatted) m_formatted->SetType(type);
}

void RIGHTSLE::CREATEFORMATTEDSTRING(const QString& picture, char type,
                                     const QString& defaultTemplate) {
    // A currency sign in the picture shows the locale's symbol, looked up here and handed
    // to the formatted string.
    if (picture.contains(u'$')) CURRENCYSYMBOL();
    xbase::UserLocale symbols = xbase::CurrentLocale();
    // The symbol and position come from the members, which CURRENCYSYMBOL fills; for a picture
    // without "$" they are whatever an earlier lookup left.
    symbols.currencySymbol = CCURRENCY;
    symbols.currencyPosition = NCURRENCYPOS;
    m_formatted = std::make_unique<RIGHTSLEFORMATTEDSTRING>(picture, type, m_overWrite,
                                                            defaultTemplate, m_scrollMode,
                                                            symbols);
}

int RIGHTSLE::Length() const {
    if (m_formatted) return m_formatted->ITEMPLLEN();
    if (m_fieldSpec && !m_fieldSpec->isEmpty()) return m_fieldSpec->Length();
    return int(text().size());
}

bool RIGHTSLE::IsNumericEdit() const {
    if (m_picture.isEmpty() || !m_formatted) return false;
    return Type() == 'N' || (Type() == 'C' && m_picture.contains(QStringLiteral("99:99")));
}

bool RIGHTSLE::IsDateEdit() const { return !m_picture.isEmpty() && Type() == 'D'; }

void RIGHTSLE::CONTEXTMENU(QMenu* menu) {
    // Otherwise a menu that was replaced would go on sending its commands to this edit.
    if (m_contextMenu) disconnect(m_contextMenu, nullptr, this, nullptr);
    m_contextMenu = menu;
    if (menu == nullptr) return;
    connect(menu, &QMenu::triggered, this, [this](QAction* action) {
        // Actions without data carry no command id and are ignored.
        if (action->data().isValid()) SendCommand(action->data().toInt());
    });
}

// ---- Currency, SETFIELD, beep ---------------------------------------------------------------

QString RIGHTSLE::CURRENCYSYMBOL() {
    const xbase::UserLocale& loc = xbase::CurrentLocale();
    // A locale without a symbol leaves the previous CCURRENCY in place, while the position is
    // still updated.
    if (!loc.currencySymbol.isEmpty()) {
        CCURRENCY = loc.currencySymbol;
        CSTRIPSET += CCURRENCY;
    }
    NCURRENCYPOS = loc.currencyPosition;
    return CCURRENCY;
}

QString RIGHTSLE::SETFIELD(const QString& shown, int sign) {
    return NumberFieldOf().SetField(shown, sign, LMINUSPENDING);
}

void RIGHTSLE::INVALIDACTION() { notify::CurrentNotifier().Beep(); }

// ---- Methods by name, commands ------------------------------------------------------------

bool RIGHTSLE::HasMethod(const QString& name) const {
    // Builds the signature Qt looks up, so "ShowCalc" finds SHOWCALC(). Methods have to be
    // declared in upper case and take no arguments.
    const QByteArray signature = name.toUpper().toLatin1() + "()";
    return metaObject()->indexOfMethod(signature.constData()) >= 0;
}

bool RIGHTSLE::SendMethod(const QString& name) {
    if (!HasMethod(name)) return false;
    // The direct call has finished on return; true says that the method was invoked, not what it
    // achieved.
    return QMetaObject::invokeMethod(this, name.toUpper().toLatin1().constData(),
                                     Qt::DirectConnection);
}

bool RIGHTSLE::SendCommand(int id) {
    // sendEvent delivers before it returns, so the event can live on the stack.
    EditCommandEvent command(id);
    return QCoreApplication::sendEvent(this, &command);
}
