// The first start of a newer version: release notes, start-up tips and beta notes.
#include "document/Favels.h"

#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilVersion.h"

namespace {

// The start-up tip that introduces this version.
constexpr int kVersionTip = 24;

// Finishes a sentence that showReleaseNotes begins with "Version" and the number: hence the
// leading space, and the closing paragraph tag whose opening one is not in this text.
const char* const kReleaseNotesBody =
    " brings smoother pixel brushes, steadier animation playback and many small fixes.</p>"
    "<p><b>New in this version:</b></p>"
    "<ul>"
    "<li>Pixel brush strokes follow tablet pressure more closely.</li>"
    "<li>Onion skins and tweened layer properties update faster on long timelines.</li>"
    "<li>Exports of animated images keep each frame's timing.</li>"
    "<li>Crash fixes when loading damaged documents.</li>"
    "</ul>"
    "<p><b>The highlights of Favels 3.1:</b></p>"
    "<ul>"
    "<li>Pixel layers beside cell layers, painted with pressure-sensitive brushes.</li>"
    "<li>A timeline with cels, key frames, tweening and onion skin.</li>"
    "<li>Shader blend modes and post effects on every layer.</li>"
    "<li>Shards, Voronoi cells and custom cell shapes as display modes.</li>"
    "</ul>"
    "<p>The full release notes are at "
    "<a href='https://updates.favels.app/releases/'>https://updates.favels.app/releases/</a>.</p>";

// Stands on its own below the heading that showBetaMessage builds, so unlike the release notes it
// opens its first paragraph itself.
const char* const kBetaNotesBody =
    "<p>Thank you for testing this beta!  Please tell us about anything that breaks or surprises you.</p>"
    "<h4>Painting</h4>"
    "<ul><li>Smoother pixel brush strokes with tablet pressure.</li></ul>"
    "<h4>Animation</h4>"
    "<ul><li>Faster onion skins and tweened layer properties.</li></ul>"
    "<h4>Export</h4>"
    "<ul><li>Animated images keep each frame's timing.</li></ul>"
    "<p>You can see this message again by choosing \"Show Beta Notes\" from the Beta/Debug menu.</p>";

} // namespace

// Reacts to a version number higher than the one saved by the last run. The running version is
// saved on each start, so a second start of the same version finds equal numbers and stays quiet.
// Going back to an older version saves the lower number, and the newer one then counts as new
// again.
void FavelApp::checkForFirstLaunchOfVersion()
{
    ScopedBlock block("checkForFirstLaunchOfVersion");
    Prefs& prefs = Prefs::instance();
    const int current = Util::getVersionCombined();
    mFirstLaunchOfVersion = prefs.LastVersion < current;
    if (mFirstLaunchOfVersion) {
        // A LaunchCount of 0 holds back the release notes; the start-up tip is set either way.
        if (prefs.LaunchCount != 0)
            showReleaseNotes();
        prefs.ShowTipsAtStartup = true;
        prefs.CurrentStartupTip = kVersionTip;
        Loggin::instance()(LOG_ECHO, "First start of version %i (last run %i)\n", current, prefs.LastVersion);
    }
    // Saved after the comparison and the log line, which both need the number of the last run.
    prefs.LastVersion = current;
    prefs.setCallback();
}

void FavelApp::showReleaseNotes()
{
    // Only the short pieces with version numbers pass through the formatter. The body is appended
    // as plain text, so a percent sign in it would need no escaping.
    const std::string text = "<div style='padding:10px'><IMG src='./Resources/ui/intro_banner.png' ></IMG></div>"
        + Util::swf("<p><h2>Welcome to Favels %i.%i.%i!</h2>", Util::getVersionMajor(), Util::getVersionMinor(),
                    Util::getVersionSub())
        + Util::swf("<p>Version %i.%i.%i", Util::getVersionMajor(), Util::getVersionMinor(), Util::getVersionSub())
        + kReleaseNotesBody;
    Util::showAlert(text, false, false, 0.0f, false);
}

void FavelApp::showBetaMessage()
{
    const std::string text = Util::swf("<h3>Welcome to Ostrelin Favels %i.%i.%i Beta build %i!</h3>",
                                       Util::getVersionMajor(), Util::getVersionMinor(), Util::getVersionSub(),
                                       Util::getBuildNumber())
        + kBetaNotesBody;
    Util::showAlert(text, false, false, 0.0f, true);
}
