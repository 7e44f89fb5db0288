#pragma once

#include <memory>
#include <optional>

#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QVariant>

#include "controls/fieldspec.h"
#include "controls/number_field.h"
#include "platform/xbase/value.h"

class QKeyEvent;
class QFocusEvent;
class RIGHTSLEFORMATTEDSTRING;

// The single-line edit on which every edit of the library rests: a value shown through a
// picture or a field specification, numbers keyed from the right (PROCESSNUM), Enter and
// Up/Down moving the focus, the date keys and commands of date edits, and caret placement
// on focus. Every event the widget receives goes to the virtual DISPATCH, so a subclass
// handles what it handles and passes the rest to RIGHTSLE::DISPATCH, which leaves what it
// does not take to the plain edit (PlatformDispatch).
//
// Kinds, by the formatted string's type (see README.md for the type rules): a *numeric
// edit* has a picture and type N, or type C with "99:99" in its picture; a *date edit* has
// a picture and type D. Methods named by SYMMETHOD / SYMCALCMETHOD are found by name among
// the edit's Q_INVOKABLE methods without arguments (HasMethod / SendMethod).
class RIGHTSLE : public QLineEdit {
    Q_OBJECT

public:
    // A selection as the edit counts it: positions from 0, finish after the last character.
    struct Selection {
        int start = 0;
        int finish = 0;
    };

    // INIT: an edit owned by `owner` (its parent window).
    explicit RIGHTSLE(QWidget* owner = nullptr);
    ~RIGHTSLE() override;

    // ---- Public instance variables -----------------------------------------------------
    bool LALIGNCALENDARLEFT = true;
    quint32 FIRSTDAYOFTHEWEEK = 99;  // 1 Sunday, 2 Monday; 99 from the locale when needed
    int NDIRECTION = 1;              // Enter: 1 next control, 2 previous, else nothing
    QString SYMMETHOD = QStringLiteral("SHOWCALENDAR");
    QString SYMCALCMETHOD = QStringLiteral("SHOWCALC");
    bool LSENDFROMBUTTON = false;
    bool LREMEMBERPOSITION = false;
    QString SYMCALCCLASS = QStringLiteral("POPUPCALC");
    QString SYMCALANDARCLASS = QStringLiteral("DLGQVCALENDAR");

    // ---- Value and text ------------------------------------------------------------------
    // The value: a numeric field specification's reading of the text; otherwise the value
    // last assigned while the text still shows it, else the text read by picture and type.
    xbase::Value VALUE() const;
    // Stores `value` and shows it by the field specification or picture (nil: the empty
    // display). Clears the modified flags.
    void VALUE(const xbase::Value& value);
    QString TRIMVALUE() const;
    QString ZEROPAD() const;
    // The text as shown (TextValue); assigning it shows it unchanged.
    QString TextValue() const { return text(); }
    void TextValue(const QString& text);

    Selection SELECTION() const;
    void SELECTION(Selection selection);

    // ---- Picture, field specification, type ------------------------------------------------
    const QString& Picture() const { return m_picture; }
    void PICTURE(const QString& picture);
    const std::optional<FieldSpec>& FieldSpecification() const { return m_fieldSpec; }
    // Assigning clears the text and the picture; a field specification with a picture (or a
    // date one, which takes "@D") brings its picture along. nullopt removes it.
    void FIELDSPEC(const std::optional<FieldSpec>& fieldSpec);
    // Sets the field specification keeping the text; the forced-modified flag is set.
    void UPDATEFIELDSPEC(const FieldSpec& fieldSpec);
    // The formatted string's type (N, C, D, L); 0 while the edit has no picture.
    char Type() const;
    void TYPE(char type);
    RIGHTSLEFORMATTEDSTRING* FormattedString() const { return m_formatted.get(); }
    // Creates the formatted string for `picture`, `type` and `defaultTemplate`.
    void CREATEFORMATTEDSTRING(const QString& picture, char type,
                               const QString& defaultTemplate = QString());
    // Length: the template's width with a picture, else the field's width, else the text's.
    int Length() const;
    bool IsNumericEdit() const;
    bool IsDateEdit() const;

    // ---- Platform edit settings ----------------------------------------------------------
    int FocusSelect() const { return m_focusSelect; }
    void SetFocusSelect(int mode) { m_focusSelect = mode; }
    // 0 never overwrite, 1 always, 2 on key; overwriting applies while INSERTTOGGLEOFF.
    int OverWrite() const { return m_overWrite; }
    void SetOverWrite(int mode) { m_overWrite = mode; }
    int ScrollMode() const { return m_scrollMode; }
    // Modified: the user's change of the text, or the forced-modified flag.
    bool Modified() const { return isModified() || m_forceModified; }
    void SetModified(bool modified);
    bool ForceModified() const { return m_forceModified; }
    void SetForceModified(bool force) { m_forceModified = force; }
    bool ValueChanged() const { return m_valueChanged; }
    void SetValueChanged(bool changed) { m_valueChanged = changed; }
    bool ReadOnly() const { return isReadOnly(); }
    // The context menu shown on a right click; its actions carry their command id as data()
    // and reach DISPATCH as an EditCommandEvent.
    void CONTEXTMENU(QMenu* menu);
    QMenu* ContextMenu() const { return m_contextMenu; }

    // ---- Properties of this edit -------------------------------------------------------------
    QVariant DATERANGE() const { return m_dateRange; }
    void DATERANGE(const QVariant& range) { m_dateRange = range; }
    QVariant HOLIDAY() const { return m_holiday; }
    void HOLIDAY(const QVariant& holidays) { m_holiday = holidays; }
    void OBEYFOCUS(bool on) { m_obeyFocus = on; }
    bool ObeyFocus() const { return m_obeyFocus; }
    void PROCESSENTERKEY(bool on) { m_processEnterKey = on; }
    bool ProcessEnterKey() const { return m_processEnterKey; }
    void PROCESSARROWKEYS(bool on) { m_processArrowKeys = on; }
    bool ProcessArrowKeys() const { return m_processArrowKeys; }
    void DOUBLEASTODAY(bool on) { m_doubleAsToday = on; }
    bool DoubleAsToday() const { return m_doubleAsToday; }
    // The attached button (set by the button code of the library), or null.
    QWidget* PB() const { return m_button; }
    void SetPB(QWidget* button) { m_button = button; }
    int OwnerAlignment() const { return m_ownerAlignment; }
    void SetOwnerAlignment(int value) { m_ownerAlignment = value; }
    // Registers the edit, and its button when it has one, with the window that holds it for
    // owner alignment with `value` (gui::OwnerAlign bits; 0 ends it) and stores the value.
    // When the edit is not held by a window, or its parent is not a window (an edit inside a
    // grid or another control), nothing is registered and the stored value becomes 0.
    void OWNERALIGNMENT(int value);

    // ---- Attached button and popups (right_sle_popups.cpp) ------------------------------------
    // Attaches a SLEBUTTON showing the picture `imageName` at the edit's right end; the edit
    // gives it room. A second call reuses the button.
    void ASSIGNIMAGE(const QString& imageName);
    // Shows the button with the edit, disabled unless the edit is writable and enabled.
    void SHOWPB();
    // Places a popup window under (or over) the edit within the screen's work area.
    void SETORIGIN(QWidget* popup) const;
    // Opens the popup calculator on the edit's number and takes its result.
    Q_INVOKABLE void SHOWCALC();
    // Opens the calendar dialog on the edit's date and takes the picked date.
    Q_INVOKABLE void SHOWCALENDAR();

    // The locale's currency symbol (also added to CSTRIPSET) and position.
    QString CURRENCYSYMBOL();
    int CURRENCYPOSITION() const { return NCURRENCYPOS; }

    // Strips a formatted number to its digits and formats it again by the field
    // specification or picture, times `sign` (1 or -1). The edit's text is not changed.
    QString SETFIELD(const QString& text, int sign);
    // The refusal beep.
    void INVALIDACTION();

    // ---- Events ------------------------------------------------------------------------------
    virtual bool DISPATCH(QEvent* event);
    int PROCESSENTER();
    int PROCESSARROW(int key);
    void CALKEYDOWN(QKeyEvent* event);
    bool RSLEPASTE();
    void PROCESSNUM(QKeyEvent* event);
    // The program-wide Insert-key toggle: TRUE while it is off (Insert pressed an even
    // number of times in the edits).
    static bool INSERTTOGGLEOFF();
    static void SetInsertToggle(bool on);

    // A method of this edit by name (Q_INVOKABLE, no arguments), as SYMMETHOD names them.
    bool HasMethod(const QString& name) const;
    bool SendMethod(const QString& name);

    // Sends the command `id` to the edit as a context-menu pick does.
    bool SendCommand(int id);

    // "today" for the date keys and commands.
    static QDate Today();

protected:
    bool event(QEvent* event) override;
    // What the plain edit does with an event (typing into the picture's positions for
    // character, date and logic pictures, focus handling through FOCUSCHANGE).
    bool PlatformDispatch(QEvent* event);
    bool FOCUSCHANGE(QFocusEvent* event);
    // Posts a selection to take effect after the current event.
    void PostSelect(int start, int finish);
    // Shows `text` keeping the stored value; sets the modified flags.
    void SetKeyedText(const QString& text, int caret);
    // The calculator edits' opening: a left click ends the select-all of the next key; a left
    // double click or the command `calculatorCommand` sends SYMCALCMETHOD. True when sent.
    bool OpenCalculatorOn(QEvent* event, int calculatorCommand);

    bool LSELECTALL = false;
    bool LMINUSPENDING = false;
    QString CSTRIPSET;
    QString CCURRENCY;
    int NCURRENCYPOS = 0;

private:
    bool DispatchClipboardKey(QKeyEvent* event);
    bool DispatchDateEvent(QEvent* event);
    bool DispatchNumericEvent(QEvent* event);
    bool PlatformPictureKey(QKeyEvent* event);
    void ApplyPicture(const QString& picture);
    QString Display(const xbase::Value& value) const;
    // What the keying and SETFIELD format with: picture, field specification, type, length
    // and the locale's symbols.
    NumberField NumberFieldOf() const;
    void NumericCut();

    std::unique_ptr<RIGHTSLEFORMATTEDSTRING> m_formatted;
    QString m_picture;
    std::optional<FieldSpec> m_fieldSpec;
    char m_typeOverride = 0;
    xbase::Value m_value;
    QString m_valueText;  // the text m_value was shown as
    int m_focusSelect = 2;
    int m_overWrite = 0;
    int m_scrollMode = 0;
    bool m_forceModified = false;
    bool m_valueChanged = false;
    bool m_obeyFocus = false;
    bool m_processEnterKey = true;
    bool m_processArrowKeys = false;
    bool m_doubleAsToday = false;
    int m_savedCaret = -1;
    int m_ownerAlignment = 0;
    QVariant m_dateRange;
    QVariant m_holiday;
    QPointer<QWidget> m_button;
    QPointer<QMenu> m_contextMenu;
};
