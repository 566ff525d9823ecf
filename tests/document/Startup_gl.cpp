// The built program, started under the test's temporary home: its log, its lock
// file, the ordinary quit on SIGTERM and the crash report after a killed run, and
// its first frame.
#include "support/TempHome.h"
#include "support/TestFiles.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Software GL under the sanitizers starts slowly.
constexpr int kStartTimeoutMs = 120000;
constexpr int kQuitTimeoutMs = 60000;
// A post-effect that the running program is handed: only a file that exists is offered for installing.
constexpr char kShader[] = "void main() { gl_FragColor = vec4(1.0); }\n";

QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

QString builtProgram()
{
    const char* dir = std::getenv("FAVELS_TEST_BINARY_DIR");
    return QString::fromLocal8Bit(dir ? dir : "") + "/Favels";
}

class StartupTest : public ::testing::Test {
protected:
    QString logFolder() const { return testsupport::tempHome() + "/.local/share/Favels3/"; }
    QString lockFile() const { return logFolder() + "favels-lockfile"; }

    // Unattended, every dialog is answered at once; attended, dialogs wait for a user.
    std::unique_ptr<QProcess> launch(const QString& binary, const QStringList& arguments = {}, bool unattended = true)
    {
        EXPECT_TRUE(QFileInfo(binary).isExecutable()) << "build the Favels target first: " << binary.toStdString();
        auto process = std::make_unique<QProcess>();
        process->setProgram(binary);
        process->setArguments(arguments);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (unattended)
            environment.insert("FAVELS_UNATTENDED", "1");
        else
            environment.remove("FAVELS_UNATTENDED");
        process->setProcessEnvironment(environment);
        process->start();
        EXPECT_TRUE(process->waitForStarted(kStartTimeoutMs));
        mOutput.clear();
        return process;
    }

    // Starts the program and waits until it has finished starting up: the log says so
    // and the lock file has been marked.
    std::unique_ptr<QProcess> start()
    {
        std::unique_ptr<QProcess> process = launch(builtProgram());
        EXPECT_TRUE(waitForOutput(*process, "Logger:  Startup complete")) << mOutput.toStdString();
        EXPECT_TRUE(testsupport::waitUntil([&] { return readAll(lockFile()).endsWith("\nstartup complete\n"); },
                                           kStartTimeoutMs));
        return process;
    }

    // Reads the program's standard output until it holds text; false when the
    // program ended or the time ran out first.
    bool waitForOutput(QProcess& process, const QString& text)
    {
        QElapsedTimer clock;
        clock.start();
        while (!mOutput.contains(text)) {
            const qint64 left = kStartTimeoutMs - clock.elapsed();
            if (left <= 0 || !process.waitForReadyRead(static_cast<int>(left)))
                break;
            mOutput += QString::fromLocal8Bit(process.readAllStandardOutput());
        }
        mOutput += QString::fromLocal8Bit(process.readAllStandardOutput());
        return mOutput.contains(text);
    }

    void quitOrdinarily(QProcess& process)
    {
        process.terminate();
        ASSERT_TRUE(process.waitForFinished(kQuitTimeoutMs));
        mOutput += QString::fromLocal8Bit(process.readAllStandardOutput());
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << mOutput.toStdString();
    }

    QString mOutput;
};

TEST_F(StartupTest, RunLogsSystemInfoAndAnOrdinaryQuitRemovesTheLockFile)
{
    std::unique_ptr<QProcess> favels = start();
    const QString log = readAll(logFolder() + "favels-log.txt");
    EXPECT_TRUE(log.contains("INFO]  _______SYSTEM INFO________\n")) << log.toStdString();
    EXPECT_TRUE(log.contains("INFO]  OS:  "));
    EXPECT_TRUE(log.contains("INFO]  Favels Version:  Favels Version "));
    EXPECT_TRUE(log.contains("INFO]  arg 0:  "));
    EXPECT_TRUE(log.contains("INFO]  Startup profile:"));
    // Plugins never load from a relative folder such as the working directory.
    const int paths = log.indexOf("INFO]  Qt library paths:  ");
    ASSERT_GE(paths, 0);
    const QString listed = log.mid(paths).section('\n', 0, 0).section(":  ", 1);
    for (const QString& path : listed.split("  ", Qt::SkipEmptyParts))
        EXPECT_TRUE(QDir::isAbsolutePath(path)) << path.toStdString();

    quitOrdinarily(*favels);
    EXPECT_FALSE(QFileInfo::exists(lockFile()));
    const QString finalLog = readAll(logFolder() + "favels-log.txt");
    EXPECT_TRUE(finalLog.contains("INFO]  Final Summary:"));
    EXPECT_TRUE(finalLog.contains("INFO]  Shutting down logger.\n"));
}

TEST_F(StartupTest, StartAfterAKilledRunReportsTheCrash)
{
    std::unique_ptr<QProcess> first = start();
    first->kill();
    ASSERT_TRUE(first->waitForFinished(kQuitTimeoutMs));
    ASSERT_TRUE(QFileInfo::exists(lockFile()));

    std::unique_ptr<QProcess> second = start();
    EXPECT_TRUE(mOutput.contains("We crashed, but after startup\n")) << mOutput.toStdString();
    EXPECT_TRUE(mOutput.contains("Lockfile detected at " + lockFile() + "!  favels may have crashed\n"));
    const QString crashLog = readAll(logFolder() + "favels-crash-log.txt");
    EXPECT_TRUE(crashLog.contains("INFO]  _______SYSTEM INFO________\n")) << crashLog.toStdString();
    EXPECT_TRUE(crashLog.contains("INFO]  Logger:  Startup complete\n"));
    quitOrdinarily(*second);
    EXPECT_FALSE(QFileInfo::exists(lockFile()));
}

TEST_F(StartupTest, MissingRequiredFilesEndTheRunWithAFailure)
{
    // A copy of the program in a folder without Resources.
    const QString lonely = testsupport::tempHome() + "/Favels";
    if (::link(QFile::encodeName(builtProgram()).constData(), QFile::encodeName(lonely).constData()) != 0)
        ASSERT_TRUE(QFile::copy(builtProgram(), lonely));
    std::unique_ptr<QProcess> favels = launch(lonely);
    ASSERT_TRUE(favels->waitForFinished(kStartTimeoutMs));
    EXPECT_EQ(favels->exitStatus(), QProcess::NormalExit);
    EXPECT_NE(favels->exitCode(), 0);
    const QString log = readAll(logFolder() + "favels-log.txt");
    EXPECT_TRUE(log.contains("INFO]  Unattended dialog cancelled:  Favels couldn't load some required files!  "
                             "Working directory is "
                             + testsupport::tempHome()))
        << log.toStdString();
    EXPECT_FALSE(QFileInfo::exists(lockFile())); // a failure, not a crash
}

} // namespace

namespace {

class AppStartupTest : public StartupTest {};

TEST_F(AppStartupTest, StartUpSetsUpGLAndAShaderCrashTurnsShadersOff)
{
    std::unique_ptr<QProcess> favels = start();
    const QString log = readAll(logFolder() + "favels-log.txt");
    const int at = log.indexOf("GL Version:  ");
    ASSERT_GE(at, 0) << log.toStdString();
    EXPECT_GE(log.mid(at + 13, 3).toFloat(), 2.1f);
    EXPECT_TRUE(log.contains("InitGL complete line 1166.  Est GPU memory:  "));
    EXPECT_TRUE(log.contains("First shader enable successful\n"));
    quitOrdinarily(*favels);

    // The previous run died inside its first shader test.
    QFile lock(lockFile());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    QFile previous(logFolder() + "favels-log.txt");
    ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
    previous.write("[0.1 INFO]  First init of shader\n[0.2 INFO]  Begin first shader enable\n");
    previous.close();

    favels = start();
    const QString crashed = readAll(logFolder() + "favels-log.txt");
    EXPECT_TRUE(crashed.contains("Favels crashed while loading shaders.  Flagging no shaders in preferences\n"))
        << crashed.toStdString();
    EXPECT_TRUE(crashed.contains("Unattended dialog cancelled:  It appears that Favels crashed while initializing shaders."));
    EXPECT_TRUE(crashed.contains("First init of shader\n"));
    EXPECT_FALSE(crashed.contains("Begin first shader enable"));
    quitOrdinarily(*favels);
    EXPECT_TRUE(readAll(testsupport::tempHome() + "/.config/Favels3/Favels3.conf").contains("ShaderCrashDetected2=true"));
}

// Starts that race for the data folder: one becomes the running program, every other
// one hands its file over and ends, and the running program is asked about each file.
TEST_F(AppStartupTest, SimultaneousStartsHandEveryFileToTheOneRunningProgram)
{
    for (int starts : {3, 10}) {
        SCOPED_TRACE(starts);
        std::vector<std::unique_ptr<QProcess>> processes;
        QStringList names;
        for (int i = 0; i < starts; ++i) {
            names << QString("start%1-%2.frag").arg(starts).arg(i);
            testfiles::writeFile(testfiles::inHome(names.back().toStdString()), kShader);
            processes.push_back(std::make_unique<QProcess>());
            processes.back()->setProgram(builtProgram());
            processes.back()->setArguments({testsupport::tempHome() + "/" + names.back()});
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("FAVELS_UNATTENDED", "1");
            processes.back()->setProcessEnvironment(environment);
        }
        for (const auto& process : processes)
            process->start();
        const auto ended = [&] {
            return int(std::count_if(processes.begin(), processes.end(),
                                     [](const auto& p) { return p->state() == QProcess::NotRunning; }));
        };
        ASSERT_TRUE(testsupport::waitUntil([&] { return ended() >= starts - 1; }, kStartTimeoutMs));
        QProcess* running = nullptr;
        for (const auto& process : processes) {
            if (process->state() != QProcess::NotRunning) {
                running = process.get();
                continue;
            }
            EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
            EXPECT_TRUE(process->readAllStandardOutput().contains("Favels is already running; it was given 1 file(s)"));
        }
        ASSERT_NE(running, nullptr) << "no start kept running";
        for (const QString& name : names) {
            EXPECT_TRUE(testsupport::waitUntil(
                [&] {
                    return readAll(logFolder() + "favels-log.txt")
                        .contains("Unattended dialog cancelled:  Do you want to install the shader " + name);
                },
                kStartTimeoutMs))
                << name.toStdString();
        }
        quitOrdinarily(*running);
    }
}

TEST_F(AppStartupTest, TheSetUpMakesOnlyThePixelBrushesFramebuffersAndTheOptionQuitsAfterTheFirstFrame)
{
    std::unique_ptr<QProcess> favels = launch(builtProgram(), {"--quit-after-first-frame"});
    ASSERT_TRUE(favels->waitForFinished(kStartTimeoutMs));
    mOutput += QString::fromLocal8Bit(favels->readAllStandardOutput());
    EXPECT_EQ(favels->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(favels->exitCode(), 0) << mOutput.toStdString();
    EXPECT_TRUE(mOutput.contains("First frame shown; quitting\n")) << mOutput.toStdString();
    EXPECT_FALSE(QFileInfo::exists(lockFile())); // an ordinary quit

    // The GL set-up made the small check of framebuffer support, the stroke buffer and
    // the two framebuffers the brush presets' previews draw in (their stroke and their
    // dab); the first frame's render makes the buffers it draws into.
    const QString log = readAll(logFolder() + "favels-log.txt");
    EXPECT_TRUE(log.contains("InitGL complete line 1166.  Est GPU memory:  ")) << log.toStdString();
    EXPECT_FALSE(log.contains("Est GPU memory:  0.0 MB\n"));
    const QString setUp = log.left(log.indexOf("InitGL complete"));
    EXPECT_EQ(setUp.count("Creating TykFBO:  "), 4);
    for (const char* made : {"8 x 8", "1024 x 1024", "512 x 512"})
        EXPECT_TRUE(setUp.contains(QString("Creating TykFBO:  ") + made + ", floats:  ")) << made;
    EXPECT_LT(log.indexOf("InitGL complete"), log.indexOf("First frame shown"));
    EXPECT_TRUE(log.contains("INFO]  Final Summary:"));
}

// With someone at the screen, the start-up New File dialog waits for them; what the
// program prints meanwhile reaches its reader, and a quit asked for meanwhile closes
// the dialog and ends the run as an ordinary quit does. Each case
// starts on a home that has never seen the program.
struct QuitCase {
    const char* what;
    QStringList arguments;
    int signal;
    const char* logged;
};

void PrintTo(const QuitCase& c, std::ostream* out) { *out << c.what; }

class QuitDuringStartUpTest : public StartupTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitDuringStartUpTest, AQuitWhileTheStartUpDialogWaitsEndsTheRunOrdinarily)
{
    const QuitCase& c = GetParam();
    std::unique_ptr<QProcess> favels = launch(builtProgram(), c.arguments, false);
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return readAll(logFolder() + "favels-log.txt").contains("INFO]  Showing the New File dialog\n"); },
        kStartTimeoutMs));
    if (c.signal) {
        // What the program prints while the dialog waits reaches the reader meanwhile.
        ASSERT_TRUE(waitForOutput(*favels, "Logger:  Startup complete\n")) << mOutput.toStdString();
        ASSERT_EQ(::kill(pid_t(favels->processId()), c.signal), 0);
    }
    ASSERT_TRUE(favels->waitForFinished(kQuitTimeoutMs));
    mOutput += QString::fromLocal8Bit(favels->readAllStandardOutput());
    EXPECT_EQ(favels->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(favels->exitCode(), 0) << mOutput.toStdString();
    EXPECT_TRUE(mOutput.contains(c.logged)) << mOutput.toStdString();
    EXPECT_FALSE(QFileInfo::exists(lockFile())); // an ordinary quit
}

INSTANTIATE_TEST_SUITE_P(
    Quits, QuitDuringStartUpTest,
    ::testing::Values(QuitCase{"FirstFrameOption", {"--quit-after-first-frame"}, 0, "First frame shown; quitting\n"},
                      QuitCase{"SIGTERM", {}, SIGTERM, "Got signal 15: quitting\n"},
                      QuitCase{"CtrlC", {}, SIGINT, "Got signal 2: quitting\n"}),
    [](const ::testing::TestParamInfo<QuitCase>& info) { return std::string(info.param.what); });

// Also when the socket's folder in the data folder was left open to every user before
// the first start (without a runtime folder, the programs meet there).
TEST_F(AppStartupTest, ASecondStartHandsItsFilesToTheRunningProgram)
{
    const struct RuntimeFolderBack {
        ~RuntimeFolderBack() { qputenv("XDG_RUNTIME_DIR", folder); }
        QByteArray folder = qgetenv("XDG_RUNTIME_DIR");
    } runtimeFolderBack;
    const struct {
        const char* shader;
        bool openSocketFolder;
    } cases[] = {{"Glow_Spot.frag", false}, {"Glow_Open.frag", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shader);
        if (c.openSocketFolder) {
            qunsetenv("XDG_RUNTIME_DIR");
            const QByteArray folder = QFile::encodeName(logFolder() + "favels-instance");
            QDir().mkpath(logFolder());
            ASSERT_EQ(::mkdir(folder.constData(), 0777), 0);
            ASSERT_EQ(::chmod(folder.constData(), 0777), 0);
        }
        std::unique_ptr<QProcess> first = start();
        const QString autosave = logFolder() + "Favels.autosave";
        QFile marker(autosave);
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
        marker.close();

        testfiles::writeFile(testfiles::inHome(c.shader), kShader);
        QProcess second;
        second.setProgram(builtProgram());
        second.setArguments({testsupport::tempHome() + "/" + c.shader});
        second.start();
        ASSERT_TRUE(second.waitForFinished(kStartTimeoutMs));
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_TRUE(QString::fromLocal8Bit(second.readAllStandardOutput()).contains("Favels is already running"));
        EXPECT_TRUE(QFileInfo::exists(lockFile()));
        EXPECT_TRUE(QFileInfo::exists(autosave));
        // The running program asks before it installs the shader it was handed.
        EXPECT_TRUE(testsupport::waitUntil(
            [&] {
                return readAll(logFolder() + "favels-log.txt")
                    .contains(QString("Unattended dialog cancelled:  Do you want to install the shader ") + c.shader);
            },
            kStartTimeoutMs));
        EXPECT_FALSE(QFileInfo::exists(logFolder() + "Add-Ons/Shaders/" + c.shader));
        quitOrdinarily(*first);
    }
}

} // namespace
