/*
 * Shows messages as modal Qt boxes and translates between the notify enums and Qt's. Show chooses
 * an owner, maps the icon and buttons, blocks in exec and maps the pressed button back to an
 * Answer. NeverOwnsMessages leaves its mark on the widget as a dynamic property, which Show reads
 * from the active window.
 */
#include "platform/gui/dialog_notifier.h"

#include <QApplication>
#include <QMessageBox>

namespace gui {

namespace {

QMessageBox::Icon BoxIcon(notify::Icon icon) {
    switch (icon) {
        case notify::Icon::kNone: return QMessageBox::NoIcon;
        case notify::Icon::kInformation: return QMessageBox::Information;
        case notify::Icon::kWarning: return QMessageBox::Warning;
        case notify::Icon::kError: return QMessageBox::Critical;
        case notify::Icon::kQuestion: return QMessageBox::Question;
    }
    // Reached only by a value outside the enum, since the switch covers each named icon.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons BoxButtons(notify::Buttons buttons) {
    switch (buttons) {
        case notify::Buttons::kOk: return QMessageBox::Ok;
        case notify::Buttons::kYesNo: return QMessageBox::Yes | QMessageBox::No;
        case notify::Buttons::kYesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case notify::Buttons::kOkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
        case notify::Buttons::kRetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

notify::Answer ToAnswer(int button) {
    switch (button) {
        case QMessageBox::Yes: return notify::Answer::kYes;
        case QMessageBox::No: return notify::Answer::kNo;
        case QMessageBox::Cancel: return notify::Answer::kCancel;
        case QMessageBox::Retry: return notify::Answer::kRetry;
        // Ok lands here together with any button not listed above, so a caller that offers other
        // choices has to deal with a closed box first.
        default: return notify::Answer::kOk;
    }
}

// Key of the dynamic property; a widget without it yields an invalid QVariant, which reads as
// false.
constexpr char kNeverOwnsMessages[] = "talvenoraNeverOwnsMessages";

}  // namespace

void NeverOwnsMessages(QWidget* w) { w->setProperty(kNeverOwnsMessages, true); }

notify::Answer DialogNotifier::Show(const QString& text, const QString& caption,
                                    notify::Icon icon, notify::Buttons buttons) {
    QWidget* owner = QApplication::activeWindow();
    // Without an active window this is false: the box gets no parent and no stay-on-top flag
    // either.
    const bool ownerless = owner && owner->property(kNeverOwnsMessages).toBool();
    QMessageBox box(BoxIcon(icon), caption, text, BoxButtons(buttons),
                    ownerless ? nullptr : owner);
    // Above the window it did not take as owner, which may stay on top of the others.
    if (ownerless) box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (buttons == notify::Buttons::kRetryCancel || buttons == notify::Buttons::kOkCancel ||
        buttons == notify::Buttons::kYesNoCancel) {
        // Escape and the close box then count as Cancel, so the caller gets kCancel and not some
        // other button's answer.
        box.setEscapeButton(QMessageBox::Cancel);
    }
    const int answer = box.exec();
    // Closing a Yes/No box without a choice counts as No.
    if (buttons == notify::Buttons::kYesNo && answer != QMessageBox::Yes) {
        // Returned before ToAnswer, whose default would turn an unlisted result into kOk, an
        // answer this box does not offer.
        return notify::Answer::kNo;
    }
    return ToAnswer(answer);
}

// The tone is ignored: each one gives the same system beep.
void DialogNotifier::Sound(notify::Tone) { QApplication::beep(); }

}  // namespace gui
