// Saving. The document is written once, a piece at a time, through a temporary file
// and a rename: an autosave to the autosave file, then copied to the rotating
// autosave slot; an explicit save to the chosen path, synced, then copied to the
// autosave file and the rotating backup slot with its preview. The copies are made
// in the kernel from the written file and not synced: the file they copy is. A
// failed save leaves the target, the autosave, the backups and the needs-save flag
// as they were.
#include "document/Favels.h"

#include "brush/PixelBrush.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/Profiler.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilBinary.h"
#include "foundation/UtilDesktop.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"
#include "io/ImageFiles.h"
#include "tools/MoveBuffer.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace {

constexpr int kRotationSlots = 10;

// The slot a rotation counter names; the stored counter is the last slot plus one,
// and a hand-edited one may be anything.
int slotFor(int counter)
{
    return (counter % kRotationSlots + kRotationSlots) % kRotationSlots;
}

double nowMilliseconds()
{
    return double(quickprof::Profiler::instance().getTimeMicroseconds()) / 1000.0;
}

// The floating pixels blended into a copy of their image cel, the copy grown over
// them when the image is expandable.
void blendFloatingPixels(Cel& copy)
{
    const PixelBrush::PixelSharedInfo info = PixelBrush::gatherSharedData();
    const PixelMoveBuffer& floating = PixelBrush::moveBuffer;
    const QMath::IVec2 at(info.minX + floating.offset.x, info.minY + floating.offset.y);
    if (PixelBrush::currentImageIsExpandable()) {
        const ImageData& image = *copy.image();
        const QMath::IVec2 a(std::min(0, at.x + floating.minX), std::min(0, at.y + floating.minY));
        const QMath::IVec2 b(std::max(image.width - 1, at.x + floating.maxX),
                             std::max(image.height - 1, at.y + floating.maxY));
        copy.setImage(image.remap(QMath::IVec2(image.offsetX + a.x, image.offsetY + a.y), b.x - a.x + 1, b.y - a.y + 1));
    }
    const QMath::IVec2 shift(copy.image()->offsetX - info.image->offsetX, copy.image()->offsetY - info.image->offsetY);
    for (const MBPixel& p : floating.pixels) {
        const QMath::Vec4 c(p.color[0] / 255.0f, p.color[1] / 255.0f, p.color[2] / 255.0f, p.color[3] / 255.0f);
        copy.blendImagePixel(QMath::IVec2(at.x + p.x - shift.x, at.y + p.y - shift.y), c);
    }
    copy.doneSettingPixels();
}

} // namespace

// While the document is written, a copy of the current cel with the floating cells
// or pixels put down stands in its place in the cel table: the file holds what the
// user sees, and the document, the floating content and the undo history stay as
// they are.
class FavelApp::FloatingMerge {
public:
    explicit FloatingMerge(FavelApp& app) : mApp(app)
    {
        const MoveBuffer* buffer = app.getMoveBuffer();
        const bool pixels = PixelBrush::hasMoveBuffer();
        if (!buffer->hasContent() && !pixels)
            return;
        const Cel::CelType type = pixels ? Cel::ImageCel : Cel::FavelCel;
        Cel* current = app.getCurrentCel();
        Cel* target = current ? current->resolve() : nullptr;
        if (!target || target->mType != type || target->mIndex < 0 || target->mIndex >= app.getCelCount() ||
            app.mDocument.mCels[size_t(target->mIndex)] != target) {
            Loggin::instance()(LOG_WARN, "The floating content has no cel to be saved with\n");
            mOk = false;
            return;
        }
        const BinaryData record = target->createSaveData(true, false);
        mCopy = std::make_unique<Cel>(type);
        if (!record.valid || !mCopy->fromData(record.data, unsigned(record.size))) {
            Loggin::instance()(LOG_WARN, "Couldn't copy cel %i to save the floating content with it\n", target->mIndex);
            mCopy.reset();
            mOk = false;
            return;
        }
        mCopy->mIndex = target->mIndex;
        if (pixels)
            blendFloatingPixels(*mCopy);
        else
            buffer->blendInto(*mCopy, app.getDocData());
        mOriginal = target;
        app.mDocument.mCels[size_t(target->mIndex)] = mCopy.get();
        app.mDocument.mCelsByLayer.forget();
        Loggin::instance()(LOG_INFO, "Saving the floating content with cel %i\n", target->mIndex);
    }

    ~FloatingMerge()
    {
        if (mOriginal) {
            mApp.mDocument.mCels[size_t(mOriginal->mIndex)] = mOriginal;
            mApp.mDocument.mCelsByLayer.forget();
        }
    }

    FloatingMerge(const FloatingMerge&) = delete;
    FloatingMerge& operator=(const FloatingMerge&) = delete;

    // False when the floating cells could not be merged: the file would lack them.
    bool ok() const { return mOk; }

private:
    FavelApp& mApp;
    std::unique_ptr<Cel> mCopy;
    Cel* mOriginal = nullptr;
    bool mOk = true;
};

std::string FavelApp::getAutosaveName()
{
    return Loggin::logDirectory() + "Favels.autosave";
}

std::string FavelApp::getBackupName(int slot)
{
    return Loggin::logDirectory() + "backups/" + Util::swf("Backup%02i.fvd", slot);
}

std::string FavelApp::getAutosaveBackupName(int slot)
{
    return Loggin::logDirectory() + "backups/" + Util::swf("AutoSave%02i.fvd", slot);
}

// The preferences are written only for another folder: opening from the same one syncs nothing.
void FavelApp::setFVDDirectory(const std::string& folder)
{
    if (Prefs::instance().LastFVDDir == folder && mDocDirectory == folder)
        return;
    Prefs::instance().LastFVDDir = folder;
    Prefs::instance().setCallback();
    mDocDirectory = folder;
}

bool FavelApp::hasCanvasImage() const
{
    return mDocument.mDocData.CIBuffer && (mDocument.mDocData.canvasMode == 2 || mDocument.mDocData.canvasMode == 3);
}

Util::Result FavelApp::save(std::string path)
{
    ScopedBlock block("save");
    Loggin& log = Loggin::instance();
    log(LOG_INFO, "Saving as %s\n", path.c_str());
    const bool autosave = path.empty();
    const double start = nowMilliseconds();
    const Util::Result written = writeSaveFile(path);
    if (!written.ok()) {
        if (!autosave)
            reportFailedSave(path, written.message());
        return written;
    }
    if (!autosave)
        copySavedFile(path);
    mAutosavePending = false;
    mTick.timeSinceAutosave = 0.0f;
    if (autosave) {
        rotateAutosaveBackup();
        log(LOG_INFO, "autosaving took %.1f ms!\n", nowMilliseconds() - start);
        return {};
    }
    mNeedsSave = false;
    log(LOG_INFO, "NO LONGER NEEDS SAVE\n");
    Prefs::instance().addRecentFile(path);
    const std::string folder = Util::getDirectoryForFile(path);
    if (!folder.empty()) {
        log(LOG_INFO, "New FVD Directory:  %s\n", folder.c_str());
        setFVDDirectory(folder);
    }
    mPreviewRefreshPending = true;
    return {};
}

// The document as it shows, floating cells put down, into the target, or for an
// autosave into the autosave file. Refused, with the reason, when the file was not
// replaced.
Util::Result FavelApp::writeSaveFile(const std::string& target)
{
    if (!verifyCels()) {
        Util::debuggerBreak("Can't save if cels are broken\n");
        return Util::Refusal{"the document's tables do not hold together"};
    }
    if (target.empty() && mImportInProgress) {
        Loggin::instance()(LOG_INFO, "Not autosaving while an import is open\n");
        return Util::Refusal{"an import is open"};
    }
    FloatingMerge merged(*this);
    if (!merged.ok())
        return Util::Refusal{"the floating content could not be put down"};
    const std::string file = target.empty() ? getAutosaveName() : target;
    Loggin::instance()(LOG_INFO, "Writing %s\n", file.c_str());
    // An explicit save writes every cel from its cells, not from a cached record.
    if (!target.empty()) {
        for (Cel* cel : mDocument.mCels)
            cel->dirtyCache();
    }
    // A file that could not be made or written is reported by its commit, in the
    // system's words where it gave some.
    Util::FileReplacement replacement(file);
    if (!replacement.failed()) {
        const Util::Result written = writeDocument(replacement);
        if (!written.ok() && !replacement.failed()) {
            Loggin::instance()(LOG_WARN, "Couldn't put the document into the file format: %s\n",
                               written.message().c_str());
            return written;
        }
    }
    const Util::Result committed = replacement.commit();
    if (!committed.ok()) {
        const std::string& reason =
            replacement.systemReason().empty() ? committed.message() : replacement.systemReason();
        Loggin::instance()(LOG_WARN, "Couldn't write save file %s: %s\n", file.c_str(), reason.c_str());
        return Util::Refusal{reason};
    }
    return {};
}

// The saved target to the autosave file and to the next backup slot with its
// preview. The target is saved by now: a copy that fails is logged, not reported.
void FavelApp::copySavedFile(const std::string& target)
{
    Loggin& log = Loggin::instance();
    const std::string autosave = getAutosaveName();
    if (!Util::copyFileAtomically(target, autosave).ok())
        log(LOG_WARN, "Error copying the saved file to the autosave file %s\n", autosave.c_str());
    setFilename(target);
    Prefs& prefs = Prefs::instance();
    const int slot = slotFor(prefs.BackupSlot);
    const std::string backup = getBackupName(slot);
    Util::createDirectory(Util::getDirectoryForFile(backup));
    const bool backedUp = Util::copyFileAtomically(target, backup).ok();
    prefs.BackupSlot = slot + 1;
    prefs.write();
    updatePreview();
    if (backedUp)
        Util::saveImage(mPreviewImage.pixels, mPreviewImage.width, mPreviewImage.height,
                        Util::changeExtension(backup, "png"), 1.0f, true, true);
    else
        log(LOG_WARN, "Error copying the saved file to backup file %s\n", backup.c_str());
    Util::setIconForFile(mPreviewImage.pixels, mPreviewImage.width, mPreviewImage.height, target);
    postRedraw("Just drew preview icon", false);
}

// A failed copy is not reported: the autosave file holds the same state.
void FavelApp::rotateAutosaveBackup()
{
    Prefs& prefs = Prefs::instance();
    const int slot = slotFor(prefs.AutoSaveSlot);
    Util::createDirectory(Util::getDirectoryForFile(getAutosaveBackupName(slot)));
    if (!Util::copyFileAtomically(getAutosaveName(), getAutosaveBackupName(slot)).ok())
        Loggin::instance()(LOG_WARN, "Couldn't copy the autosave to %s\n", getAutosaveBackupName(slot).c_str());
    prefs.AutoSaveSlot = slot + 1;
    prefs.write();
}

// The document's own file and why it was not written, as a sentence of its own;
// that file is as it was.
void FavelApp::reportFailedSave(const std::string& target, const std::string& reason)
{
    std::string why = reason;
    if (!why.empty() && why.back() == '.')
        why.pop_back();
    if (!why.empty())
        why[0] = char(std::toupper(static_cast<unsigned char>(why[0])));
    Util::showAlert(Util::swf("There was an error saving the file %s.  %s.  The file was left as it was.",
                              Util::escapeForAlert(target).c_str(), Util::escapeForAlert(why).c_str()),
                    false, false, 0.0f, true);
}
