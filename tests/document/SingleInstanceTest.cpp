// The hand-off between starts: the folder its socket lies in, and each side refusing a
// peer that runs as another user. The running program is this test process; the other
// side is a forked child that uses plain system calls.
#include "document/SingleInstance.h"
#include "foundation/Loggin.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileOpenEvent>

#include <cstdlib>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Start = SingleInstance::Start;

// An upper bound, not a delay: each wait ends as soon as its condition holds, so only a failing
// run takes this long.
constexpr int kWaitMs = 20000;
// A hand-off that cannot succeed gives up after this.
constexpr int kShortWaitMs = 300;
// Must differ from the user the tests run as. It also serves as the group when a folder is given
// away.
constexpr uid_t kOtherUser = 65534;

// Callers append file names directly, so the path has to end with a separator.
std::string dataFolder() { return Loggin::logDirectory(); }

// Uses lstat so that a link is judged itself and not by the folder it points to. The mode must be
// exactly 0700, so 0755 fails, and so does a folder that doesn't exist.
bool isPrivateToUs(const QString& folder)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(folder).constData(), &info) == 0 && info.st_uid == ::geteuid()
        && (info.st_mode & 0777) == 0700;
}

// Runs body in a child process while this process's event loop goes on; its result.
int runChild(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    // The child works on a copy of this process's memory, so only its exit status gets back. _exit
    // skips destructors and exit handlers, which would otherwise clean up things the parent still
    // uses.
    if (child == 0)
        ::_exit(body());
    int status = 0;
    // WNOHANG keeps this a poll: the server under test answers from this process's event loop, so
    // a blocking waitpid would leave the child waiting for a reply that can't come.
    if (!testsupport::waitUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, kWaitMs)) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    // An exit status lies in 0 to 255, so -1 can't be mistaken for a result of body; it means the
    // child was killed, for instance after the time ran out.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Another user for everything but file access, so that the private folders stay reachable.
void becomeOtherUser()
{
    // The saved user id stays 0, which is what permits the setfsuid(0) below. That call has to
    // come second, because changing the effective user resets the file-system user along with it.
    if (::setresuid(kOtherUser, kOtherUser, 0) != 0)
        ::_exit(99);
    ::setfsuid(0);
}

sockaddr_un addressOf(const QString& name)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // One byte less than the array is copied into the zeroed struct, so the path stays terminated;
    // a longer one is cut.
    std::strncpy(address.sun_path, QFile::encodeName(name).constData(), sizeof address.sun_path - 1);
    return address;
}

// The file-open events the application receives.
class OpenedFiles : public QObject {
public:
    // Only events delivered after this point are recorded, so create it before the start whose
    // paths are expected.
    OpenedFiles() { QCoreApplication::instance()->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FileOpen)
            paths << static_cast<QFileOpenEvent*>(event)->file();
        // The event is only observed; false lets it travel on to its usual receiver.
        return false;
    }
    // In order of arrival with duplicates kept, so a path delivered twice shows up in the
    // comparison.
    QStringList paths;
};

void skipUnlessRoot()
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "acting as another user needs root";
}

TEST(SingleInstanceSocket, LiesInAFolderOnlyTheUserCanEnter)
{
    const QString runtime = QString::fromLocal8Bit(std::getenv("XDG_RUNTIME_DIR"));
    const QString inData = QString::fromStdString(dataFolder()) + "favels-instance";
    // A sibling of the runtime folder: /tmp/a/run gives /tmp/a/open-runtime.
    const QString open = QFileInfo(runtime).absolutePath() + "/open-runtime";
    ::mkdir(QFile::encodeName(open).constData(), 0755);
    struct Case {
        const char* name;
        QString runtime; // empty: unset
        QString expectedFolder;
    };
    const Case cases[] = {
        {"the runtime folder", runtime, runtime},
        {"no runtime folder", QString(), inData},
        {"a runtime folder that others can enter", open, inData},
    };
    for (const Case& c : cases) {
        if (c.runtime.isEmpty())
            ::unsetenv("XDG_RUNTIME_DIR");
        else
            ::setenv("XDG_RUNTIME_DIR", QFile::encodeName(c.runtime).constData(), 1);
        const QString folder = QFileInfo(SingleInstance::serverName(dataFolder())).absolutePath();
        EXPECT_EQ(folder, c.expectedFolder) << c.name;
        // The folder must exist to pass, so this also checks that asking for the name has created
        // it.
        EXPECT_TRUE(isPrivateToUs(folder)) << c.name;
    }
    ::setenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime).constData(), 1);
}

// Without a runtime folder for the whole test.
class NoRuntimeFolder : public ::testing::Test {
protected:
    void SetUp() override { ::unsetenv("XDG_RUNTIME_DIR"); }
    void TearDown() override { ::setenv("XDG_RUNTIME_DIR", mRuntime.c_str(), 1); }

private:
    // Read when the fixture is constructed, before SetUp unsets the variable. A null from getenv
    // must not reach std::string.
    const std::string mRuntime = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
};

// What lay at the socket folder's place before the first start: a folder of ours is
// closed to others again; what can't be made private is passed over for a numbered
// folder beside it, the same for every start.
TEST_F(NoRuntimeFolder, ASocketFolderOthersCouldEnterIsClosedOrPassedOver)
{
    const std::string inData = dataFolder() + "favels-instance";
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::string expectedFolder;
    };
    // Modes given to mkdir are reduced by the umask (0777 under 022 becomes 0755), so the case
    // that needs a fully open folder sets it with chmod.
    const Case cases[] = {
        {"our folder, open to all",
         [&] {
             ::mkdir(inData.c_str(), 0700);
             ::chmod(inData.c_str(), 0777);
         },
         inData},
        {"our folder, readable by all", [&] { ::mkdir(inData.c_str(), 0755); }, inData},
        {"a file", [&] { ::close(::open(inData.c_str(), O_CREAT | O_WRONLY, 0600)); }, inData + "-1"},
        {"a link to an open folder",
         [&] {
             const std::string open = dataFolder() + "open";
             ::mkdir(open.c_str(), 0777);
             ::symlink(open.c_str(), inData.c_str());
         },
         inData + "-1"},
        {"another user's folder and a file after it",
         [&] {
             ::mkdir(inData.c_str(), 0700);
             // Only root can give a folder away.
             if (::geteuid() == 0)
                 ASSERT_EQ(::chown(inData.c_str(), kOtherUser, kOtherUser), 0);
             else
                 ::chmod(inData.c_str(), 0); // one we cannot enter stands in for it
             ::close(::open((inData + "-1").c_str(), O_CREAT | O_WRONLY, 0600));
         },
         inData + "-2"},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty data folder; a leftover from the case before would change
        // which name is free.
        QDir(QString::fromStdString(dataFolder())).removeRecursively();
        QDir().mkpath(QString::fromStdString(dataFolder()));
        c.prepare();
        const QString folder = QFileInfo(SingleInstance::serverName(dataFolder())).absolutePath();
        EXPECT_EQ(folder.toStdString(), c.expectedFolder) << c.name;
        EXPECT_TRUE(isPrivateToUs(folder)) << c.name;
        // Asked again now that the folder exists: the answer must not move on, say from "-1" to
        // "-2".
        EXPECT_EQ(QFileInfo(SingleInstance::serverName(dataFolder())).absolutePath(), folder) << c.name;
    }
}

TEST_F(NoRuntimeFolder, ASecondStartHandsOverThroughASocketFolderLeftOpenBeforehand)
{
    const std::string inData = dataFolder() + "favels-instance";
    QDir().mkpath(QString::fromStdString(dataFolder()));
    ASSERT_EQ(::mkdir(inData.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(inData.c_str(), 0777), 0);
    // The claim comes first, so that the child's start below finds the place taken and hands over
    // instead of claiming.
    ASSERT_EQ(SingleInstance::claimOrHandOff(dataFolder(), {}), Start::Claimed);
    SingleInstance server(dataFolder());
    ASSERT_TRUE(server.listening());
    OpenedFiles opened;
    const int start = runChild([] { return int(SingleInstance::claimOrHandOff(dataFolder(), {"/second/start.fvd"})); });
    EXPECT_EQ(start, int(Start::HandedOver));
    // The child can end before its path arrives here as an event. The processEvents call after the
    // wait picks up surplus events, which would make the joined text differ.
    EXPECT_TRUE(testsupport::waitUntil([&] { return !opened.paths.isEmpty(); }, kWaitMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(opened.paths.join(" ").toStdString(), "/second/start.fvd");
    EXPECT_NE(Loggin::instance().fullLog().find("was open to other users; it is closed to them again"),
              std::string::npos);
}

TEST(SingleInstancePeers, TheRunningProgramTakesPathsOnlyFromItsOwnUser)
{
    skipUnlessRoot();
    ASSERT_EQ(SingleInstance::claimOrHandOff(dataFolder(), {}), Start::Claimed);
    SingleInstance server(dataFolder());
    ASSERT_TRUE(server.listening());
    OpenedFiles opened;
    // Worked out before the fork, so the child connects to the very path the server uses.
    const sockaddr_un address = addressOf(SingleInstance::serverName(dataFolder()));

    // Another user's start, speaking the hand-off itself: the connection is closed unread.
    const int answered = runChild([&] {
        // Must precede connect, since the kernel records the peer's user at that moment.
        becomeOtherUser();
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // A result of its own, so that a failed connection doesn't pass for a refusal.
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            return 2;
        // The literal adds its own terminator to the written one, so 25 bytes are sent: 23 of path
        // and two zeros.
        const char message[] = "/from/another/user.frag\0";
        // The program may close the connection before the message is sent: refused as well.
        if (::send(fd, message, sizeof message, MSG_NOSIGNAL) != ssize_t(sizeof message))
            return 0;
        pollfd answer = {fd, POLLIN, 0};
        char reply = 0;
        // poll also wakes when the connection closes, and recv then returns 0 or an error. Only a
        // byte actually received counts as an answer.
        return ::poll(&answer, 1, kWaitMs) == 1 && ::recv(fd, &reply, 1, 0) == 1 ? 1 : 0;
    });
    EXPECT_EQ(answered, 0);
    const int start = runChild([] { return int(SingleInstance::claimOrHandOff(dataFolder(), {"/from/us.frag"})); });
    EXPECT_EQ(start, int(Start::HandedOver));
    EXPECT_TRUE(testsupport::waitUntil([&] { return !opened.paths.isEmpty(); }, kWaitMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(opened.paths.join(" ").toStdString(), "/from/us.frag");
}

TEST(SingleInstancePeers, AStartHandsNothingToAProgramOfAnotherUser)
{
    skipUnlessRoot();
    const std::string lock = dataFolder() + "favels-instance-lock";
    const sockaddr_un address = addressOf(SingleInstance::serverName(dataFolder()));
    // Tells the parent when the child is listening; without it the start could run before the lock
    // is held.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // The other user's program holds the folder and listens at the socket's place.
    const pid_t child = ::fork();
    if (child == 0) {
        const int held = ::open(lock.c_str(), O_RDWR | O_CREAT, 0600);
        // Done before listen, because a connecting client is shown the user that the listener had
        // then.
        becomeOtherUser();
        ::unlink(address.sun_path);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (held < 0 || ::flock(held, LOCK_EX) != 0 || fd < 0
            || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0)
            ::_exit(2);
        (void)::write(ready[1], "r", 1);
        ssize_t received = 0;
        // Serves connections until none has come for 2 seconds, well beyond the 300 ms after which
        // the start gives up, so late bytes are counted too.
        for (pollfd waiting = {fd, POLLIN, 0}; ::poll(&waiting, 1, 2000) == 1;) {
            const int peer = ::accept(fd, nullptr, nullptr);
            char bytes[256];
            for (pollfd data = {peer, POLLIN, 0}; ::poll(&data, 1, 500) == 1;) {
                const ssize_t n = ::recv(peer, bytes, sizeof bytes, 0);
                if (n <= 0)
                    break;
                received += n;
            }
            ::close(peer);
        }
        ::_exit(received > 0 ? 1 : 0);
    }
    char signal = 0;
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    // The held lock rules out Claimed, and the listener's user rules out HandedOver.
    EXPECT_EQ(SingleInstance::claimOrHandOff(dataFolder(), {"/secret.frag"}, kShortWaitMs), Start::Unanswered);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Status 0 requires that the set-up worked and no byte came: 1 means bytes were received, 2 a
    // failed set-up and 99 a failed change of user.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other user's program was sent the paths";
}

} // namespace
