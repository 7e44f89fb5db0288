#include <gtest/gtest.h>

#include <QApplication>

#include "fixtures_present.h"

int main(int argc, char** argv) {
    // Tests never need a display; a developer may still ask for one explicitly.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new testing_support::FixturesPresent);
    return RUN_ALL_TESTS();
}
