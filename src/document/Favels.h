#pragma once
// The application and document object, one per process.
#include "document/Cel.h"
#include "document/DocData.h"
#include "document/FavelList.h"
#include "document/KeyFrame.h"
#include "document/Layer.h"
#include "document/RenderData.h"
#include "foundation/QMath.h"
#include "render/ShaderCatalogue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FavelDrawer;
class Layer;
class MoveBuffer;

// STAND-IN: for the application and document object; it holds only what start-up,
// the main window's tick, the canvas and quitting need until the document model exists.
class FavelApp {
public:
    static FavelApp& instance();

    // The cell grid's columns and rows: 512 until earlyInit reads them from the
    // preferences, then fixed for the run.
    static int FAVEL_WIDTH;
    static int FAVEL_HEIGHT;

    // The two start-up stages, run by the main window's constructor in this order.
    void earlyInit();
    void init();
    // The periodic update; true when the canvas must be redrawn.
    bool update(float dt);
    // Stores the preferences; keepAutosave keeps the autosave file.
    void quit(bool keepAutosave);

    // The canvas's GL context is current; its resources are made once per context.
    void setGLContext(int id);
    // The canvas's paint.
    void draw();

    // The option --hide26: the scatter amounts that newer versions added go to 0.
    void hide26Stuff();
    static std::string getSplashImage();

    // The first start of a newer version (src/foundation/FavelApp_update.cpp): the
    // release notes (not at the very first start), the start-up tips from the tip
    // that introduces the version, and the version stored as the last one run.
    void checkForFirstLaunchOfVersion();
    void showReleaseNotes();
    void showBetaMessage();
    // This run is the first of a newer version; the start-up tips open at its tip.
    bool isFirstLaunchOfVersion() const { return mFirstLaunchOfVersion; }

    bool capslock() const { return mCapsLock; }
    void setCapslock(bool on) { mCapsLock = on; }
    bool tabletContact() const { return mTabletContact; }
    void setTabletContact(bool on) { mTabletContact = on; }

    // The document's tables and their limits.
    static constexpr int kMaxCels = 4096;
    static constexpr int kMaxLayers = 1024;
    static constexpr int kMaxFrames = 2048;

    // The cel table (FavelApp_celtable.cpp); a cel's index is its table position.
    int getCelCount() const { return int(mCels.size()); }
    Cel* getCelAtIndex(int index) const;
    // The cel at hint when it has the id, else the first with it; null when none.
    Cel* getCelByUID(unsigned int uid, int hint) const;
    // A random cel id that is neither 0 nor used by a cel of the table.
    unsigned int newCelUID() const;
    // Appends a cel, which the table then owns, and stores its index; -1 when full.
    int adoptCel(Cel* cel);
    // Deletes every cel and empties the frame table.
    void clearCels();
    // The cel the frame table names for a layer and frame; isKey when it starts there.
    Cel* getCel(int layer, int frame, bool& isKey) const;
    Cel* getCurrentCel() const;
    bool celResolvesToCurrentCel(Cel* cel) const;
    KeyFrame& getKeyFrame(int frame) { return mFrames[frame]; }
    int getNumAnimationFrames() const { return mFrameCount; }
    // The document's frame count, 1 .. kMaxFrames (a document read sets it).
    void setNumAnimationFrames(int count) { mFrameCount = count < 1 ? 1 : count > kMaxFrames ? kMaxFrames : count; }
    int getCurrentLayer() const { return mCurrentLayer; }
    int getCurrentFrame() const { return mCurrentFrame; }

    // The load and verify pass over the cel table (FavelApp_celrepair.cpp): ids
    // made unique, instance chains cut, broken instance links repaired.
    void repairCelLinks();

    // The layer table (FavelApp_layertable.cpp): -1 is the root, -2 no layer.
    Layer* getLayer(int n) const;
    int getLayerCount() const { return int(mLayers.size()); }
    // Appends a layer, which the table then owns, and numbers it; -1 when full.
    int adoptLayer(Layer* layer);
    void clearLayers();
    // The layer numbers in drawing order, the root (-1) last (FavelApp_layertree.cpp).
    std::vector<int> getLayerOrder(bool all) const;
    // A layer and its subtree at a frame as indented text, for draw reports
    // (FavelApp_layerdump.cpp).
    std::string getLayerAsText(Layer* layer, int frame);

    // The layer edits that property rows call (FavelApp_layeredits_standin.cpp).
    bool setStaticLayerProperties(int layer, const Layer::StaticProps& props, bool force);
    void setDynamicLayerProperty(int row, int layer, int frame, bool force, const Layer::DynamicProps& values);
    // Debug-menu setting "Fast Compositing": plain layers may skip their own render step.
    bool mFastCompositing = true;

    // Edits that repairing an instance link may need (FavelApp_edits_standin.cpp).
    void addFrame(int count);
    Cel* addCel(int layer, int frame, Cel::CelType type);
    Layer* addLayer(int type);
    Layer* addPixelLayer(bool filter);

    DocData& getDocData() { return mDocData; }
    FavelDrawer* getCurrentDrawer();

    // What the cell geometry answers for the application (src/geometry/FavelApp_cellqueries.cpp).
    // The current mode's brush footprint around a pointer-space point, in one shared
    // list that stays valid until the next call.
    FavelList* getFavelgon(QMath::Vec3 p, int radius);
    // Some plain or mask layer tiles, so edge tests must consider tile copies.
    bool shouldDoTileableImageThings() const;
    // The cell selection (src/document/FavelApp_cellselection.cpp), in selection order.
    const std::vector<ZizIndex>& getSelectedFavels() const { return mSelectedFavels; }
    // Wrapped into the canvas rectangle when the current layer wraps the document.
    bool favelIsSelected(int x, int y) const;
    // asIs false: keeps the entries inside the grid, once each; true: takes the list as it is.
    void setSelectionArea(const std::vector<ZizIndex>& cells, bool asIs);
    void selectionChanged();
    // The cell brush (src/document/FavelApp_brush_standin.cpp); t runs from the
    // previous pen sample (0) to the current one (1).
    int getBrushSize() const { return mBrushSize; }
    void setBrushSize(int size);
    int getModifiedBrushSize(float t) const;
    // The main view (src/render/FavelApp_viewport_standin.cpp): its render record,
    // and the canvas part a render shows as left, top, width, height.
    RenderData getCurrentRenderData();
    QMath::Vec4 getClippedViewportArea(RenderData rd);
    bool hasGLContext() const { return mGLContext >= 0; }
    // Per line index (or cell), non-zero where the current stroke has painted.
    std::vector<float> mStrokeMask;
    // The canvas size and its rectangle (left, top, width, height; top the greatest y).
    QMath::Vec3 getCanvasSize();
    QMath::Vec4 getCanvasArea();
    // The move buffer of picked-up cells.
    MoveBuffer* getMoveBuffer();
    bool doingStroke() const;
    // The document's colour list and count must be recomputed.
    void markDocumentColorsStale();

    FavelApp(const FavelApp&) = delete;
    FavelApp& operator=(const FavelApp&) = delete;

    // What the interface hooks ask of the application (FavelApp_interface_standin.cpp).
    // Asks for a canvas redraw at the next tick; the reason shows in diagnostics.
    void postRedraw(const std::string& reason, bool allowTurbo);
    const std::string& getRedrawReason() const { return mRedrawReason; }
    // Set while an export or other modal work owns the document.
    void setBlocked(bool blocked) { mBlocked = blocked; }
    bool isBlocked() const { return mBlocked; }
    // The current tool slot (0 .. 23) and display mode (-1 when none).
    int getCurrentToolSlot() const { return mCurrentToolSlot; }
    int getCurrentDrawerIndex() const { return mCurrentDrawerIndex; }

    // The render pipeline's share of the application (src/render/FavelApp_gl.cpp,
    // src/render/FavelApp_shaders.cpp).
    // STAND-IN: for the on-canvas warning; it logs the text and keeps it for the canvas.
    void showWarning(const std::string& text);
    float getGLVersion() const;
    // Lights the grid up for a moment when the LightUpGrid preference is on.
    void setLightupGrid();
    // The shaders of the canvas's context, as shader discovery files them.
    ShaderCatalogue& getShaderCatalogue() { return mShaders; }
    TykShader* getBlendShader(const std::string& name) const;
    TykShader* getPostShader(const std::string& name) const;
    TykShader* getDrawShader(const std::string& name) const;
    TykShader* getGlowShader(const std::string& name) const;
    TykShader* getPixelToolShader(const std::string& name) const;
    std::vector<ShaderCatalogue::Group> getPostShaderLists() const;
    std::vector<ShaderCatalogue::Group> getBlendShaderLists() const;
    // Writes ShaderCompile.txt to the log folder and warns about broken shaders.
    void saveShaderLogs();
    void setShaderDebugMode(bool on);
    void setShaderTestMode(bool on);

    std::string mWarningText;
    float mWarningTime = 0.0f;
    // The latest broken shader's compile log; the canvas shows it with ShowShaderErrors.
    std::string mShaderErrorText;
    bool mGLProfiling = false;
    bool mShaderDebugMode = false;
    bool mShaderTestMode = false;
    // From the current layer's coordinates to canvas coordinates.
    QMath::Matrix mCurrentLayerTransform;
    bool mGridLitUp = false;
    float mLightupAmount = 0.0f;
    float mLightupRate = 1.0f;
    float mLightupCountdown = 0.0f;
    static constexpr float kLightupDuration = 0.5f;
    ShaderCatalogue mShaders;

private:
    FavelApp() = default;
    static void readGridSize();
    // Numbers the layer and gives it its first cel; null, the layer deleted, when either fails.
    Layer* addLayerWithCel(Layer* layer, Cel::CelType type);

    int mGLContext = -1;
    std::unique_ptr<FavelList> mSharedFavelList;
    std::vector<ZizIndex> mSelectedFavels;
    // Per grid cell, the position of its selection entry; -1 when not selected.
    std::vector<int64_t> mSelectionLookup;
    int mBrushSize = 1;
    int mTicksWithGL = 0;
    bool mNeedsRedraw = true;
    bool mCapsLock = false;
    bool mTabletContact = false;
    bool mFirstLaunchOfVersion = false;
    float mBrushScatter = 0.0f;
    float mEraserScatter = 0.0f;

    std::vector<Cel*> mCels;
    Layer* mRootLayer = nullptr;
    std::vector<Layer*> mLayers;
    std::vector<KeyFrame> mFrames = std::vector<KeyFrame>(kMaxFrames);
    int mFrameCount = 1;
    int mCurrentLayer = 0;
    int mCurrentFrame = 0;
    DocData mDocData;
    bool mDocumentColorsStale = true;
    bool mStrokeActive = false;
    std::string mRedrawReason;
    bool mBlocked = false;
    int mCurrentToolSlot = 0;
    int mCurrentDrawerIndex = -1;
};
