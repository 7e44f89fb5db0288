#include <gtest/gtest.h>

#include <QCoreApplication>

#include "fixtures_present.h"

// The main of the test programs that link no widgets (the kitchen core): a QCoreApplication,
// so no platform plugin is ever loaded and QT_QPA_PLATFORM means nothing to them.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new testing_support::FixturesPresent);
    return RUN_ALL_TESTS();
}
