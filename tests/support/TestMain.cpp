// The main of every test executable: the Qt application that the tested library
// needs (offscreen unless the test environment chose a platform), a temporary home
// per test, then gtest. favels_base's tests run in a QCoreApplication, favels_format's
// in a QGuiApplication, the application's in a QApplication with an answerer for
// every dialog.
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <QDir>

#if defined(FAVELS_TEST_BASE)
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#elif defined(FAVELS_TEST_FORMAT)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include "document/Favels.h"
#include "support/ModalAnswerer.h"

#include <QApplication>
using TestApplication = QApplication;
#define FAVELS_TEST_DIALOGS
#endif

#include <cstdlib>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    // The launcher's folder is not the tests' business: from the source tree, start-up
    // would find ./Resources and leave its shaders to every later test of the process.
    if (!QDir::setCurrent(FAVELS_TEST_WORKING_DIR))
        return EXIT_FAILURE;
    testsupport::installTempHomeListener();
#ifdef FAVELS_TEST_DIALOGS
    // No test waits on a dialog: whatever no test answers itself is cancelled.
    testsupport::ModalAnswerer cancelEverything(QMessageBox::Cancel);
    // Every edit's check walks the whole document, in any build.
    FavelApp::sCheckWholeDocument = true;
#endif
    return RUN_ALL_TESTS();
}
