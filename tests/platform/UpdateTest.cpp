// The network side of the update check, driven through a fake transport: which files
// it asks the update server for, what it stores, and what it hands back.
#include "TolvarTempsies/Update.h"

#include "TolvarTempsies/Platform.h"
#include "support/DesktopCatcher.h"
#include "support/FakeHTTPTransport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>
#include <string>
#include <vector>

using testsupport::DesktopCatcher;
using testsupport::FakeHTTPTransport;
using tolvar::HTTP;
using tolvar::Platform;
using tolvar::Update;
using tolvar::UpdateRequest;
using tolvar::UpdateStatus;

namespace {

// Plays whole update checks without a network: sendRequest starts a check, answer() completes one
// of its requests in the fake transport, and poll() is called until it reports a result. The tests
// then compare the requests made, the files left in the user data directory and the fields of
// mStatus. Server host and log callback are static settings, so the fixture sets them before each
// test and clears them afterwards. Later tests call the file, news-number and link functions
// directly.
constexpr int kCurrent = 30105;
const char* const kServer = "updates.test";

std::vector<std::string> gLogged;
void keepLog(const char* message) { gLogged.push_back(message); }

// The double slash after the host belongs to the expected address: QUrl compares paths as they
// are, so a request with a single slash would not match.
QUrl serverFile(const std::string& name)
{
    return QUrl(QString::fromStdString("https://" + std::string(kServer) + "//vorl/autoupdate/favels2/" + name));
}

class UpdateCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::init("favels2");
        ASSERT_TRUE(Platform::getUserDataDirectory(mFolder));
        Update::setServerHost(kServer);
        gLogged.clear();
        // Installed last, so that messages of the set-up itself are not recorded; the test that
        // counts the logged lines relies on this.
        Platform::setLogCallback(keepLog);
    }
    void TearDown() override
    {
        // Ends a check that a test left open, while mFake, a member of the fixture, still exists.
        // A finished check has set mCheck to null, and deleting null does nothing.
        delete mCheck;
        Update::setServerHost("");
        Platform::setLogCallback(nullptr);
    }

    std::string dataFile(const char* name) const { return mFolder + "/" + name; }

    std::string readData(const char* name) const
    {
        // A file that cannot be opened gives a marker text, which keeps it apart from an empty
        // file.
        QFile file(QString::fromStdString(dataFile(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
    }

    void writeData(const char* name, const std::string& bytes) const
    {
        QFile file(QString::fromStdString(dataFile(name)));
        // WriteOnly empties an existing file first, and the QFile's destructor closes it, so the
        // bytes are written out on return. A failed ASSERT leaves just this helper, not the
        // calling test.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), qint64(bytes.size()));
    }

    // Answers the open request for the server file; null body fails it.
    void answer(const std::string& name, const std::optional<QByteArray>& body) { mFake.answer(serverFile(name), body); }

    // True once the check is finished, whether or not it brought a picture; mCheck is then null.
    // False while a request is open, and also when there is no check at all.
    bool poll() { return Update::receiveResponse(mCheck, mStatus); }

    FakeHTTPTransport mFake;
    std::string mFolder;
    UpdateRequest* mCheck = nullptr;
    UpdateStatus mStatus;
};

TEST_F(UpdateCheck, AsksTheServerFolderForTheStatusFileWithItsCapAndTimeout)
{
    mCheck = Update::sendRequest(kCurrent);
    ASSERT_NE(mCheck, nullptr);
    ASSERT_EQ(mFake.started().size(), 1u);
    const HTTP::Spec& spec = mFake.started()[0];
    EXPECT_EQ(spec.method, "GET");
    EXPECT_EQ(spec.url, serverFile("status.txt"));
    EXPECT_EQ(spec.timeoutSeconds, Update::kStatusTimeout);
    EXPECT_EQ(spec.maxBodySize, Update::kMaxFileBytes);
    EXPECT_FALSE(poll());
}

TEST_F(UpdateCheck, WithoutAServerThereIsNoCheck)
{
    Update::setServerHost("");
    EXPECT_EQ(Update::sendRequest(kCurrent), nullptr);
    EXPECT_TRUE(mFake.started().empty());
    ASSERT_EQ(gLogged.size(), 1u);
    EXPECT_FALSE(poll());
}

// One whole check: the server's answer, the stored news number and the running version go in; the
// picture requested, the result and the content of .news come out.
struct FlowCase {
    const char* name;
    std::optional<QByteArray> status; // none: the status request fails
    int storedNews;
    int current;
    const char* picture; // the picture asked for, or null
    std::string link;
    int patchVersion;
    std::string newsFile; // .news afterwards
};

void PrintTo(const FlowCase& c, std::ostream* out) { *out << c.name; }

class UpdateFlow : public UpdateCheck, public ::testing::WithParamInterface<FlowCase> {};

const QByteArray kFullStatus = "UpdateVersion 30200 UpdateHost h UpdatePathMac p/x.pkg News 3 NewsLink l";

TEST_P(UpdateFlow, FetchesThePictureOfTheUpdateOrOfUnseenNews)
{
    const FlowCase& c = GetParam();
    if (c.storedNews > 0) {
        ASSERT_TRUE(Update::stashNewsVersion(c.storedNews));
    }
    mCheck = Update::sendRequest(c.current);
    answer("status.txt", c.status);
    if (c.picture) {
        EXPECT_FALSE(poll());
        EXPECT_EQ(readData(".news"), c.storedNews > 0 ? "newsVersion " + std::to_string(c.storedNews) + "\n" : "<missing>")
            << "recorded as seen before its picture arrived";
        // The length of 12 is given because the text holds a zero byte; the stored image must keep
        // the four letters behind it.
        answer(c.picture, QByteArray("PICTURE\0DATA", 12));
    }
    ASSERT_TRUE(poll());
    EXPECT_EQ(mCheck, nullptr);
    // Only the update server is asked: nothing else is downloaded.
    ASSERT_EQ(mFake.started().size(), c.picture ? 2u : 1u);
    for (const HTTP::Spec& spec : mFake.started()) {
        EXPECT_EQ(spec.url.host(), kServer);
        EXPECT_EQ(spec.maxBodySize, Update::kMaxFileBytes);
    }
    EXPECT_EQ(mStatus.picturePath, c.picture ? dataFile("image.jpg") : "");
    if (c.picture) {
        EXPECT_EQ(readData("image.jpg"), std::string("PICTURE\0DATA", 12));
    }
    EXPECT_EQ(mStatus.link, c.link);
    EXPECT_EQ(mStatus.patchVersion, c.patchVersion);
    EXPECT_EQ(readData(".news"), c.newsFile);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UpdateFlow,
    ::testing::Values(
        FlowCase{"newer version", kFullStatus, 0, 30105, "patch.jpg", "l", 30200, "<missing>"},
        FlowCase{"same version, unseen news", kFullStatus, 2, 30200, "news.jpg", "l", 0, "newsVersion 3\n"},
        FlowCase{"same version, news seen", kFullStatus, 3, 30200, nullptr, "", 0, "newsVersion 3\n"},
        FlowCase{"newer version without its host", QByteArray("UpdateVersion 30200 UpdatePathMac p News 1 NewsLink l"),
                 0, 30105, "news.jpg", "l", 0, "newsVersion 1\n"},
        FlowCase{"status request failed", std::nullopt, 0, 30105, nullptr, "", 0, "<missing>"},
        FlowCase{"empty status file", QByteArray(), 0, 30105, nullptr, "", 0, "<missing>"}));

TEST_F(UpdateCheck, NewsWhosePictureIsLostStaysUnseen)
{
    mCheck = Update::sendRequest(kCurrent);
    answer("status.txt", QByteArray("News 3 NewsLink l"));
    EXPECT_FALSE(poll());
    // No body means a failed request: the check still finishes, but without a picture the number 3
    // is not recorded.
    answer("news.jpg", std::nullopt);
    ASSERT_TRUE(poll());
    EXPECT_EQ(mStatus.picturePath, "");
    EXPECT_EQ(Update::loadNewsVersion(), 0);

    // The next check asks for the same news again.
    mCheck = Update::sendRequest(kCurrent);
    answer("status.txt", QByteArray("News 3 NewsLink l"));
    EXPECT_FALSE(poll());
    EXPECT_NE(mFake.openRequest(serverFile("news.jpg")), nullptr);
}

TEST_F(UpdateCheck, APictureThatCannotBeStoredIsReportedAndLeavesTheNewsUnseen)
{
    // A folder in the picture's place makes the write fail.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dataFile("image.jpg"))));
    mCheck = Update::sendRequest(kCurrent);
    answer("status.txt", QByteArray("News 3 NewsLink l"));
    EXPECT_FALSE(poll());
    answer("news.jpg", QByteArray("PICTURE"));
    ASSERT_TRUE(poll());
    EXPECT_EQ(mStatus.picturePath, "");
    EXPECT_EQ(Update::loadNewsVersion(), 0);
    ASSERT_FALSE(gLogged.empty());
    EXPECT_EQ(gLogged.back(), "cannot write file '" + dataFile("image.jpg") + "'\n");
}

TEST_F(UpdateCheck, AnAbandonedCheckClosesItsRequests)
{
    mCheck = Update::sendRequest(kCurrent);
    answer("status.txt", QByteArray("News 3"));
    EXPECT_FALSE(poll());
    ASSERT_NE(mFake.openRequest(serverFile("news.jpg")), nullptr);
    delete mCheck;
    // TearDown deletes mCheck too; without the null it would delete the check twice.
    mCheck = nullptr;
    EXPECT_EQ(mFake.openRequest(serverFile("news.jpg")), nullptr);
    EXPECT_EQ(Update::loadNewsVersion(), 0);
}

TEST_F(UpdateCheck, StoredFilesHoldExactlyTheBody)
{
    HTTP::Result failed;
    HTTP::Result empty;
    empty.data = "";
    // A Result's size counts a closing zero byte that is not stored: size 1 gives an empty file,
    // and the size 4 below gives the three bytes a, zero, b.
    empty.size = 1;
    const char bytes[] = {'a', '\0', 'b', '\0'};
    HTTP::Result body;
    body.data = bytes;
    body.size = 4;
    const std::string path = dataFile("stored");
    EXPECT_FALSE(Update::stashFile(nullptr, &body));
    EXPECT_FALSE(Update::stashFile("", &body));
    EXPECT_FALSE(Update::stashFile(path.c_str(), nullptr));
    EXPECT_FALSE(Update::stashFile(path.c_str(), &failed));
    EXPECT_EQ(readData("stored"), "<missing>");
    EXPECT_TRUE(Update::stashFile(path.c_str(), &body));
    EXPECT_EQ(readData("stored"), std::string("a\0b", 3));
    EXPECT_TRUE(Update::stashFile(path.c_str(), &empty));
    EXPECT_EQ(readData("stored"), "");
}

TEST_F(UpdateCheck, TheSeenNewsNumberIsReadStrictly)
{
    struct Case {
        const char* text; // null: no file
        int version;
    };
    // 0 means no news seen, and it is also the answer to a wrong key, a sign, hexadecimal or a
    // second number. The line end may be absent.
    const Case cases[] = {
        {nullptr, 0},           {"newsVersion 7\n", 7},  {"newsVersion 12", 12}, {"newsVersion -1\n", 0},
        {"newsVersion 0x10", 0}, {"newsversion 7", 0}, {"7", 0},                {"newsVersion 7 8", 0},
    };
    for (const Case& c : cases) {
        // Removed for each row, so that the null row finds no file and no row reads its
        // predecessor's.
        QFile::remove(QString::fromStdString(dataFile(".news")));
        if (c.text)
            writeData(".news", c.text);
        EXPECT_EQ(Update::loadNewsVersion(), c.version) << (c.text ? c.text : "(no file)");
    }
    ASSERT_TRUE(Update::stashNewsVersion(9));
    EXPECT_EQ(readData(".news"), "newsVersion 9\n");
    EXPECT_EQ(Update::loadNewsVersion(), 9);
}

TEST_F(UpdateCheck, OnlyHttpsLinksOnTheServerAreOpened)
{
    struct Case {
        const char* link;
        bool allowed;
    };
    // Host letters may differ in case, and port 443 may be written out, as it is the https
    // default. Another scheme, host or port, a user name, or a host that merely begins with the
    // server's name is refused.
    const Case cases[] = {
        {"https://updates.test/news/3", true},
        {"https://UPDATES.test/news/3", true},
        {"https://updates.test:443/releases/", true},
        {"", false},
        {"http://updates.test/news/3", false},
        {"https://other.test/news/3", false},
        {"https://updates.test.other.test/", false},
        {"https://user@updates.test/", false},
        {"https://updates.test:8443/", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"updates.test/news/3", false},
    };
    DesktopCatcher desktop;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        desktop.opened.clear();
        UpdateStatus status;
        status.link = c.link;
        EXPECT_EQ(Update::isAllowedLink(c.link), c.allowed);
        EXPECT_EQ(Update::openLink(status), c.allowed);
        ASSERT_EQ(desktop.opened.size(), c.allowed ? 1u : 0u);
        if (c.allowed) {
            EXPECT_EQ(desktop.opened[0], QUrl(c.link));
        }
    }
    // With no server set there is no host to match, so even a link from the allowed rows is
    // refused.
    Update::setServerHost("");
    EXPECT_FALSE(Update::isAllowedLink("https://updates.test/news/3"));
}

} // namespace
