#pragma once

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QString>

#include "test_support.h"

namespace testing_support {

// The fixtures belong to the repository; a copy that lost them fails every test with one clear
// message instead of tests that trip over empty files.
class FixturesPresent : public ::testing::Environment {
public:
    void SetUp() override {
        for (const QString& dir : {FixturesDir(), DamagedDir(), Sr28Dir()}) {
            ASSERT_TRUE(QFileInfo(dir).isDir())
                << "the test fixtures are missing: " << dir.toStdString()
                << " (they are part of the repository)";
        }
    }
};

}  // namespace testing_support
