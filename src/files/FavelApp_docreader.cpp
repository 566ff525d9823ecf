// Opening a document: the file is read whole and parsed into a separate document;
// only a file that parsed replaces the open document, and only a document that
// holds together once repaired stays. A damaged or declined file leaves
// everything as it was.
#include "document/Favels.h"

#include "files/DocumentFile.h"
#include "files/UndoField.h"
#include "foundation/Loggin.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilFileTypes.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilStrings.h"
#include "textures/Texturer.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <iterator>
#include <new>
#include <unordered_set>

namespace {

// Restores the loading flag on every way out.
class LoadingFlag {
public:
    explicit LoadingFlag(bool& flag) : mFlag(flag), mWas(flag) { mFlag = true; }
    ~LoadingFlag() { mFlag = mWas; }
    LoadingFlag(const LoadingFlag&) = delete;
    LoadingFlag& operator=(const LoadingFlag&) = delete;

private:
    bool& mFlag;
    bool mWas;
};

DocumentFile::Questions userQuestions()
{
    DocumentFile::Questions ask;
    ask.readNewerVersion = [] {
        return Util::showAlert("This file was created by a newer version of Favels, and this version may not know "
                               "how to read it.  Would you like to try to open it anyway?  Weird stuff might happen.",
                               true);
    };
    ask.openCroppedCanvas = [](int width, int height) {
        return Util::showAlert(
            "This Favels file was saved with canvas dimensions larger than the current maximum.  " +
                Util::swf("To open it properly, cancel opening it now and increase your maximum  canvas dimensions "
                          "in Preferences->advanced to at least %i x %i",
                          width, height) +
                "<BR>If you continue, you'll lose some data stored in the file.",
            true);
    };
    return ask;
}

// Why a file was not opened: damage, or more memory than a load may have.
std::string notADocument(const std::string& path)
{
    return "The file " + Util::escapeForAlert(path) + " is not a Favels document and could not be opened.  Nothing was "
                                                      "changed.";
}

std::string refusal(const std::string& path, const std::string& problem, const DocumentFile::DocumentLoad& load)
{
    if (load.notADocument)
        return notADocument(path);
    const std::string why = Util::escapeForAlert(problem);
    return "The file " + Util::escapeForAlert(path) +
           (load.overBudget ? " could not be opened: " + why + "."
                            : " is damaged and could not be opened (" + why + ").") +
           "  Nothing was changed.";
}

// Whether the file could be written, tested without creating or changing it.
bool writable(const std::string& path)
{
    const QFileInfo info(Util::toQPath(path));
    return !path.empty() && info.exists() && info.isWritable();
}

} // namespace

// The open document without its cels' bytes, its cels themselves, and what the
// file format does not carry: the name, the saved state, the undo history and the
// current place.
struct FavelApp::KeptDocument {
    Util::ByteWriter bytes;
    bool written = false;
    // Installing a document moves these to the deleted list, where they stay
    // until the next tick; a restore takes them once.
    std::vector<Cel*> cels;
    bool celsTaken = false;
    std::string name;
    std::string openedFrom;
    bool needsSave = false;
    bool autosavePending = false;
    UndoHistory::Records undo;
    int layer = 0;
    int frame = 0;
};

std::unique_ptr<FavelApp::KeptDocument> FavelApp::keepOpenDocument()
{
    auto kept = std::make_unique<KeptDocument>();
    DocumentFile::DocumentSave save = gatherDocument();
    save.cels.clear(); // kept as they are
    kept->written = DocumentFile::write(save, false, kept->bytes).ok();
    kept->cels = mDocument.mCels;
    kept->name = mDocPath;
    kept->openedFrom = mOpenedFrom;
    kept->needsSave = mNeedsSave;
    kept->autosavePending = mAutosavePending;
    kept->undo = mUndo.takeRecords();
    kept->layer = mDocument.mCurrentLayer;
    kept->frame = mDocument.mCurrentFrame;
    return kept;
}

// False when the kept document could not be written, and a new one stands in.
bool FavelApp::restoreDocument(KeptDocument& kept)
{
    DocumentFile::DocumentLoad load;
    std::string problem;
    const bool readable = kept.written &&
                          DocumentFile::parse(kept.bytes.data(), kept.bytes.size(), DocumentFile::Questions(), load,
                                              problem) &&
                          reclaimKeptCels(kept, load);
    if (!readable) {
        newFile();
        return false;
    }
    // As an autosave, it touches neither the recent files nor the file dialogs' folder.
    load.autosave = true;
    installDocument(load, "");
    setFilename(kept.name);
    mOpenedFrom = kept.openedFrom;
    mNeedsSave = kept.needsSave;
    mAutosavePending = kept.autosavePending;
    clearUndo();
    mUndo.putBack(std::move(kept.undo));
    if (kept.layer < getLayerCount() && kept.frame < mDocument.mFrameCount)
        setLayerAndFrameDirectly(kept.layer, kept.frame);
    return true;
}

// Moves the kept cels from the deleted list into the load, each in its place;
// false, with nothing moved, when they are not all there any more (a restore
// that failed took them).
bool FavelApp::reclaimKeptCels(KeptDocument& kept, DocumentFile::DocumentLoad& load)
{
    if (kept.celsTaken)
        return false;
    const std::unordered_set<Cel*> kepts(kept.cels.begin(), kept.cels.end());
    const auto isKept = [&kepts](Cel* cel) { return kepts.count(cel) > 0; };
    std::unordered_set<Cel*> waiting;
    std::copy_if(mDocument.mDeletedCels.begin(), mDocument.mDeletedCels.end(), std::inserter(waiting, waiting.end()), isKept);
    if (waiting.size() != kept.cels.size())
        return false;
    load.cels.clear();
    load.cels.reserve(kept.cels.size());
    mDocument.mDeletedCels.erase(std::remove_if(mDocument.mDeletedCels.begin(), mDocument.mDeletedCels.end(), isKept), mDocument.mDeletedCels.end());
    for (Cel* cel : kept.cels) {
        cel->mIndex = int32_t(load.cels.size());
        load.cels.emplace_back(cel);
    }
    kept.celsTaken = true;
    return true;
}

// After running out of memory while installing: the kept document, or else a new one.
bool FavelApp::putBackAfterFailedInstall(KeptDocument& kept)
{
    try {
        return restoreDocument(kept);
    } catch (const std::bad_alloc&) {
        newFile();
        return false;
    }
}

bool FavelApp::read(std::string path, bool asCopy)
{
    LoadingFlag loading(mLoading);
    if (Util::isImageFile(path))
        return newFileWithImage(path, false);
    Util::GUISuspender holdRefreshes;
    Loggin& log = Loggin::instance();
    const bool canWrite = writable(path);
    const bool autosave = path.empty();
    if (autosave)
        path = getAutosaveName();
    log(LOG_INFO, "reading %s\n", path.c_str());
    QFile file(Util::toQPath(path));
    if (!file.open(QIODevice::ReadOnly)) {
        log(LOG_WARN, "%s wasn't found!\n", path.c_str());
        return false;
    }
    const qint64 size = file.size();
    std::printf("This file is %lli bytes\n", (long long)size);
    if (size <= 0) {
        log(LOG_WARN, "Opened the file, but couldn't read any data from it\n");
        if (!autosave)
            Util::showAlert(notADocument(path));
        return false;
    }
    if (size > DocumentFile::kMaxFileBytes) {
        Util::showAlert("The file " + Util::escapeForAlert(path) + " is too large to be a Favels document.");
        return false;
    }
    // Running out of memory anywhere in the load refuses the file. Until it is
    // installed the open document is untouched; a failed install puts it back.
    std::unique_ptr<KeptDocument> kept;
    try {
        const QByteArray bytes = file.readAll();
        file.close();
        DocumentFile::DocumentLoad load;
        std::string problem;
        if (!DocumentFile::parse(bytes.constData(), uint64_t(bytes.size()), userQuestions(), load, problem)) {
            if (!problem.empty())
                Util::showAlert(refusal(path, problem, load));
            return false;
        }
        // The texture store reads its own block.
        Texturer::chargeBlock(reinterpret_cast<const unsigned char*>(load.textureBlock.data()),
                              unsigned(load.textureBlock.size()), load.charge);
        if (!load.charge.fits()) {
            log(LOG_WARN, "Refusing the file: %s\n", load.charge.refusal("a document").c_str());
            load.overBudget = true;
            Util::showAlert(refusal(path, load.charge.refusal("a document"), load));
            return false;
        }
        load.autosave = autosave;
        load.asCopy = asCopy;
        load.writable = canWrite;
        load.untitled = load.untitled || !canWrite || asCopy;
        kept = keepOpenDocument();
        installDocument(load, path);
        if (!verifyCels()) {
            log(LOG_WARN, "The document of %s does not hold together after its repairs\n", path.c_str());
            const bool unchanged = restoreDocument(*kept);
            Util::showAlert("The file " + Util::escapeForAlert(path) +
                            " is damaged in a way that Favels could not repair, and could not be opened." +
                            (unchanged ? "  Nothing was changed." : ""));
            return false;
        }
        presentDocument(load, path);
        return true;
    } catch (const std::bad_alloc&) {
        log(LOG_ERROR, "Ran out of memory reading %s\n", path.c_str());
        bool unchanged = true;
        // The install's undo suspension has ended with its scope.
        if (kept)
            unchanged = putBackAfterFailedInstall(*kept);
        Util::showAlert("Favels ran out of memory opening the file " + Util::escapeForAlert(path) + ".  " +
                        (unchanged ? "Nothing was changed." : "A new document was started in its place."));
        return false;
    }
}
