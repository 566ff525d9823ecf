// The main of every test executable: a QApplication (offscreen unless the test
// environment chose a platform), a temporary home per test, then gtest.
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    testsupport::installTempHomeListener();
    return RUN_ALL_TESTS();
}
