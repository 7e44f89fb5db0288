#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>

#include "test_support.h"

namespace {

// The fixtures belong to the repository; a copy that lost them fails every test with one clear
// message instead of tests that trip over empty files.
class FixturesPresent : public ::testing::Environment {
public:
    void SetUp() override {
        for (const QString& dir : {testing_support::FixturesDir(), testing_support::DamagedDir(),
                                   testing_support::Sr28Dir()}) {
            ASSERT_TRUE(QFileInfo(dir).isDir())
                << "the test fixtures are missing: " << dir.toStdString()
                << " (they are part of the repository)";
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Tests never need a display; a developer may still ask for one explicitly.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new FixturesPresent);
    return RUN_ALL_TESTS();
}
