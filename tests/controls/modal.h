#pragma once

#include <functional>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>

// Runs `act` on the next modal dialog once it shows (from inside its own event loop), then
// makes sure the dialog is closed, so a test never waits on a modal window.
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
        if (dialog->isVisible()) dialog->reject();
    });
}
