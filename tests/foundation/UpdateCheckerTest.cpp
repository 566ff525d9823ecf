// The update check from the user's side, driven through a fake transport: what is
// shown once a check has finished, what the answers store and open, and which
// pictures and links from the server are refused.
#include "foundation/UpdateChecker.h"

#include "TolvarTempsies/Platform.h"
#include "TolvarTempsies/Update.h"
#include "foundation/Prefs.h"
#include "foundation/Settings.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilVersion.h"
#include "support/DesktopCatcher.h"
#include "support/FakeHTTPTransport.h"
#include "support/ModalAnswerer.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMessageBox>

#include <optional>
#include <string>

using testsupport::DesktopCatcher;
using testsupport::FakeHTTPTransport;
using testsupport::ModalAnswerer;

namespace {

// The checkbox text is what tells a news dialog from an update dialog in these tests, so a change
// of wording in the checker has to be repeated here to the letter.
const QString kNewsLabel = "Don't show me Ostrelin news anymore";
const QString kUpdateLabel = "Don't ask me again about this version";
const QString kNothingFound = "No updates found.  You're using the latest version of Favels!";
// Both pages use https and the host that SetUp sets as the update server, which is why the checker
// agrees to open them.
const char* const kNewsLink = "https://updates.test/news/3";
const char* const kReleaseLink = "https://updates.test/releases/3.2.0";

// The double slash after the host is part of the URL that the checker requests. QUrl does not fold
// it when comparing, so a tidied path here would no longer equal the recorded request.
QUrl serverFile(const std::string& name)
{
    return QUrl(QString::fromStdString("https://updates.test//vorl/autoupdate/favels2/" + name));
}

QByteArray encoded(int width, int height, const char* format)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    // A new QImage has uninitialised pixels; filling it gives the encoder defined input, so equal
    // arguments describe equal pictures.
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

const QByteArray& picture()
{
    // Encoded on the first call and then shared, since runCheck takes it as its default picture.
    static const QByteArray png = encoded(40, 30, "PNG");
    return png;
}

std::string newsStatus(int number, const std::string& link = kNewsLink)
{
    return "News " + std::to_string(number) + " NewsLink " + link;
}

std::string updateStatus(int version, const std::string& link = kReleaseLink)
{
    // The status carries news beside the update, so a test can see which of the two wins:
    // patch.jpg is requested and the stored news number stays at 0.
    return "UpdateVersion " + std::to_string(version) + " UpdateHost downloads.test UpdatePathMac p/x.pkg News 3 NewsLink "
        + link;
}

class UpdateCheckerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The server setting has to be loaded before init, because without a server no check
        // starts.
        loadDefaults("updateServer = updates.test\n");
        Prefs& prefs = Prefs::instance();
        prefs.CheckForUpdates = false;
        prefs.VersionSkipped = 0;
        prefs.HideNews = 0;
        // init would start a silent check if the preference were on. Running it while
        // CheckForUpdates is false leaves the request list empty for the test, and the preference
        // is turned on afterwards.
        mChecker.init();
        prefs.CheckForUpdates = true;
    }
    void TearDown() override
    {
        // The alert flag, the server host and the log callback belong to the process and outlive
        // the fixture. An alert flag left set would hold back the dialogs of the tests that
        // follow.
        Util::setAlertActive(false);
        tolvar::Update::setServerHost("");
        tolvar::Platform::setLogCallback(nullptr);
    }

    void loadDefaults(const std::string& text)
    {
        const std::string path = testfiles::inHome("defaults.txt");
        testfiles::writeFile(path, text);
        // A failed assertion returns from this helper alone; the calling test goes on.
        ASSERT_TRUE(Settings::load(path));
    }

    // Answers the open request for the server file, then lets the checker poll.
    void answer(const std::string& name, const std::optional<QByteArray>& body)
    {
        // The body is empty as an optional when the request is to fail, which differs from an
        // empty QByteArray, a successful answer without bytes. If the fake reports a fatal
        // failure, the helper returns before polling.
        ASSERT_NO_FATAL_FAILURE(mFake.answer(serverFile(name), body));
        mChecker.update();
    }

    // Runs one check to its end: the status file, the picture when one is asked
    // for, then a few more ticks, which must show nothing more.
    void runCheck(bool interactive, const std::string& status, const QByteArray& image = picture())
    {
        mChecker.startUpdateCheck(interactive);
        // The status has to be answered first, as its content decides which picture, if any, is
        // requested next.
        answer("status.txt", QByteArray::fromStdString(status));
        // A status with news already seen, or with nothing to report, leads to no picture request,
        // so the open requests are looked up before one is answered.
        for (const char* name : {"news.jpg", "patch.jpg"})
            if (mFake.openRequest(serverFile(name)))
                answer(name, image);
        for (int tick = 0; tick < 3; ++tick)
            mChecker.update();
    }

    // The checkbox labels of the picture dialogs shown so far.
    QStringList pictureDialogs() const { return mPictureDialogs; }

    ModalAnswerer& answerer(QMessageBox::StandardButton button, bool tick)
    {
        // A second call replaces the earlier answerer along with the texts and counts it gathered,
        // while mPictureDialogs keeps growing for the whole test.
        mAnswerer.emplace(button);
        mAnswerer->setCheckbox(tick);
        mAnswerer->setInspector([this](QDialog& dialog) {
            // Plain message boxes are read through texts() of the answerer; leaving here keeps
            // them out of the list of picture dialogs.
            if (qobject_cast<QMessageBox*>(&dialog))
                return;
            auto* checkbox = dialog.findChild<QCheckBox*>();
            // A dialog without a checkbox still adds an empty entry, so the number of dialogs
            // stays right and a comparison of labels shows the gap.
            mPictureDialogs << (checkbox ? checkbox->text() : QString());
            bool hasPicture = false;
            // Labels that hold text return a null pixmap, so one label with a real pixmap is
            // enough.
            for (QLabel* label : dialog.findChildren<QLabel*>())
                hasPicture = hasPicture || !label->pixmap(Qt::ReturnByValue).isNull();
            EXPECT_TRUE(hasPicture);
        });
        return *mAnswerer;
    }

    // Members are built in this order and destroyed in reverse, so the transport and the desktop
    // catcher exist for the whole life of the checker.
    FakeHTTPTransport mFake;
    DesktopCatcher mDesktop;
    UpdateChecker mChecker;
    std::optional<ModalAnswerer> mAnswerer;
    QStringList mPictureDialogs;
};

TEST_F(UpdateCheckerTest, StartUpChecksSilentlyOnlyWhenAllowedAndAServerIsSet)
{
    struct Case {
        const char* name;
        bool allowed;
        const char* defaults;
        bool unattended;
        bool checks;
    };
    // The first row is the one that checks. Each row after it changes a single condition, so an
    // unexpected request points at the guard that let it through.
    const Case cases[] = {
        {"allowed", true, "updateServer = updates.test\n", false, true},
        {"not allowed", false, "updateServer = updates.test\n", false, false},
        {"empty server", true, "updateServer =\n", false, false},
        {"no server setting", true, "", false, false},
        {"unattended run", true, "updateServer = updates.test\n", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadDefaults(c.defaults);
        Prefs::instance().CheckForUpdates = c.allowed;
        if (c.unattended)
            qputenv("FAVELS_UNATTENDED", "1");
        // A transport and a checker of its own let each case count requests from zero, apart from
        // the fixture's pair, whose init has already run in SetUp.
        FakeHTTPTransport fake;
        UpdateChecker checker;
        checker.init();
        // Cleared right after init and before the assertion that may leave the test, so the
        // variable reaches neither the next case nor another test.
        qunsetenv("FAVELS_UNATTENDED");
        // This has to be an assertion, since the next check reads the first entry.
        ASSERT_EQ(fake.started().size(), c.checks ? 1u : 0u);
        if (c.checks) {
            EXPECT_EQ(fake.started()[0].url, serverFile("status.txt"));
        }
    }
    EXPECT_EQ(tolvar::Platform::AppID, "favels2");
}

TEST_F(UpdateCheckerTest, ACheckThatIsRunningIgnoresAnotherStart)
{
    mChecker.startUpdateCheck(false);
    // The status request of the silent check is still unanswered, so the second start adds no
    // request even though it is interactive.
    mChecker.startUpdateCheck(true);
    EXPECT_EQ(mFake.started().size(), 1u);
}

TEST_F(UpdateCheckerTest, NewsIsShownOncePerNumberAndOkOpensItsPage)
{
    answerer(QMessageBox::Ok, false);
    runCheck(false, newsStatus(3));
    EXPECT_EQ(pictureDialogs(), QStringList{kNewsLabel});
    ASSERT_EQ(mDesktop.opened.size(), 1u);
    EXPECT_EQ(mDesktop.opened[0], QUrl(kNewsLink));
    EXPECT_EQ(tolvar::Update::loadNewsVersion(), 3);

    runCheck(false, newsStatus(3));
    EXPECT_EQ(pictureDialogs().size(), 1);
    // The first check makes two requests, status and picture; the second stops after its status
    // because number 3 is already stored. That makes three.
    EXPECT_EQ(mFake.started().size(), 3u) << "the seen news picture was fetched again";

    runCheck(false, newsStatus(4));
    EXPECT_EQ(pictureDialogs().size(), 2);
    EXPECT_EQ(Prefs::instance().HideNews, 0);
}

TEST_F(UpdateCheckerTest, TickingTheNewsBoxHidesLaterNews)
{
    // The box counts even when the dialog is cancelled: the choice is stored, but the page stays
    // closed.
    answerer(QMessageBox::Cancel, true);
    runCheck(false, newsStatus(3));
    EXPECT_EQ(pictureDialogs().size(), 1);
    EXPECT_TRUE(mDesktop.opened.empty());
    EXPECT_NE(Prefs::instance().HideNews, 0);

    // Hidden news is still fetched and recorded, but not shown.
    runCheck(false, newsStatus(4));
    EXPECT_EQ(pictureDialogs().size(), 1);
    EXPECT_EQ(tolvar::Update::loadNewsVersion(), 4);

    // Asked for, the check answers that there is no update.
    runCheck(true, newsStatus(5));
    EXPECT_EQ(pictureDialogs().size(), 1);
    EXPECT_EQ(mAnswerer->texts(), QStringList{kNothingFound});
}

TEST_F(UpdateCheckerTest, AnUpdateIsOfferedWithItsReleasePageAndNothingIsDownloaded)
{
    // Derived from the running version, so the offer stays newer when the program's own version
    // number goes up.
    const int newer = Util::getVersionCombined() + 95;
    answerer(QMessageBox::Ok, false);
    runCheck(false, updateStatus(newer));
    EXPECT_EQ(pictureDialogs(), QStringList{kUpdateLabel});
    ASSERT_EQ(mDesktop.opened.size(), 1u);
    EXPECT_EQ(mDesktop.opened[0], QUrl(kReleaseLink));
    // The status also names a package and news. Two requests in total, the status file and
    // patch.jpg, show that neither of those was fetched.
    ASSERT_EQ(mFake.started().size(), 2u);
    EXPECT_EQ(mFake.started()[1].url, serverFile("patch.jpg"));
    EXPECT_EQ(tolvar::Update::loadNewsVersion(), 0) << "the news was not fetched beside the update";
    EXPECT_EQ(Prefs::instance().VersionSkipped, 0);
}

TEST_F(UpdateCheckerTest, ASkippedVersionIsOfferedAgainOnlyWhenTheUserAsks)
{
    const int newer = Util::getVersionCombined() + 95;
    answerer(QMessageBox::Cancel, true);
    runCheck(false, updateStatus(newer));
    EXPECT_EQ(pictureDialogs().size(), 1);
    // The skipped version is stored by its number, which is why newer + 1 is offered again further
    // down while newer stays quiet in a silent check.
    EXPECT_EQ(Prefs::instance().VersionSkipped, newer);

    runCheck(false, updateStatus(newer));
    EXPECT_EQ(pictureDialogs().size(), 1);

    // An interactive check passes over the stored skip, so the count goes from 1 to 2 for the same
    // version.
    runCheck(true, updateStatus(newer));
    EXPECT_EQ(pictureDialogs().size(), 2);

    runCheck(false, updateStatus(newer + 1));
    EXPECT_EQ(pictureDialogs().size(), 3);
    EXPECT_TRUE(mDesktop.opened.empty());
}

TEST_F(UpdateCheckerTest, ACheckTheUserAskedForSaysOnceWhenNothingWasFound)
{
    answerer(QMessageBox::Ok, false);
    // The steps of runCheck are written out here, because the poll before the status arrives has
    // to be observed too.
    mChecker.startUpdateCheck(true);
    mChecker.update();
    EXPECT_TRUE(mAnswerer->texts().isEmpty()) << "answered before the status file arrived";
    answer("status.txt", QByteArray("News 0"));
    for (int tick = 0; tick < 3; ++tick)
        mChecker.update();
    EXPECT_EQ(mAnswerer->texts(), QStringList{kNothingFound});

    // A silent check that finds nothing says nothing; a failed one neither.
    runCheck(false, "");
    mChecker.startUpdateCheck(false);
    answer("status.txt", std::nullopt);
    // The one dialog is still the answer to the interactive check; neither silent check has added
    // to it.
    EXPECT_EQ(mAnswerer->dialogsSeen(), 1);
}

TEST_F(UpdateCheckerTest, NothingIsShownWhileAnotherAlertIsOpen)
{
    answerer(QMessageBox::Ok, false);
    mChecker.startUpdateCheck(false);
    answer("status.txt", QByteArray::fromStdString(newsStatus(3)));
    // The flag must be set before the picture is answered, since answer() polls at once and would
    // bring up the dialog.
    Util::setAlertActive(true);
    answer("news.jpg", picture());
    mChecker.update();
    EXPECT_TRUE(pictureDialogs().isEmpty());
    Util::setAlertActive(false);
    // The dialog was put off and not dropped: the first poll after the other alert closes shows
    // it.
    mChecker.update();
    EXPECT_EQ(pictureDialogs().size(), 1);
}

TEST_F(UpdateCheckerTest, LinksOffTheUpdateServerAreNotOpened)
{
    // The refused forms are plain http, a foreign host, a foreign host that merely begins with the
    // server's name, a user name before the right host, and two schemes that are no web pages.
    const char* const links[] = {
        "http://updates.test/news/3", "https://elsewhere.test/news/3", "https://updates.test.elsewhere.test/",
        "https://someone@updates.test/", "javascript:alert(1)", "file:///etc/passwd",
    };
    answerer(QMessageBox::Ok, false);
    // The number rises with each link, as news with a number already seen would bring up no
    // dialog. After the first link number is 2 and one dialog is expected: the news itself is
    // shown and just its link is refused.
    int number = 1;
    for (const char* link : links) {
        SCOPED_TRACE(link);
        runCheck(false, newsStatus(number++, link));
        EXPECT_EQ(pictureDialogs().size(), number - 1);
        EXPECT_TRUE(mDesktop.opened.empty());
    }
    const int newer = Util::getVersionCombined() + 95;
    runCheck(false, updateStatus(newer, "https://elsewhere.test/releases/"));
    EXPECT_EQ(pictureDialogs().back(), kUpdateLabel);
    EXPECT_TRUE(mDesktop.opened.empty());
}

TEST_F(UpdateCheckerTest, OnlySmallPngAndJpegPicturesAreShown)
{
    const int side = UpdateChecker::kMaxPictureSide;
    struct Case {
        const char* name;
        QByteArray bytes;
        bool shown;
    };
    // The limit is tested from both sides: a side of kMaxPictureSide passes and one pixel more
    // fails, in width and in height. The damaged PNG keeps 40 bytes, which covers the 8-byte
    // signature and the 25-byte header chunk, so its size can be read while the pixel data is cut
    // off.
    const Case cases[] = {
        {"PNG", encoded(40, 30, "PNG"), true},
        {"JPEG", encoded(40, 30, "JPEG"), true},
        {"largest PNG", encoded(side, 2, "PNG"), true},
        {"BMP", encoded(40, 30, "BMP"), false},
        {"text", QByteArray("<html>news</html>"), false},
        {"empty", QByteArray(), false},
        {"too wide", encoded(side + 1, 2, "PNG"), false},
        {"too tall", encoded(2, side + 1, "JPEG"), false},
        {"damaged PNG", encoded(40, 30, "PNG").left(40), false},
    };
    answerer(QMessageBox::Cancel, false);
    std::string picturePath;
    ASSERT_TRUE(tolvar::Platform::getUserDataDirectory(picturePath));
    picturePath += "/image.jpg";
    int number = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = pictureDialogs().size();
        runCheck(true, newsStatus(number++), c.bytes);
        EXPECT_EQ(pictureDialogs().size() - before, c.shown ? 1 : 0);
        // An interactive check ends in either a picture or the message that nothing was found.
        // After the BMP, the fourth case, number is 5 and three pictures have been shown, so one
        // message is expected.
        EXPECT_EQ(mAnswerer->texts().size(), number - 1 - pictureDialogs().size()) << "interactive: nothing found";
        // A refused picture must also leave no file from the case before: the BMP follows a PNG
        // that was stored under this very path.
        EXPECT_EQ(QFileInfo::exists(QString::fromStdString(picturePath)), c.shown);
    }
}

} // namespace
