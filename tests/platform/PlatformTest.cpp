// The platform layer's folders, file handles, log routing and desktop hand-offs,
// against the temporary home of each test.
#include "TolvarTempsies/Platform.h"

#include "support/DesktopCatcher.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cstdlib>
#include <string>
#include <vector>

using testsupport::DesktopCatcher;
using tolvar::Platform;

namespace {

// Where the data folder lies while XDG_DATA_HOME is not set, below the temporary home.
std::string dataHome() { return (testsupport::tempHome() + "/.local/share").toStdString(); }

TEST(PlatformTest, InitCreatesTheLibraryFolderInTheApplicationSupportFolder)
{
    Platform::init("favels2");
    EXPECT_EQ(Platform::AppID, "favels2");
    const std::string expected = dataHome() + "/Tolvar/favels2";
    EXPECT_TRUE(QFileInfo(QString::fromStdString(expected)).isDir());
    // Started with a value no folder has, so a getter that reports success without writing its
    // result is caught.
    std::string user = "unchanged", app = "unchanged";
    ASSERT_TRUE(Platform::getUserDataDirectory(user));
    ASSERT_TRUE(Platform::getAppDataDirectory(app));
    EXPECT_EQ(user, expected);
    EXPECT_EQ(app, expected);
}

TEST(PlatformTest, WithoutAnIdTheFolderEndsInTolvar)
{
    Platform::init("");
    std::string out;
    ASSERT_TRUE(Platform::getUserDataDirectory(out));
    // The id is appended after "Tolvar/" even when it is empty, so the slash stays at the end,
    // unlike the path with an id.
    EXPECT_EQ(out, dataHome() + "/Tolvar/");
}

TEST(PlatformTest, ApplicationSupportFolderFollowsXdgDataHome)
{
    struct Case {
        const char* xdg; // null: unset
        std::string expected;
    };
    const std::string home = testsupport::tempHome().toStdString();
    // An empty or relative value counts as unset, as the XDG base directory specification asks for
    // relative paths. A trailing slash is dropped, so "/srv/data/" and "/srv/data" give the same
    // folder.
    const Case cases[] = {{nullptr, home + "/.local/share"},
                          {"", home + "/.local/share"},
                          {"relative/data", home + "/.local/share"},
                          {"/srv/data/", "/srv/data"},
                          {"/srv/data", "/srv/data"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        std::string out;
        ASSERT_TRUE(Platform::getApplicationSupportDirectory(out));
        EXPECT_EQ(out, c.expected);
    }
}

TEST(PlatformTest, FileOpenNeedsPathAndModeAndRoundTrips)
{
    const std::string path = testsupport::tempHome().toStdString() + "/file.txt";
    // Tried before the file exists, so that the next check can tell whether the refused call
    // created it.
    EXPECT_EQ(Platform::fileOpen(path.c_str(), nullptr), nullptr);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path))) << "a missing mode must not touch the disk";
    EXPECT_EQ(Platform::fileOpen(nullptr, "w"), nullptr);
    // Reading a file that does not exist gives null and no handle to close.
    EXPECT_EQ(Platform::fileOpen(path.c_str(), "r"), nullptr);

    FILE* out = Platform::fileOpen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(std::fwrite("abc", 1, 3, out), 3u);
    Platform::fileClose(out);
    FILE* in = Platform::fileOpen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    // Zeroed and longer than the three bytes written, so the text is terminated for the comparison
    // and reading 8 shows that the file ends after 3.
    char buffer[8] = {};
    EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, in), 3u);
    EXPECT_STREQ(buffer, "abc");
    Platform::fileClose(in);
    Platform::fileClose(nullptr);
}

// Global because the callback is a plain function and cannot carry a place to store into. Each
// message is copied into a string, so it need not outlive the call.
std::vector<std::string> gLogged;
void collect(const char* message) { gLogged.push_back(message); }

TEST(PlatformTest, LogMessagesArriveWholeAtTheReceiver)
{
    gLogged.clear();
    Platform::setLogCallback(collect);
    // 1023 and 1024 lie on either side of what a 1024-byte buffer holds beside its terminating
    // zero, 5000 lies far beyond it, and 0 must still produce a message.
    const size_t lengths[] = {0, 1, 1023, 1024, 5000};
    for (size_t length : lengths)
        Platform::log("%s", std::string(length, 'm').c_str());
    Platform::log("cannot write file '%s' (%i)\n", "x.jpg", 7);
    // With no receiver a message is dropped, not kept: setting the callback again below must not
    // deliver it late.
    Platform::setLogCallback(nullptr);
    Platform::log("nobody hears this");
    Platform::setLogCallback(collect);

    // Five lengths and one formatted message; the one logged without a receiver would make it
    // seven.
    ASSERT_EQ(gLogged.size(), 6u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(gLogged[i], std::string(lengths[i], 'm'));
    EXPECT_EQ(gLogged[5], "cannot write file 'x.jpg' (7)\n");
}

TEST(PlatformTest, LaunchURLHandsOnlyWebAndMailLinksToTheDesktop)
{
    struct Case {
        const char* url;
        bool accepted;
    };
    // Accepted are http, https and mailto. A bare path has no scheme and is refused, as is a web
    // address that does not parse, here because of the space in its host.
    const Case cases[] = {{"https://example.org/news?id=3", true},
                          {"http://example.org/", true},
                          {"mailto:someone@example.org", true},
                          {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false},
                          {"custom:thing", false},
                          {"/etc/passwd", false},
                          {"https://exa mple.org/", false},
                          {"", false},
                          {nullptr, false}};
    DesktopCatcher desktop;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url ? c.url : "(null)");
        // The catcher serves all cases, so its list is emptied to let each one count from zero.
        desktop.opened.clear();
        EXPECT_EQ(Platform::launchURL(c.url), c.accepted);
        // A refusal must show in both ways: false is returned and nothing reaches the desktop.
        ASSERT_EQ(desktop.opened.size(), c.accepted ? 1u : 0u);
        if (c.accepted) {
            EXPECT_EQ(desktop.opened[0], QUrl(QString::fromUtf8(c.url)));
        }
    }
}

TEST(PlatformTest, LaunchFileHandsTheAbsoluteFileToTheDesktop)
{
    DesktopCatcher desktop;
    // The current folder belongs to the whole process, so it is put back before the checks; a
    // failing ASSERT would otherwise leave the later tests in the wrong place.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(testsupport::tempHome()));
    // A relative name, resolved against the current folder at the time of the call. The test does
    // not create the file, so being accepted does not depend on its being there.
    const bool accepted = Platform::launchFile("patch 1.pkg");
    QDir::setCurrent(previous);
    EXPECT_TRUE(accepted);
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.opened[0], QUrl::fromLocalFile(testsupport::tempHome() + "/patch 1.pkg"));
    EXPECT_FALSE(Platform::launchFile(""));
    EXPECT_FALSE(Platform::launchFile(nullptr));
    // Still the one from before: the empty and the null name opened nothing.
    EXPECT_EQ(desktop.opened.size(), 1u);
}

} // namespace
