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
#include <optional>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define FAVELS_TEST_LEAK_CHECK
#endif

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::testing::InitGoogleTest(&argc, argv);
    // CTest lists every executable's tests before each run: listing needs no application.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    std::optional<TestApplication> app;
    {
#ifdef FAVELS_TEST_LEAK_CHECK
        // The platform plugin leaves what it makes here (its screens) unfreed at exit.
        // Suppressed by library name, each such report still costs half a second of
        // symbolising a process, three times what most tests take.
        __lsan::ScopedDisabler qtsOwnAllocations;
#endif
        app.emplace(argc, argv);
    }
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
