#pragma once

#include <functional>

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QTimer>

// Runs `act` on the next modal dialog of type Dialog once it shows (from inside its own event
// loop), then closes the dialog if it is still open, so a test never waits on a modal window.
template <typename Dialog>
void WhenModal(std::function<void(Dialog*)> act, int triesLeft = 50) {
    QTimer::singleShot(0, [act, triesLeft] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            if (triesLeft > 0) {
                WhenModal<Dialog>(act, triesLeft - 1);
            } else {
                ADD_FAILURE() << "no modal dialog showed";
            }
            return;
        }
        act(dialog);
        if (dialog->isVisible()) static_cast<QDialog*>(dialog)->reject();
    });
}
