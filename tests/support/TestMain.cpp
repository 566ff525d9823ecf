// The main of every test executable: a QApplication (offscreen unless the test
// environment chose a platform), a temporary home per test, an answerer for every
// dialog, then gtest.
#include "support/ModalAnswerer.h"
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
    // No test waits on a dialog: whatever no test answers itself is cancelled.
    testsupport::ModalAnswerer cancelEverything(QMessageBox::Cancel);
    return RUN_ALL_TESTS();
}
