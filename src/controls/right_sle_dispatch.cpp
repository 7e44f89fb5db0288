// The edit's event handling: which events the right-aligned edit takes over and which it
// leaves to the plain edit.
#include <algorithm>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include "controls/edit_command_event.h"
#include "controls/right_sle.h"
#include "controls/right_sle_formatted_string.h"
#include "platform/core/trailing_blanks.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/runtime_settings.h"
#include "platform/xbase/value_ops.h"

namespace {

// Sorts the edit's events by state and type, then hands on what is left. A key press first updates
// the shared Insert toggle in event(), then DISPATCH tries clipboard keys, read-only, Enter, the
// arrows and finally the date or numeric handler. What these leave goes to PlatformDispatch, which
// deals with focus, the context menu and picture typing before QLineEdit sees the event.
// Ctrl+Enter and paste don't act directly: they post events that come back in through event(), so
// they obey the same rules as real input.
constexpr int kCommandToday = 22580;
constexpr int kCommandCalendar = 22581;

// One flag for all edits, not one per edit. PROCESSNUM overwrites only while it is false and
// m_overWrite is 1 or 2.
bool g_insertToggle = false;

bool IsEnter(const QKeyEvent* k) {
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

// Looks at the first character only. Keys such as Shift carry no text, so the empty test has to
// come before the index.
bool IsPrintable(const QKeyEvent* k) {
    return !k->text().isEmpty() && k->text()[0].isPrint();
}

// Ctrl with X, C, V or Z, or the platform's own keys for cut, copy, paste and undo.
bool IsClipboardKey(const QKeyEvent* k) {
    const Qt::KeyboardModifiers mods = k->modifiers();
    // Alt is ruled out because AltGr can arrive as Ctrl+Alt, and a character typed that way must
    // not count as a shortcut.
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) {
        const int key = k->key();
        if (key == Qt::Key_X || key == Qt::Key_C || key == Qt::Key_V || key == Qt::Key_Z) {
            return true;
        }
    }
    return k->matches(QKeySequence::Cut) || k->matches(QKeySequence::Copy) ||
           k->matches(QKeySequence::Paste) || k->matches(QKeySequence::Undo);
}

}  // namespace

// Returns true only when the calculator method was sent; on false the event is still the caller's
// to handle.
bool RIGHTSLE::OpenCalculatorOn(QEvent* event, int calculatorCommand) {
    const QEvent::Type type = event->type();
    const auto leftButton = [event] {
        return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    };
    // This happens even though the function then returns false: a left release ends the
    // whole-number selection state that PROCESSNUM reads.
    if (type == QEvent::MouseButtonRelease && leftButton()) LSELECTALL = false;
    // Each type test stands before its cast, so the event is read as a mouse or command event only
    // when it is one.
    const bool open =
        (type == QEvent::MouseButtonDblClick && leftButton()) ||
        (type == EditCommandEvent::EventType() &&
         static_cast<EditCommandEvent*>(event)->id() == calculatorCommand);
    if (!open || !HasMethod(SYMCALCMETHOD)) return false;
    SendMethod(SYMCALCMETHOD);
    return true;
}

bool RIGHTSLE::INSERTTOGGLEOFF() { return !g_insertToggle; }
void RIGHTSLE::SetInsertToggle(bool on) { g_insertToggle = on; }

QDate RIGHTSLE::Today() { return xbase::Now().date(); }

bool RIGHTSLE::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        // The keyboard's Insert toggle flips whoever handles the key.
        if (k->key() == Qt::Key_Insert && k->modifiers() == Qt::NoModifier) {
            // Flipped before dispatch and without consuming the key, so a read-only edit flips it
            // too.
            g_insertToggle = !g_insertToggle;
        }
    }
    return DISPATCH(event);
}

bool RIGHTSLE::DISPATCH(QEvent* event) {
    const QEvent::Type type = event->type();
    auto* key = type == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
    // Clipboard keys go first because the numeric handler consumes printable keys held with Ctrl.
    // A read-only edit skips this and everything below, leaving copy to the plain edit.
    if (key != nullptr && !ReadOnly() && IsClipboardKey(key)) return DispatchClipboardKey(key);
    if (ReadOnly()) return PlatformDispatch(event);
    if (key != nullptr && IsEnter(key)) {
        if ((key->modifiers() & Qt::ControlModifier) && HasMethod(SYMMETHOD)) {
            // Ctrl+Enter opens the popup the way a double click does, after this event.
            const QPointF at(1, 1);
            // The event queue takes ownership of the new event and deletes it after delivery. In a
            // date edit it reaches DispatchDateEvent, which sends SYMMETHOD.
            QCoreApplication::postEvent(
                this, new QMouseEvent(QEvent::MouseButtonDblClick, at, mapToGlobal(at),
                                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
            return true;
        }
        if (m_processEnterKey) {
            if (PROCESSENTER() != 0) return true;
            // No widget took the focus, so the key is ignored and can travel on to the parent.
            event->ignore();
            return false;
        }
        return PlatformDispatch(event);
    }
    if (key != nullptr && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
        if (m_processArrowKeys) return PROCESSARROW(key->key()) != 0;
        return PlatformDispatch(event);
    }
    if (IsDateEdit()) return DispatchDateEvent(event);
    if (IsNumericEdit()) return DispatchNumericEvent(event);
    if (type == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        setFocus(Qt::MouseFocusReason);
    }
    return PlatformDispatch(event);
}

// Relies on IsClipboardKey having accepted the key: the letters are tested here without Ctrl, and
// whatever is not cut, copy or paste is taken as undo. Numbers with a picture get their own cut
// and paste so that the text stays in the form the keying engine works on.
bool RIGHTSLE::DispatchClipboardKey(QKeyEvent* event) {
    const bool numeric = !m_picture.isEmpty() && Type() == 'N';
    if (event->key() == Qt::Key_X || event->matches(QKeySequence::Cut)) {
        if (numeric) NumericCut();
        else cut();
    } else if (event->key() == Qt::Key_C || event->matches(QKeySequence::Copy)) {
        copy();
    } else if (event->key() == Qt::Key_V || event->matches(QKeySequence::Paste)) {
        if (numeric) RSLEPASTE();
        else paste();
    } else {
        undo();
    }
    return true;
}

bool RIGHTSLE::DispatchDateEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
                HasMethod(SYMMETHOD)) {
                SendMethod(SYMMETHOD);
                return true;
            }
            break;
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(event);
            const bool keypad = k->modifiers() & Qt::KeypadModifier;
            const QString typed = k->text();
            // The keypad test must come before the plain sign test below, since keypad plus and
            // minus also carry "+" or "-" as text. Keypad signs step the date by a day; the main
            // row's signs are only swallowed.
            if ((keypad && (k->key() == Qt::Key_Plus || k->key() == Qt::Key_Minus)) ||
                typed == u"t" || typed == u"T") {
                CALKEYDOWN(k);
                return true;
            }
            if (typed == u"+" || typed == u"-") {
                // The sign keys never reach the text of a date.
                if (!xbase::PicTextToDate(text(), m_picture, false).isValid()) INVALIDACTION();
                return true;
            }
            break;
        }
        default:
            if (event->type() == EditCommandEvent::EventType()) {
                const int id = static_cast<EditCommandEvent*>(event)->id();
                if (id == kCommandCalendar) {
                    if (HasMethod(SYMMETHOD)) {
                        // Off during the send, because SHOWCALENDAR may put today in without
                        // opening the dialog when a double click counts as today. The old setting
                        // is restored afterwards.
                        const bool saved = m_doubleAsToday;
                        m_doubleAsToday = false;
                        SendMethod(SYMMETHOD);
                        m_doubleAsToday = saved;
                    }
                    return true;
                }
                if (id == kCommandToday) {
                    VALUE(xbase::Value(Today()));
                    return true;
                }
            }
            break;
    }
    return PlatformDispatch(event);
}

bool RIGHTSLE::DispatchNumericEvent(QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        selectAll();
        // Tells PROCESSNUM that the next key meets a wholly selected number.
        LSELECTALL = true;
        return true;
    }
    if (event->type() != QEvent::KeyPress) return PlatformDispatch(event);
    auto* k = static_cast<QKeyEvent*>(event);
    switch (k->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
            // With Shift the plain edit alone extends the selection. Without it, PROCESSNUM
            // updates its state first and the plain edit then moves the caret.
            if (k->modifiers() & Qt::ShiftModifier) return PlatformDispatch(event);
            PROCESSNUM(k);
            return PlatformDispatch(event);
        case Qt::Key_Home:
        case Qt::Key_End:
            PROCESSNUM(k);
            return PlatformDispatch(event);
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            // Consumed here, as PROCESSNUM has already changed the text and the plain edit would
            // delete a second time.
            PROCESSNUM(k);
            return true;
        default: break;
    }
    if (IsPrintable(k)) {
        // A printable key held with Ctrl is swallowed without effect, and none reaches QLineEdit,
        // which would insert it past the number's rules.
        if (!(k->modifiers() & Qt::ControlModifier)) PROCESSNUM(k);
        return true;
    }
    return PlatformDispatch(event);
}

// NDIRECTION 1 moves the focus forward and 2 backward. Any other value, or no widget to move to,
// gives 0, and DISPATCH then lets the key go.
int RIGHTSLE::PROCESSENTER() {
    if (NDIRECTION != 1 && NDIRECTION != 2) return 0;
    return focusNextPrevChild(NDIRECTION == 1) ? 1 : 0;
}

int RIGHTSLE::PROCESSARROW(int key) {
    if (key != Qt::Key_Down && key != Qt::Key_Up) return 0;
    return focusNextPrevChild(key == Qt::Key_Down) ? 1 : 0;
}

// T works whatever the edit shows, while plus and minus need a valid date to start from: 31
// January plus one day gives 1 February. Otherwise `date` stays invalid and the text is left
// alone.
void RIGHTSLE::CALKEYDOWN(QKeyEvent* event) {
    const QDate shown = xbase::PicTextToDate(text(), m_picture, false);
    QDate date;
    const QString typed = event->text();
    if (typed == u"t" || typed == u"T") {
        date = Today();
    } else if (shown.isValid() && event->key() == Qt::Key_Plus) {
        date = shown.addDays(1);
    } else if (shown.isValid() && event->key() == Qt::Key_Minus) {
        date = shown.addDays(-1);
    }
    if (!date.isValid()) return;
    setText(xbase::TransformDate(date, m_formatted ? m_formatted->Picture() : m_picture));
    // setText clears QLineEdit's own modified flag, so the change is recorded here.
    m_forceModified = true;
}

// Replays the clipboard as key presses, so each pasted character passes the same checks as a typed
// one. Selecting, deleting and typing are all queued and run in that order after this returns;
// true therefore means only that text was found, not that it was accepted.
bool RIGHTSLE::RSLEPASTE() {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (mime == nullptr || !mime->hasText()) return false;
    const QString pasted = mime->text();
    if (hasSelectedText()) {
        const Selection sel = SELECTION();
        PostSelect(sel.start, sel.finish);
        QCoreApplication::postEvent(this,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier));
    }
    for (QChar c : pasted) {
        if (CSTRIPSET.contains(c) || !c.isPrint()) continue;
        // Qt's key codes for ASCII letters equal the upper-case character, so "a" is sent as 0x41.
        // Other characters go as an unknown key, and their text still carries them.
        const int code = c.toUpper().unicode() < 0x7f ? int(c.toUpper().unicode()) : int(Qt::Key_unknown);
        QCoreApplication::postEvent(
            this, new QKeyEvent(QEvent::KeyPress, code, Qt::NoModifier, QString(c)));
    }
    return true;
}

// Queued, so the selection is set after the event now being handled, and after anything posted
// earlier. With the edit as context, the call is dropped if the edit is destroyed first.
void RIGHTSLE::PostSelect(int start, int finish) {
    QMetaObject::invokeMethod(
        this, [this, start, finish] { SELECTION(Selection{start, finish}); },
        Qt::QueuedConnection);
}

// setText must come first: it resets the modified flag and moves the cursor, which the later lines
// set again. A caret outside the text is pulled to its nearest end.
void RIGHTSLE::SetKeyedText(const QString& shown, int caret) {
    setText(shown);
    setModified(true);
    m_forceModified = true;
    m_valueChanged = true;
    setCursorPosition(qBound(0, caret, int(shown.size())));
}

// ---- The plain edit -----------------------------------------------------------------------

bool RIGHTSLE::PlatformDispatch(QEvent* event) {
    switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut: return FOCUSCHANGE(static_cast<QFocusEvent*>(event));
        case QEvent::ContextMenu:
            if (m_contextMenu) {
                m_contextMenu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
                return true;
            }
            break;
        case QEvent::KeyPress:
            if (!ReadOnly() && PlatformPictureKey(static_cast<QKeyEvent*>(event))) return true;
            break;
        default: break;
    }
    return QLineEdit::event(event);
}

bool RIGHTSLE::FOCUSCHANGE(QFocusEvent* event) {
    if (event->lostFocus()) {
        // Taken before QLineEdit handles the loss of focus, so it is the caret the user left.
        m_savedCaret = SELECTION().start;
        return QLineEdit::event(event);
    }
    const bool result = QLineEdit::event(event);
    if (m_focusSelect == 0) LSELECTALL = true;
    // An edit with a value keeps the selection QLineEdit gave it, unless a flag asks otherwise. An
    // empty one goes on to the modes below.
    if (!xbase::IsEmpty(VALUE()) && !m_obeyFocus && !LREMEMBERPOSITION) return result;
    // The remembered caret wins over m_focusSelect, but m_obeyFocus wins over both. With no caret
    // saved yet, the modes below apply.
    if (LREMEMBERPOSITION && m_savedCaret >= 0 && !m_obeyFocus) {
        PostSelect(m_savedCaret, m_savedCaret);
        return result;
    }
    switch (m_focusSelect) {
        case 0:
            PostSelect(0, -1);
            LSELECTALL = true;
            break;
        case 1: {
            // Padding is left out of the selection: "AB" followed by three blanks selects 0 to 2.
            PostSelect(0, int(core::WithoutTrailingBlanks(text()).size()));
            break;
        }
        case 2: PostSelect(0, 0); break;
        case 3: {
            // Without a picture there is no input position to find: the end of the text.
            const int end = int(text().size());
            const int pos = m_formatted ? m_formatted->PrevEditPos(end) : end;
            PostSelect(pos, pos);
            break;
        }
        default: break;
    }
    return result;
}

// Typing into a character, date or logic picture: each character overwrites the next input
// position that accepts it, literals are skipped, Backspace and Delete blank a position. A
// selection is blanked first (Ctrl+A and Backspace empty the edit, a character typed over it
// starts it again), and into an edit that holds nothing a character goes to the first input
// position wherever the caret stood: text never lands in the middle of an empty mask.
bool RIGHTSLE::PlatformPictureKey(QKeyEvent* event) {
    if (!m_formatted || Type() == 'N' || m_formatted->Template().isEmpty()) return false;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const RIGHTSLEFORMATTEDSTRING& fs = *m_formatted;
    // Padded to the template's length so that every input position can be indexed, even when the
    // text is shorter.
    QString buffer = text().leftJustified(fs.ITEMPLLEN(), u' ');
    const bool erase = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    if (!erase && !IsPrintable(event)) return false;
    int caret = SELECTION().start;
    if (hasSelectedText()) {
        const int end = std::min(int(buffer.size()), selectionEnd());
        for (int pos = selectionStart(); pos < end; ++pos) {
            if (fs.IsEditPos(pos)) buffer[pos] = u' ';
        }
        if (erase) {
            SetKeyedText(buffer, caret);
            return true;
        }
    } else if (event->key() == Qt::Key_Backspace) {
        if (caret == 0) return true;
        // PrevEditPos also returns 0 when it finds nothing, hence the check that follows. With
        // template "99/99" and text "12/34", Backspace at caret 3 skips the slash, blanks position
        // 1 and leaves the caret there.
        const int pos = fs.PrevEditPos(caret);
        if (fs.IsEditPos(pos)) buffer[pos] = u' ';
        SetKeyedText(buffer, pos);
        return true;
    } else if (event->key() == Qt::Key_Delete) {
        // Delete looks forward and leaves the caret: in the same text, caret 2 blanks position 3
        // and stays at 2.
        const int pos = fs.NextEditPos(caret);
        if (pos >= 0) buffer[pos] = u' ';
        SetKeyedText(buffer, caret);
        return true;
    }
    // Only input positions count, so a mask showing nothing but its literals is blank. A selection
    // blanked above counts as well, which is how typing over everything starts from the front.
    bool blank = true;
    for (int pos = 0; pos < fs.ITEMPLLEN() && blank; ++pos) {
        blank = !fs.IsEditPos(pos) || buffer[pos] == u' ';
    }
    if (blank) caret = 0;
    const int pos = fs.NextEditPos(caret);
    QChar shown;
    // The key is consumed even when refused. Since SetKeyedText is not reached, the edit keeps its
    // text and selection, and the blanking done in `buffer` is dropped.
    if (pos < 0 || !fs.Accepts(event->text()[0], pos, &shown)) return true;
    buffer[pos] = shown;
    // The caret jumps over literals: in "99/99" a digit at position 1 moves it to 3. After the
    // last position, 4, there is no next one and it rests at 5.
    const int next = fs.NextEditPos(pos + 1);
    SetKeyedText(buffer, next < 0 ? pos + 1 : next);
    return true;
}
