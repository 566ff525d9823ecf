// The load pass: a parsed document replaces the open one, older layouts are
// converted (old-style animation, documents without layer records), and what a
// file got wrong is repaired so that the rest of the program only ever sees a
// consistent document: cels on missing frames or layers, two cels on one place,
// orphaned masks, a layer tree that does not hold together.
#include "document/Favels.h"

#include "color/Palette.h"
#include "files/DocumentFile.h"
#include "files/LoadRepairs.h"
#include "files/UndoScopes.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilStrings.h"
#include "geometry/FavelDrawer.h"
#include "modes/ShardDrawer.h"
#include "render/GLResources.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

namespace {

using DocumentFile::DocumentLoad;

// Frames beyond this are moved to the first frame rather than grown into.
constexpr int kLastGrowableFrame = FavelApp::kMaxFrames - 2;
// Recovery adds layers for a cel's missing layer number up to this many.
constexpr int kMaxRecoveryLayers = 49;

Loggin& log() { return Loggin::instance(); }

// Old-style animation files hold one cel per frame, with an optional background
// cel first and an optional foreground cel last.
void convertOldAnimation(FavelApp& app)
{
    const DocData& doc = app.getDocData();
    const int bg = doc.pickerFlagA ? 1 : 0, fg = doc.pickerFlagB ? 1 : 0;
    const int count = app.getCelCount();
    log()(LOG_INFO, "Creating frames from old-style animation file. FG:  %i.  BG:  %i\n", fg, bg);
    if (count == 0)
        return;
    for (int i = 0; i < count; ++i) {
        Cel::Properties& place = app.getCelAtIndex(i)->mProperties;
        const bool foreground = fg && i == count - 1 && i > 0;
        place.layer = int16_t(i == 0 ? 0 : foreground ? fg + bg : bg);
        place.firstFrame = int16_t(i == 0 || foreground ? 0 : std::min(i - bg, FavelApp::kMaxFrames));
        app.getCelAtIndex(i)->dirtyCache();
    }
    app.setNumAnimationFrames(std::max(1, count - bg - fg));
    app.rebuildFrames();
}

// Files before layer records name layers only through their cels.
void addLayersForCels(FavelApp& app)
{
    int highest = 0;
    for (int i = 0; i < app.getCelCount(); ++i)
        highest = std::max<int>(highest, app.getCelAtIndex(i)->mProperties.layer);
    highest = std::min(highest, FavelApp::kMaxLayers - 1);
    while (app.getLayerCount() < highest + 1) {
        Layer* layer = app.justAddLayer(Layer::LayerPlain, true);
        if (!layer)
            break;
        layer->mStatic.name = Util::swf("Layer %i", layer->mNumber + 1);
    }
    log()(LOG_INFO, "Copying layer properties from doc properties of older file.\n");
    for (int l = 0; l < app.getLayerCount(); ++l) {
        Layer* layer = app.getLayer(l);
        if (layer->mType != Layer::LayerPlain)
            continue;
        layer->mStatic.halftone = app.getDocData().halftone != 0;
        layer->mStatic.reservedFlag = app.getDocData().reservedByte125 != 0;
    }
}

// A tree whose links do not hold together becomes a flat list under the root.
bool makeLayerTreeSound(FavelApp& app)
{
    std::vector<Layer*> layers;
    for (int l = 0; l < app.getLayerCount(); ++l)
        layers.push_back(app.getLayer(l));
    std::string problem;
    if (Layer::linksAreSound(*app.getLayer(-1), layers, problem))
        return false;
    log()(LOG_WARN, "The layer tree is broken (%s); every layer now sits under the root\n", problem.c_str());
    Layer* root = app.getLayer(-1);
    root->mChildren.clear();
    root->mParent = -1;
    root->mStatic.maskLayer = -1;
    for (Layer* layer : layers) {
        layer->mParent = -1;
        layer->mChildren.clear();
        layer->mStatic.maskLayer = -1;
        if (layer->mType == Layer::LayerMask)
            layer->mType = Layer::LayerPlain;
        root->mChildren.push_back(layer->mNumber);
    }
    return true;
}

// A mask whose owner is missing or masked by another layer keeps its cels as a
// plain layer under the root; removing it would lose them.
bool releaseOrphanedMasks(FavelApp& app)
{
    bool repaired = false;
    Layer* root = app.getLayer(-1);
    for (int l = 0; l < app.getLayerCount(); ++l) {
        Layer* layer = app.getLayer(l);
        if (layer->mType != Layer::LayerMask)
            continue;
        // The root (-1) may own a mask like any layer.
        const int owner = layer->mParent;
        if (owner >= -1 && owner < app.getLayerCount() && app.getLayer(owner)->mStatic.maskLayer == l)
            continue;
        log()(LOG_WARN, "Orphanned sublayer %s becomes a plain layer\n", layer->mStatic.name.c_str());
        layer->mType = Layer::LayerPlain;
        layer->mParent = -1;
        layer->mChildren.clear();
        layer->mStatic.maskLayer = -1;
        if (std::find(root->mChildren.begin(), root->mChildren.end(), l) == root->mChildren.end())
            root->mChildren.push_back(l);
        repaired = true;
    }
    return repaired;
}

// Frame rebuilds wait while one lives; whoever holds them rebuilds afterwards.
struct FrameRebuildsHeld {
    FrameRebuildsHeld() { ++FavelApp::gDontRebuildFrames; }
    ~FrameRebuildsHeld() { --FavelApp::gDontRebuildFrames; }
    FrameRebuildsHeld(const FrameRebuildsHeld&) = delete;
    FrameRebuildsHeld& operator=(const FrameRebuildsHeld&) = delete;
};

// A new plain layer for a cel that has no place; null at the layer limit, which
// is checked here so that a file with many such cels raises no alert for each.
Layer* recoveryLayer(FavelApp& app, const char* name)
{
    if (app.getLayerCount() >= FavelApp::kMaxLayers)
        return nullptr;
    Layer* layer = app.justAddLayer(Layer::LayerPlain, true);
    if (layer)
        layer->mStatic.name = name;
    return layer;
}

void moveCel(Cel& cel, int layer, int frame)
{
    cel.mProperties.layer = int16_t(layer);
    cel.mProperties.firstFrame = int16_t(frame);
    cel.dirtyCache();
}

bool frameInRange(const FavelApp& app, int frame)
{
    return frame >= 0 && frame < app.getNumAnimationFrames();
}

// A cel beyond the timeline grows it, or moves to the first frame when it lies
// beyond what can grow.
bool placeOnValidFrame(FavelApp& app, int i)
{
    Cel& cel = *app.getCelAtIndex(i);
    const int frame = cel.mProperties.firstFrame;
    if (frameInRange(app, frame))
        return false;
    log()(LOG_WARN, "Cel %i on layer %i is on an invalid frame:  %i\n", i, int(cel.mProperties.layer), frame);
    if (frame >= 0 && frame <= kLastGrowableFrame) {
        app.setNumAnimationFrames(frame + 1);
        log()(LOG_WARN, "Frame Count was extended to hold it\n");
    } else {
        moveCel(cel, cel.mProperties.layer, 0);
        log()(LOG_WARN, "It's now on frame %i\n", 0);
    }
    return true;
}

// A cel on a missing layer goes to new layers added up to its number (within
// bounds), one on a group, which shows no cels of its own, to a new layer; at the
// layer limit either goes to the last layer that is no group (or the first layer).
// False when nothing had to change.
bool placeOnValidLayer(FavelApp& app, int i)
{
    Cel& cel = *app.getCelAtIndex(i);
    const int layer = cel.mProperties.layer;
    const bool exists = layer >= 0 && layer < app.getLayerCount();
    if (exists && app.getLayer(layer)->mType != Layer::LayerGroup)
        return false;
    Layer* home = recoveryLayer(app, "Recovered Data");
    while (home && app.getLayerCount() <= kMaxRecoveryLayers && app.getLayerCount() <= layer) {
        log()(LOG_WARN, "Adding extra layer so we can put a cel on its correct layer\n");
        home = recoveryLayer(app, "Recovered Data");
    }
    for (int l = app.getLayerCount() - 1; !home && l >= 0; --l) {
        if (l == 0 || app.getLayer(l)->mType != Layer::LayerGroup)
            home = app.getLayer(l);
    }
    moveCel(cel, home->mNumber, cel.mProperties.firstFrame);
    log()(LOG_WARN, "Cel %i was on an invalid layer %i.  Putting it in an orphan layer(%i:%i)\n", i, layer,
          home->mNumber, int(cel.mProperties.firstFrame));
    return true;
}

// Every cel on an existing frame and layer, one cel per place: a cel on a place
// that an earlier cel holds, also one it was moved to, goes to a layer of its
// own, or past the layer limit is removed. The caller rebuilds the tables once the
// cels have moved.
bool recoverCelPlacement(FavelApp& app)
{
    bool repaired = false;
    std::map<std::pair<int, int>, int> holders;
    for (int i = 0; i < app.getCelCount(); ++i) {
        repaired = placeOnValidFrame(app, i) || repaired;
        repaired = placeOnValidLayer(app, i) || repaired;
        Cel& cel = *app.getCelAtIndex(i);
        const std::pair<int, int> place(cel.mProperties.layer, cel.mProperties.firstFrame);
        const auto [holder, free] = holders.emplace(place, i);
        if (free)
            continue;
        log()(LOG_WARN, "Cel %i and cel %i are both at layer %i and frame %i!  Fixing.\n", holder->second, i,
              place.first, place.second);
        repaired = true;
        if (Layer* home = recoveryLayer(app, "Recovered Cel")) {
            moveCel(cel, home->mNumber, place.second);
            holders.emplace(std::make_pair(home->mNumber, place.second), i);
        } else {
            // Its own layer, the only table that can hold it, is rebuilt on removal.
            app.justRemoveCel(i--);
        }
    }
    return repaired;
}

bool writtenOnWindows(std::string versionText)
{
    Util::toLower(versionText);
    return versionText.find("windows") != std::string::npos;
}

// Zuravo drawings become shards; Squares documents are offered a conversion.
void convertOlderModes(FavelApp& app)
{
    FavelDrawer* current = app.getCurrentDrawer();
    if (current->getName() == "Zuravo") {
        log()(LOG_INFO, "Autoconverting Zuravo drawing to shards!\n");
        for (FavelDrawer* mode : app.getDrawers()) {
            if (auto* shards = dynamic_cast<ShardDrawer*>(mode))
                shards->convertFromZuravos(app);
        }
    } else if (current->getName() == "Pixel" && !app.getDocData().noSquaresOffer) {
        app.offerToConvertSquares();
    }
}

// Without a stored pixel resolution, one that fits the export area into 1920 x 1080.
void generatePixelResolution(FavelApp& app)
{
    DocData& doc = app.getDocData();
    if (doc.pixelScale <= 0)
        doc.pixelScale = 1;
    if (doc.pixelsPerCell > 0)
        return;
    const QMath::Vec4 area = app.getCroppedExportArea();
    const double w = std::max(double(area.z), 1e-6), h = std::max(double(area.w), 1e-6);
    const double byHeight = std::max(1.0, std::min(1024.0, 1080.0 / h));
    const double byWidth = std::max(1.0, std::min(1024.0, 1920.0 / w));
    const int resolution = int(std::min(std::min(byHeight, byWidth), 127.0));
    doc.pixelsPerCell = int8_t(resolution);
    doc.vectorMode = 1;
    log()(LOG_INFO, "Generating default pixel resolution...%i\n", resolution);
}

// Names the textures whose images could not be decoded; their slots keep the
// image's bytes, so that a save writes them back as they were.
std::string texturesNotLoadedAlert(const std::string& path, const std::vector<std::string>& names)
{
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "\"" : ", \"") + Util::escapeForAlert(name) + "\"";
    return "Favels could not load these textures of the file " + Util::escapeForAlert(path) + ": " + list +
           ".  Their slots show no image.";
}

} // namespace

// Each mode takes its state; the index of the mode the file names as current, or -1.
int FavelApp::installModeStates(DocumentLoad& load, const std::string& path)
{
    int current = -1;
    std::string missing;
    for (const DocumentFile::ModeState& mode : load.modes) {
        int found = -1;
        for (size_t i = 0; i < mDrawers.size(); ++i) {
            if (mDrawers[i]->getName() == mode.name)
                found = int(i);
        }
        if (found >= 0) {
            int offset = 0;
            mDrawers[size_t(found)]->loadData(mode.state.data(), offset, int(mode.state.size()));
        }
        if (!mode.current)
            continue;
        std::printf("this is the current renderer\n");
        if (current < 0 && found >= 0)
            current = found;
        else if (found < 0 && missing.empty())
            missing = mode.name;
    }
    if (current < 0 && !missing.empty()) {
        Util::showAlert("The file " + Util::escapeForAlert(path) + " was saved with data for the \"" +
                        Util::escapeForAlert(missing) +
                        "\" display mode, which is not available in this version of Favels.  If you save this file, "
                        "this data will be deleted!");
        current = 0;
        load.untitled = true;
    }
    return current;
}

// A document without a palette block (or with an empty one, as older versions wrote)
// gets a default palette; so does one whose block is refused, and the document
// counts as repaired.
void FavelApp::installPaletteBlock(DocumentLoad& load)
{
    mPalette = Palette();
    if (!load.paletteBlock.empty() && !mPalette.fromData(reinterpret_cast<const unsigned char*>(load.paletteBlock.data()),
                                                   unsigned(load.paletteBlock.size()))) {
        Loggin::instance()(LOG_WARN, "The document's palette could not be read; it starts empty\n");
        load.repaired = true;
    }
}

void FavelApp::installBlocks(DocumentLoad& load)
{
    if (load.hasExportSettings)
        mExport.settings = load.exportSettings;
    if (!load.glowPattern.empty()) {
        mDocument.mDocData.GPBuffer = new unsigned char[load.glowPattern.size()];
        std::memcpy(mDocument.mDocData.GPBuffer, load.glowPattern.data(), load.glowPattern.size());
        mDocument.mDocData.hasCustomGlow = 1;
        getGLResources().glowNeedsRefresh = true;
    }
    if (load.canvasImage.hasPixels()) {
        const size_t pixels = size_t(load.canvasImage.byteCount());
        mDocument.mDocData.CIBuffer = new unsigned char[pixels];
        std::memcpy(mDocument.mDocData.CIBuffer, load.canvasImage.pixels, pixels);
        mDocument.mDocData.CIBufferCompressed = new unsigned char[load.canvasImageCompressed.size()];
        std::memcpy(mDocument.mDocData.CIBufferCompressed, load.canvasImageCompressed.data(), load.canvasImageCompressed.size());
        mDocument.mDocData.CIBufferCompressedSize = int32_t(load.canvasImageCompressed.size());
        mDocument.mDocData.CIBufferWidth = load.canvasImage.width;
        mDocument.mDocData.CIBufferHeight = load.canvasImage.height;
        getGLResources().canvasNeedsRefresh = true;
    }
    // Without a block, or with the empty one earlier saves wrote, the document has
    // slot 0 alone; a block cut short or refused keeps the slots it held whole, and
    // the user hears of it.
    const bool texturesRead =
        getTexturer().fromData(load.hasTextureBlock ? reinterpret_cast<const unsigned char*>(load.textureBlock.data())
                                                    : nullptr,
                               unsigned(load.textureBlock.size()), &load.texturesNotLoaded);
    if (!load.textureBlock.empty() && !texturesRead)
        load.repaired = true;
    installPaletteBlock(load);

    // A file of records that brought not one cel, none of them damaged, was saved
    // without cels: the new document's blank cel, which an empty slot keeps
    // otherwise, goes too, or it would stand where the document had none.
    const bool anyCel = std::any_of(load.cels.begin(), load.cels.end(), [](const auto& cel) { return cel != nullptr; });
    const bool savedWithoutCels =
        load.version >= DocumentFile::kFirstVersionWithLayerRecords && !load.repaired && !anyCel;
    while (savedWithoutCels && getCelCount() > 0)
        justRemoveCel(getCelCount() - 1);
    for (size_t i = 0; i < load.cels.size(); ++i) {
        if (!load.cels[i])
            continue;
        Cel* cel = load.cels[i].release();
        if (int(i) < getCelCount()) {
            mDocument.mDeletedCels.push_back(mDocument.mCels[i]);
            mDocument.mCels[i] = cel;
            mDocument.mCelIds.add(cel->mUID, mDocument.mCels);
            mDocument.mCelsByLayer.forget();
            cel->mIndex = int32_t(i);
        } else {
            adoptCel(cel);
        }
    }
    if (load.root) {
        delete mDocument.mRootLayer;
        mDocument.mRootLayer = load.root.release();
    }
    for (size_t i = 0; i < load.layers.size(); ++i) {
        if (!load.layers[i])
            continue;
        Layer* layer = load.layers[i].release();
        if (int(i) < getLayerCount()) {
            delete mDocument.mLayers[i];
            mDocument.mLayers[i] = layer;
            mDocument.mLayerTypes.forget();
            layer->mNumber = int(i);
        } else {
            adoptLayer(layer);
        }
    }
    mDocument.mFrameCount = std::clamp(load.frameCount, 1, kMaxFrames);
    for (int f = 0; f < mDocument.mFrameCount; ++f) {
        const auto it = load.frames.find(f);
        mDocument.mFrames[size_t(f)] = it == load.frames.end() ? KeyFrame() : it->second;
        mDocument.mFrames[size_t(f)].number = f;
    }
}

void FavelApp::installDocument(DocumentLoad& load, const std::string& path)
{
    ScopedBlock block("installDocument");
    UndoSuspension suspension(*this);
    newFile();
    // The new document's glow pattern serves unless the file brings its own.
    const DocData fresh = mDocument.mDocData;
    // Owned here until it is handed back, so that a failed install frees it.
    std::unique_ptr<unsigned char[]> freshGlow(fresh.GPBuffer);
    mDocument.mDocData.GPBuffer = nullptr;
    releaseDocumentBuffers();
    mDocument.mDocData = load.settings;
    mDocument.mDocData.GPBuffer = mDocument.mDocData.CIBuffer = mDocument.mDocData.CIBufferCompressed = nullptr;
    mDocument.mDocData.hasCustomGlow = 0;
    if (!load.autosave)
        setFilename(path);

    if (Cel* first = getCelAtIndex(0); first && first->favels()) {
        for (const DocumentFile::GridCell& cell : load.grid)
            first->favelAt(QMath::IVec2(cell.x, cell.y))->setHData(cell.value);
        first->recalcBounds();
        first->dirtyCache();
    }
    resetFavelIndices();
    const int current = installModeStates(load, path);
    installBlocks(load);
    // Before anything walks the layer tree.
    bool repaired = load.repaired;
    if (mDocument.mRootLayer->mChildren.size() <= 1) {
        mDocument.mRootLayer->mChildren.clear();
        for (int l = 0; l < getLayerCount(); ++l) {
            if (mDocument.mLayers[size_t(l)]->mParent == -1 && mDocument.mLayers[size_t(l)]->mType != Layer::LayerMask)
                mDocument.mRootLayer->mChildren.push_back(l);
        }
    }
    repaired = releaseOrphanedMasks(*this) || repaired;
    repaired = makeLayerTreeSound(*this) || repaired;
    if (!mDocument.mDocData.hasCustomGlow) {
        mDocument.mDocData.GPBuffer = freshGlow.release();
        mDocument.mDocData.glowPatternWidth = fresh.glowPatternWidth;
        mDocument.mDocData.glowPatternHeight = fresh.glowPatternHeight;
    }
    // Recording would go on after the last record.
    if (load.binarySpeedPaint && !mSpeedPaintLogger.recording().empty())
        mSpeedPaintLogger.resetStartTime(mSpeedPaintLogger.recording().back().time / 1000.0);
    if (load.version <= 7 && !load.canvasBlockSeen && writtenOnWindows(load.writerVersionText))
        shiftDocData();

    const bool savedView = mDocument.mDocData.zoom != 0.0f;
    if (savedView) {
        setTargetZoom(mDocument.mDocData.zoom);
        mView.keepView();
    } else {
        log()(LOG_INFO, "No pan/zoom info\n");
        mDocument.mDocData.zoom = getTargetZoom();
    }
    log()(LOG_INFO, "Pan:  %.2f, %.2f.  zoom:  %.2f\n", double(mDocument.mDocData.viewPanX), double(mDocument.mDocData.viewPanY),
          double(mDocument.mDocData.zoom));
    if (isBlocked() || mDrawers.empty()) {
        mCurrentDrawerIndex = std::max(current, 0);
    } else {
        log()(LOG_INFO, "Setting current drawer to %i after loading file\n", std::max(current, 0));
        setCurrentDrawer(mDrawers[size_t(std::max(current, 0))]->getName());
    }
    if (!(mDocument.mDocData.fps > 0.0f))
        mDocument.mDocData.fps = 1.0f;

    if (load.version <= 10 && mDocument.mDocData.showTimeline)
        convertOldAnimation(*this);
    if (load.version < DocumentFile::kFirstVersionWithLayerRecords)
        addLayersForCels(*this);
    repairCelLinks();
    for (int l = -1; l < getLayerCount(); ++l) {
        getLayer(l)->updateShaderMetaData();
        getLayer(l)->checkAndFixTransformSanity();
    }
    // The conversions and the placement's recovery move cels between layers directly.
    mDocument.mCelsByLayer.forget();
    {
        // The repairs read the cels, never the frame tables, which are rebuilt once after
        // them: a rebuild per repair cost a document of thousands of frames most of its load.
        const FrameRebuildsHeld held;
        for (int l = -1; l < getLayerCount(); ++l)
            rebuildLayerFromCels(l, load.version < DocumentFile::kFirstVersionWithLayerRecords);
        convertCanvasBackgroundToImageLayer();
        repaired = recoverCelPlacement(*this) || repaired;
        mDocument.mCelsByLayer.forget();
        repaired = repairBrokenInstances() || repaired;
    }
    rebuildFramesAndLayers();
    // Values out of their range, on the document as it now stands.
    repaired = LoadRepairs::settingsInRange(*this) || repaired;
    repaired = LoadRepairs::cellsInRange(*this) || repaired;
    repaired = LoadRepairs::layersInRange(*this) || repaired;
    load.repaired = repaired;

    clearUndo();
    if (!load.legacyOutlines.cells.empty()) {
        if (Cel* first = getCelAtIndex(0)) {
            Cel* shown = first->resolve() ? first->resolve() : first;
            shown->outlines = load.legacyOutlines;
            shown->dirtyCache();
        }
    }
    generatePixelResolution(*this);
    convertOlderModes(*this);
    for (Cel* cel : mDocument.mCels)
        cel->calculateOutlineMiters();
    createRenderModeUndoState(true, false);
    createDocDataUndoState(true, false);
    mUndo.keepTextures(getTexturer().copyState());
    std::printf("Loaded file.  Animation mode = %i\n", int(mDocument.mDocData.showTimeline));

    for (FavelDrawer* drawer : mDrawers)
        drawer->fileWasLoaded();

    mPreviewRefreshPending = true;
    if (Cel* cel = getCurrentCel())
        cel->closeEditing();
    setCel(0, 0);
    if (!verifySelectionConsistency())
        Util::debuggerBreak("Inconsistent Selection");
    for (Cel* cel : mDocument.mCels)
        cel->mPreviewNote = "Loaded File";
    // A document saved without a view opens as a new one does: fitted to the window.
    if (!savedView)
        zoomTo(ZOOM_CANVAS);
    updateUnsnappedFocusFrame();
    postCelUpdate();
    // The snapshot the first edit is compared with.
    copyToPrevoiusState();
}

void FavelApp::presentDocument(const DocumentLoad& load, const std::string& path)
{
    if (!load.autosave && load.writable && !load.asCopy) {
        const std::string folder = Util::getDirectoryForFile(path);
        if (!folder.empty())
            setFVDDirectory(folder);
    }
    if (load.newerVersion)
        Util::showAlert("This file was created with a newer version of Favels than you have.  We can open it, but if "
                        "you re-save it, some data might be lost.");
    if (!load.texturesNotLoaded.empty())
        Util::showAlert(texturesNotLoadedAlert(path, load.texturesNotLoaded));
    if (load.repaired)
        Util::showAlert("Some data in this file was corrupted. Favels recovered everything it could, but some things "
                        "might be lost or moved to new layers.  Check your log file for more information.");
    // A repaired document is saved only under a name the user gives it.
    if (load.untitled || load.repaired)
        setFilename("");
    if (!load.autosave && !load.asCopy && !isBlocked())
        Prefs::instance().addRecentFile(getFilename());
    // A reloaded autosave and a repaired document are unsaved work.
    mNeedsSave = mAutosavePending = load.autosave || load.repaired;
    if (!isBlocked())
        Util::fileWasLoaded();
}
