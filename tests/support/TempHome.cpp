#include "support/TempHome.h"

#include "foundation/Loggin.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace testsupport {
namespace {

std::unique_ptr<QTemporaryDir> gHome;
// The home of a suite's set-up and tear-down, which run outside any test.
std::unique_ptr<QTemporaryDir> gSuiteHome;

void setEnv(const char* name, const QString& path)
{
    QDir().mkpath(path);
    setenv(name, QDir::toNativeSeparators(path).toLocal8Bit().constData(), 1);
}

// Points HOME and the XDG folders into the folder.
void useHome(const QString& home)
{
    setEnv("HOME", home);
    setEnv("XDG_CONFIG_HOME", home + "/.config");
    setEnv("XDG_DATA_HOME", home + "/.local/share");
    setEnv("XDG_CACHE_HOME", home + "/.cache");
    setEnv("XDG_RUNTIME_DIR", home + "/.runtime");
    QFile::setPermissions(home + "/.runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    Loggin::forgetLogDirectory(); // the log folder follows the home
    // Qt reads the settings folder once a process: without this every later test of the
    // process would share the first one's settings store, and read what others wrote.
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, home + "/.config");
}

std::unique_ptr<QTemporaryDir> makeHome()
{
    auto home = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/favels-test-XXXXXX");
    useHome(home->path());
    return home;
}

class TempHomeListener : public ::testing::EmptyTestEventListener {
    void OnTestSuiteStart(const ::testing::TestSuite&) override { gSuiteHome = makeHome(); }
    void OnTestSuiteEnd(const ::testing::TestSuite&) override { gSuiteHome.reset(); }
    void OnTestStart(const ::testing::TestInfo&) override { gHome = makeHome(); }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        gHome.reset();
        if (gSuiteHome)
            useHome(gSuiteHome->path());
    }
};

} // namespace

QString tempHome() { return gHome ? gHome->path() : QString(); }

void installTempHomeListener()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new TempHomeListener);
}

} // namespace testsupport
