/*
 * Keeps at most one update request in flight and turns its answer into at most one dialog. The
 * request starts silently at start-up or because the user asked, and the tick polls it until the
 * answer is there. The picture then decides the path: without an acceptable one there is nothing
 * to show, and with one the patch version selects between the update offer and the news. Whether
 * the user asked is stored with the request, because the answer arrives on a later tick, when
 * silent checks must stay quiet.
 */
#include "foundation/UpdateChecker.h"

#include "TolvarTempsies/Platform.h"
#include "TolvarTempsies/Update.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/Settings.h"
#include "foundation/UnattendedDialogs.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilVersion.h"
#include "io/ImageCodec.h"

#include <QFile>

#include <string>

namespace {

// The message is passed as an argument, not as the format, so a percent sign in it prints as it
// stands.
void logFromPlatform(const char* message) { Loggin::instance()(LOG_ECHO, "%s", message); }

bool isPictureType(ImageFileType type) { return type == ImageFileType::PNG || type == ImageFileType::JPEG; }

// Both limits are inclusive: 2048 x 2048 passes, 2049 x 1 and 0 x 10 do not.
bool isPictureSize(int64_t width, int64_t height)
{
    return width > 0 && height > 0 && width <= UpdateChecker::kMaxPictureSide
        && height <= UpdateChecker::kMaxPictureSide;
}

// The picture comes from the network: only a PNG or JPEG image whose header declares a
// size within the limits is decoded, and it must decode.
bool isAcceptablePicture(const std::string& path)
{
    QByteArray bytes;
    if (!Util::readWholeFile(path, tolvar::Update::kMaxFileBytes, bytes))
        return false;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const size_t length = size_t(bytes.size());
    int64_t width = 0, height = 0;
    // Type and declared size are checked before decoding, so an image that declares 30000 x 30000
    // pixels is turned down before any pixels are unpacked.
    if (!isPictureType(ImageCodec::sniffType(data, length)) || !ImageCodec::declaredSize(data, length, width, height)
        || !isPictureSize(width, height))
        return false;
    return ImageCodec::decode(data, length).hasPixels();
}

// A refused picture is removed, so that nothing shows it later.
void refusePicture(tolvar::UpdateStatus& status)
{
    Loggin::instance()(LOG_WARN, "The update picture %s is not a PNG or JPEG image of at most %i x %i pixels\n",
                       status.picturePath.c_str(), UpdateChecker::kMaxPictureSide, UpdateChecker::kMaxPictureSide);
    // The file goes first, while its path is still known; the emptied path then makes prompt treat
    // the answer as holding nothing to show.
    QFile::remove(QString::fromStdString(status.picturePath));
    status.picturePath.clear();
}

} // namespace

// The header only forward-declares the request type, so the delete sits here and not inline there.
// With no check pending it deletes null, which does nothing.
UpdateChecker::~UpdateChecker() { delete mPending; }

void UpdateChecker::init()
{
    // Set before Platform::init, so that messages logged during initialisation can reach the
    // program's log.
    tolvar::Platform::setLogCallback(logFromPlatform);
    tolvar::Platform::init(kAppID);
    std::string server;
    Settings::instance().getValue(kServerSetting, server);
    tolvar::Update::setServerHost(server);
    // An unattended run has nobody to show news or an update to.
    if (Prefs::instance().CheckForUpdates && !UnattendedDialogs::requested())
        startUpdateCheck(false);
}

void UpdateChecker::startUpdateCheck(bool interactive)
{
    if (mPending)
        return;
    mInteractive = interactive;
    mPending = tolvar::Update::sendRequest(Util::getVersionCombined());
}

void UpdateChecker::update()
{
    // An open alert runs its own event loop, so ticks can arrive beneath it. The answer waits
    // until the alert closes, because a checkbox alert refuses to open over another one and the
    // answer would be lost.
    if (Util::alertActive() || !mPending)
        return;
    tolvar::UpdateStatus status;
    if (!tolvar::Update::receiveResponse(mPending, status))
        return;
    Loggin::instance()(LOG_ECHO, "Update check finished: picture '%s', link '%s', patch version %i\n",
                       status.picturePath.c_str(), status.link.c_str(), status.patchVersion);
    prompt(status);
}

void UpdateChecker::prompt(tolvar::UpdateStatus& status)
{
    // Must come before the choice below, which reads the path that a refusal empties.
    if (!status.picturePath.empty() && !isAcceptablePicture(status.picturePath))
        refusePicture(status);
    if (status.picturePath.empty())
        sayNothingFound();
    else if (status.patchVersion > Util::getVersionCombined())
        offerUpdate(status);
    else
        showNews(status);
}

void UpdateChecker::sayNothingFound() const
{
    if (mInteractive)
        Util::showAlert("No updates found.  You're using the latest version of Favels!");
}

void UpdateChecker::offerUpdate(const tolvar::UpdateStatus& status)
{
    Prefs& prefs = Prefs::instance();
    // Skipping a version covers older ones too: with 310 skipped, a silent check stays quiet about
    // 309 and 310 but asks about 311.
    if (prefs.VersionSkipped >= status.patchVersion && !mInteractive) {
        Loggin::instance()(LOG_ECHO, "Version %i was skipped; not asking about it\n", status.patchVersion);
        return;
    }
    bool skip = false;
    if (Util::showAlertWithCheckboxAndImage(status.picturePath, "", "Don't ask me again about this version", skip,
                                            true, false)) {
        // Nothing is downloaded or installed: the release page offers the new version.
        if (!tolvar::Update::openLink(status))
            Loggin::instance()(LOG_WARN, "The release page of version %i could not be opened\n", status.patchVersion);
    } else if (skip) {
        // Recorded only when the offer was not accepted: OK with the box ticked opens the release
        // page and leaves VersionSkipped alone.
        prefs.VersionSkipped = status.patchVersion;
        prefs.setCallback();
    }
}

void UpdateChecker::showNews(const tolvar::UpdateStatus& status)
{
    Prefs& prefs = Prefs::instance();
    if (prefs.HideNews) {
        // Hidden news is no answer to a user who asked: there is no update either.
        sayNothingFound();
        return;
    }
    bool hide = false;
    if (Util::showAlertWithCheckboxAndImage(status.picturePath, "", "Don't show me Ostrelin news anymore", hide, true,
                                            false))
        tolvar::Update::openLink(status);
    // Stored whichever button closed the dialog. HideNews was false on the way here, so an
    // unticked box leaves it unchanged.
    prefs.HideNews = hide;
    prefs.setCallback();
}
