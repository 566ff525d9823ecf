// A new document: the reset to an empty document with the built-in defaults and the
// default settings, its first layer, the glow pattern and the selection lookup.
#include "document/Favels.h"

#include "brush/PixelBrush.h"
#include "color/Palette.h"
#include "document/Layer.h"
#include "files/UndoLinker.h"
#include "files/UndoScopes.h"
#include "foundation/Loggin.h"
#include "foundation/Settings.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilStrings.h"
#include "geometry/FavelDrawer.h"
#include "io/ExportSettings.h"
#include "render/GLResources.h"
#include "tools/MoveBuffer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace {
constexpr int kGlowSide = 256;
constexpr int kGlowRings = 4;
constexpr float kRingRadii[kGlowRings] = {0.0f, 70.0f, 80.0f, 120.0f};
constexpr float kRingValues[kGlowRings] = {0.25f, 1.0f, 0.7f, 0.0f};

// A default-settings colour as four bytes r, g, b, a from the lowest; false without one.
bool settingsColour(const char* key, uint32_t& out)
{
    std::string text;
    if (!Settings::instance().getValue(key, text))
        return false;
    const QMath::Vec4 c = Util::colorFromZiz(text);
    uint32_t bytes = 0;
    const float channels[4] = {c.x, c.y, c.z, c.w};
    for (int i = 0; i < 4; ++i)
        bytes |= uint32_t(std::clamp(channels[i], 0.0f, 1.0f) * 255.0f) << (8 * i);
    out = bytes;
    return true;
}

// The glow value at distance d from the pattern's centre: flat inside the first
// ring and outside the last, linear between rings. Rings of equal radius have no
// width, so the outer one's value holds from there on.
float glowValue(float d, const float* radii, const float* values)
{
    int ring = -1;
    for (int k = 0; k < kGlowRings; ++k) {
        if (d >= radii[k])
            ring = k;
    }
    if (ring < 0)
        return values[0];
    if (ring == kGlowRings - 1)
        return values[ring];
    const float width = radii[ring + 1] - radii[ring];
    if (!(width > 0.0f))
        return values[ring + 1];
    const float t = (d - radii[ring]) / width;
    return values[ring] * (1.0f - t) + values[ring + 1] * t;
}

// The rings of the glow pattern, as the settings give them.
struct GlowRings {
    std::array<float, kGlowRings> radii;
    std::array<float, kGlowRings> values;

    static GlowRings fromSettings()
    {
        GlowRings rings;
        Settings& settings = Settings::instance();
        for (int k = 0; k < kGlowRings; ++k) {
            rings.radii[size_t(k)] = kRingRadii[k];
            rings.values[size_t(k)] = kRingValues[k];
            settings.getValue(Util::swf("GlowR%i", k + 1), rings.radii[size_t(k)]);
            settings.getValue(Util::swf("GlowV%i", k + 1), rings.values[size_t(k)]);
        }
        return rings;
    }
    bool operator==(const GlowRings& other) const { return radii == other.radii && values == other.values; }
};

// The pattern's texels for the rings; the last one made is kept with its rings, so
// that every new document with the same settings copies it instead of making it.
const std::vector<unsigned char>& glowPattern(const GlowRings& rings)
{
    static std::optional<GlowRings> madeFor;
    static std::vector<unsigned char> texels(size_t(kGlowSide) * kGlowSide * 4);
    if (madeFor == rings)
        return texels;
    for (int y = 0; y < kGlowSide; ++y) {
        for (int x = 0; x < kGlowSide; ++x) {
            const float d = std::sqrt(float((x - 128) * (x - 128) + (y - 128) * (y - 128)));
            const float v = std::min(glowValue(d, rings.radii.data(), rings.values.data()), 1.0f);
            unsigned char* texel = texels.data() + (size_t(y) * kGlowSide + size_t(x)) * 4;
            texel[0] = texel[1] = texel[2] = static_cast<unsigned char>(std::max(v, 0.0f) * 255.0f);
            texel[3] = 255;
        }
    }
    madeFor = rings;
    return texels;
}

} // namespace

void FavelApp::newFile()
{
    ScopedBlock block("newFile");
    Util::GUISuspender holdRefreshes;
    finishStroke();
    mToolSlots.forEach([](ToolBase& tool) { tool.interrupt(ToolBase::InterruptNewFile); });
    Loggin::instance()(LOG_ECHO, "MAKE NEW FILE\n");
    postRedraw("New File", true);
    for (FavelDrawer* drawer : mDrawers)
        drawer->resetToNew();
    mExport.settings = ExportSettings();
    mNeedsSave = false;
    mAutosavePending = false;
    std::printf("CHANGE FILENAME FROM %s to %s\n", mDocPath.c_str(), "");
    mDocPath.clear();
    mDocName.clear();
    mOpenedFrom.clear();
    PixelBrush::reset();
    resetDocumentSettings();
    // A script that starts a new document keeps its variables.
    if (mScripting.mLines.empty())
        mScripting.reset();
    mScripting.restartLogClock();
    mView.resetZoom();
    mScripting.pushLogEvent("NewFile");
    uint32_t grid = 0;
    if (settingsColour("gridColor", grid)) {
        mDocument.mDocData.gridColor = grid;
        std::printf("got grid color %08x\n", grid);
    }

    UndoSuspension suspension(*this);
    // The removed cels stay valid until the next tick frees them.
    mDocument.mDeletedCels.insert(mDocument.mDeletedCels.end(), mDocument.mCels.begin(), mDocument.mCels.end());
    mDocument.mCels.clear();
    mDocument.mCelIds.reset(mDocument.mCels);
    mDocument.mCelsByLayer.forget();
    clearLayers();
    delete mDocument.mRootLayer;
    mDocument.mRootLayer = new Layer(Layer::LayerRoot);
    mDocument.mRootLayer->mStatic.name = "Root";
    mDocument.mSelection.clear();
    *getMoveBuffer() = MoveBuffer();
    updateSLUT();
    mDocument.mFrameCount = 1;
    mDocument.mFrames[0] = KeyFrame();
    mDocument.mCurrentFrame = 0;
    mDocument.mCurrentLayer = 0;
    addLayer(Layer::LayerPlain);
    mDocument.mCurrentFrame = 0;
    mDocument.mCurrentLayer = 0;
    mDocument.mDocData.hasCustomGlow = 0;
    buildGlowTexture();
    applyNewDocumentSettings();
    getTexturer().clearAll();
    mDocument.mDocData.Favturing = 0;
    getTexturer().addImage("");
    getPalette().clear();
    mDocument.mDocData.newDocument = 1;
    Util::fileWasLoaded();
    setCurrentDrawer(0);
    clearUndo();
    mUndo.keepTextures(getTexturer().copyState());
    copyToPrevoiusState();
    updateCombinedCel(0, true);
    Util::fileWasLoaded();
    createRenderModeUndoState(true, false);
    createDocDataUndoState(true, false);
    mDocument.mGridUploadRect = QMath::Vec4(0.0f, 0.0f, 99999.0f, 99999.0f);
    zoomTo(ZOOM_CANVAS);
    mScripting.clearLog();
    mSpeedPaintLogger.clear();
    updateUnsnappedFocusFrame();
    postCelUpdate();
    mNeedsSave = false;
}

void FavelApp::releaseDocumentBuffers()
{
    DocData& doc = mDocument.mDocData;
    Loggin& log = Loggin::instance();
    if (doc.CIBuffer)
        log(LOG_INFO, "Deleting %s (%lx) [%s]\n", "docData().mCanvasImageBuffer",
            reinterpret_cast<unsigned long>(doc.CIBuffer), "newFile");
    if (doc.CIBufferCompressed)
        log(LOG_INFO, "Deleting %s (%lx) [%s]\n", "docData().mCanvasImageBufferCompressed",
            reinterpret_cast<unsigned long>(doc.CIBufferCompressed), "newFile");
    delete[] doc.GPBuffer;
    delete[] doc.CIBuffer;
    delete[] doc.CIBufferCompressed;
    doc.GPBuffer = doc.CIBuffer = doc.CIBufferCompressed = nullptr;
}

// The settings of an empty document; the buffers the old settings own go first.
void FavelApp::resetDocumentSettings()
{
    releaseDocumentBuffers();
    mDocument.mDocData = DocData();
    mDocument.mDocData.x0 = mDocument.mDocData.y0 = 0;
    mDocument.mDocData.x1 = mDocument.mDocData.y1 = 36;
}

// The default settings a new document takes where they are given.
void FavelApp::applyNewDocumentSettings()
{
    Settings& settings = Settings::instance();
    int width = mDocument.mDocData.x1 - mDocument.mDocData.x0, height = mDocument.mDocData.y1 - mDocument.mDocData.y0;
    settings.getValue("canvasWidth", width);
    settings.getValue("canvasHeight", height);
    mDocument.mDocData.x1 = mDocument.mDocData.x0 + std::clamp(width, DocData::kMinCanvasCells, FAVEL_WIDTH);
    mDocument.mDocData.y1 = mDocument.mDocData.y0 + std::clamp(height, DocData::kMinCanvasCells, FAVEL_HEIGHT);
    bool gridOff = false;
    if (settings.getValue("gridoff", gridOff))
        mDocument.mDocData.gridDisabled = gridOff ? 1 : 0;
    settings.getValue("outlineWidth", mDocument.mDocData.outlineWidth);
    uint32_t canvas = 0;
    if (settingsColour("canvasColor", canvas))
        mDocument.mDocData.canvasColor = canvas;
    bool transparent = false;
    if (settings.getValue("transparentcanvas", transparent))
        mDocument.mDocData.canvasMode = transparent ? 1 : 0;
    selectNone(false);
    settings.getValue("glowRadius", mDocument.mDocData.glowRadius);
    settings.getValue("glowAmount", mDocument.mDocData.glowAmount);
}

Layer* FavelApp::addLayer(int type)
{
    ScopedBlock block("addLayer");
    if (refuseLayerLimit())
        return nullptr;
    UndoLinker group(*this, "Add Layer", false);
    dropMoveBuffer();
    // Above the current layer (a mask's owner stands for the mask), inside it when it
    // is a group; on top of the document without a current layer.
    Layer* current = mDocument.mCurrentLayer >= 0 && mDocument.mCurrentLayer < getLayerCount() ? getLayer(mDocument.mCurrentLayer) : nullptr;
    if (current && current->mType == Layer::LayerMask)
        current = getLayer(current->mParent);
    Layer* parent = !current ? mDocument.mRootLayer : current->mType == Layer::LayerGroup ? current : getLayer(current->mParent);
    if (!parent)
        return nullptr;
    const std::vector<int>& siblings = parent->mChildren;
    const auto spot = current && parent != current ? std::find(siblings.begin(), siblings.end(), current->mNumber)
                                                   : siblings.end();
    const int position = spot == siblings.end() ? int(siblings.size()) : int(spot - siblings.begin()) + 1;
    const int parentNumber = parent->mNumber;
    Layer* layer = justAddLayer(Layer::LayerType(type), false);
    if (!layer)
        return nullptr;
    // The one rebuild of the edit: of a layer that holds cels, its first cel's.
    const bool holdsCels = type == Layer::LayerPlain || type == Layer::LayerMask;
    if (holdsCels) {
        const Cel::CelType celType = layer->mStatic.pixelLayer == 1 ? Cel::ImageCel : Cel::FavelCel;
        if (!justAddCel(layer->mNumber, 0, celType)) {
            removeLayer(layer->mNumber);
            return nullptr;
        }
    }
    if (!undoSuspended())
        finishUndoState();
    if (type != Layer::LayerMask)
        moveLayerTimeline(layer->mNumber, parentNumber, position);
    setNeedsSave();
    if (!holdsCels)
        rebuildLayerFrames(layer->mNumber);
    setCel(layer->mNumber, mDocument.mCurrentFrame);
    if (!verifyCels())
        Util::debuggerBreak("Cel verification failed");
    return layer;
}

void FavelApp::buildGlowTexture()
{
    ScopedBlock block("buildGlowTexture");
    DocData& doc = mDocument.mDocData;
    if (doc.GPBuffer) {
        std::printf("delete old glow buffer\n");
        Loggin::instance()(LOG_INFO, "Deleting %s (%lx) [%s]\n", "docData().mGlowPatternBuffer",
                           reinterpret_cast<unsigned long>(doc.GPBuffer), "buildGlowTexture");
        delete[] doc.GPBuffer;
    }
    doc.hasCustomGlow = 0;
    doc.GPBuffer = new unsigned char[size_t(kGlowSide) * kGlowSide * 4];
    std::printf("glow tex is now:  %s [building]\n", Util::SillyName(reinterpret_cast<unsigned long>(doc.GPBuffer)).c_str());
    doc.glowPatternWidth = doc.glowPatternHeight = kGlowSide;

    const std::vector<unsigned char>& pattern = glowPattern(GlowRings::fromSettings());
    std::copy(pattern.begin(), pattern.end(), doc.GPBuffer);
    getGLResources().glowNeedsRefresh = true;
}
