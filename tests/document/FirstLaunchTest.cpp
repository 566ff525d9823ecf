// The first start of a newer version: release notes unless it is the very first
// start, the start-up tips reset to the version's tip, the version stored; and the
// beta notes.
#include "document/Favels.h"
#include "foundation/Prefs.h"
#include "foundation/UtilVersion.h"
#include "support/ModalAnswerer.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace {

using testsupport::ModalAnswerer;

// Notes and newVersion are separate because a very first start counts as a new version, yet shows
// no notes.
struct LaunchCase {
    const char* name;
    int lastVersion;
    int launchCount;
    bool notes;
    bool newVersion;
};

// Lets gtest print the case's name when a check fails, instead of the bytes of the struct.
void PrintTo(const LaunchCase& c, std::ostream* out) { *out << c.name; }

class FirstLaunch : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(FirstLaunch, NotesAndTipsFollowTheLastVersionRun)
{
    const LaunchCase& c = GetParam();
    Prefs& prefs = Prefs::instance();
    // The preferences are shared by the whole program, so each case sets every one it depends on.
    // False and 3 differ from what a new version stores, which makes a reset visible.
    prefs.LastVersion = c.lastVersion;
    prefs.LaunchCount = c.launchCount;
    prefs.ShowTipsAtStartup = false;
    prefs.CurrentStartupTip = 3;
    // Has to exist before the call whose dialogs it counts.
    ModalAnswerer answerer;
    FavelApp& app = FavelApp::instance();
    app.checkForFirstLaunchOfVersion();
    EXPECT_EQ(answerer.dialogsSeen(), c.notes ? 1 : 0);
    if (c.notes) {
        const QString text = answerer.texts().value(0);
        EXPECT_TRUE(text.startsWith("<div style='padding:10px'><IMG src='./Resources/ui/intro_banner.png' ></IMG></div>"
                                    "<p><h2>Welcome to Favels 3.1.5!</h2>"))
            << text.toStdString();
    }
    EXPECT_EQ(app.isFirstLaunchOfVersion(), c.newVersion);
    EXPECT_EQ(prefs.ShowTipsAtStartup, c.newVersion);
    EXPECT_EQ(prefs.CurrentStartupTip, c.newVersion ? 24 : 3);
    // Holds in every case: a stored 30200 is replaced too, although it is higher and does not
    // count as a new version.
    EXPECT_EQ(prefs.LastVersion, Util::getVersionCombined());
}

// The first two rows differ only in the launch count: at 0 the notes are left out, while the tips
// are still reset.
INSTANTIATE_TEST_SUITE_P(Table, FirstLaunch,
                         ::testing::Values(LaunchCase{"older version", 30104, 5, true, true},
                                           LaunchCase{"very first start", 30104, 0, false, true},
                                           LaunchCase{"never run before", 10000, 0, false, true},
                                           LaunchCase{"same version", 30105, 5, false, false},
                                           LaunchCase{"newer version ran before", 30200, 5, false, false}));

TEST(FirstLaunch, TheReleaseNotesBannerShipsWithTheProgram)
{
    // The notes name the banner by a relative path inside HTML, where a missing image would raise
    // no error, so the file itself is looked for in the source tree.
    EXPECT_TRUE(QFileInfo(FAVELS_SOURCE_DIR "/Resources/ui/intro_banner.png").isFile());
}

TEST(BetaNotes, NameTheBuildAndHowToSeeThemAgain)
{
    ModalAnswerer answerer;
    FavelApp::instance().showBetaMessage();
    // Fatal, because the next line indexes the list.
    ASSERT_EQ(answerer.texts().size(), 1);
    const QString text = answerer.texts()[0];
    EXPECT_TRUE(text.startsWith(QString("<h3>Welcome to Ostrelin Favels 3.1.5 Beta build %1!</h3>")
                                    .arg(Util::getBuildNumber())))
        << text.toStdString();
    EXPECT_TRUE(text.contains("\"Show Beta Notes\" from the Beta/Debug menu")) << text.toStdString();
}

} // namespace
