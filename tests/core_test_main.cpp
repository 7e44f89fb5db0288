#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>

#include "test_support.h"

// The main of the test programs that link no widgets (the kitchen core): a QCoreApplication,
// so no platform plugin is ever loaded and QT_QPA_PLATFORM means nothing to them.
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
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new FixturesPresent);
    return RUN_ALL_TESTS();
}
