#include "support/TempHome.h"

#include "foundation/Loggin.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace testsupport {
namespace {

std::unique_ptr<QTemporaryDir> gHome;

void setEnv(const char* name, const QString& path)
{
    QDir().mkpath(path);
    setenv(name, QDir::toNativeSeparators(path).toLocal8Bit().constData(), 1);
}

class TempHomeListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        gHome = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/favels-test-XXXXXX");
        const QString home = gHome->path();
        setEnv("HOME", home);
        setEnv("XDG_CONFIG_HOME", home + "/.config");
        setEnv("XDG_DATA_HOME", home + "/.local/share");
        setEnv("XDG_CACHE_HOME", home + "/.cache");
        setEnv("XDG_RUNTIME_DIR", home + "/.runtime");
        QFile::setPermissions(home + "/.runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        Loggin::forgetLogDirectory(); // the log folder follows each test's home
    }
    void OnTestEnd(const ::testing::TestInfo&) override { gHome.reset(); }
};

} // namespace

QString tempHome() { return gHome ? gHome->path() : QString(); }

void installTempHomeListener()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new TempHomeListener);
}

} // namespace testsupport
