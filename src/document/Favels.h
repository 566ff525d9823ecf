#pragma once
// The application and document object, one per process.
#include "color/DocumentColors.h"
#include "color/Palette.h"
#include "color/ScreenPickerState.h"
#include "document/AppDocument.h"
#include "document/Cel.h"
#include "document/DocData.h"
#include "document/FavelList.h"
#include "document/GridLimits.h"
#include "document/InputState.h"
#include "document/KeyFrame.h"
#include "document/Layer.h"
#include "document/RenderData.h"
#include "document/StrokeMask.h"
#include "document/TickState.h"
#include "document/ViewState.h"
#include "files/UndoHistory.h"
#include "foundation/QMath.h"
#include "foundation/Refusal.h"
#include "io/ExportJob.h"
#include "render/FrameDriver.h"
#include "render/GlowSampling.h"
#include "render/ShaderCatalogue.h"
#include "scripting/ScriptingData.h"
#include "scripting/SpeedPaintLogger.h"
#include "textures/Texturer.h"
#include "tools/EditHost.h"
#include "tools/MoveBuffer.h"
#include "tools/ToolSlots.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Counts the cell colour writes of painting.
extern int gModCount;

class CanvasWidget;
class FavelDrawer;
class TiXmlElement;
struct GLResources;
class AppTextureHost;
class BasicDrawingTool;
class PixelBrush;
class Brush;
enum class BrushShape : int32_t;
enum class BrushType;
class Layer;
class LayerRow;
class ToolBase;
class TykFBO;
class FavelStore;
class RenderPipeline;
struct RenderStep;
class UndoField;
namespace Util {
class ByteWriter;
class FileReplacement;
class Result;
}
namespace DocumentFile {
struct DocumentLoad;
struct DocumentSave;
}

// The application and its open document (the cel, layer and frame tables and the
// document settings, a Document), with start-up, the periodic update and quitting.
// The document and the other subsystems are reached through it by the names their
// callers use.
class FavelApp : public EditHost {
    // The open document, made first: the view and the floating cells refer to its
    // settings and selection.
    AppDocument mDocument{*this};

public:
    static FavelApp& instance();
    Document& document() { return mDocument; }
    const Document& document() const { return mDocument; }

    // The cell grid's columns and rows (GridLimits): 512 until earlyInit reads them
    // from the preferences, then fixed for the run.
    static inline int& FAVEL_WIDTH = GridLimits::width;
    static inline int& FAVEL_HEIGHT = GridLimits::height;

    // The two start-up stages, run by the main window's constructor in this order.
    void earlyInit();
    void init();
    // The periodic update; true when the canvas must be redrawn.
    bool update(float dt);
    // Stores the preferences; keepAutosave keeps the autosave file.
    void quit(bool keepAutosave);

    // The canvas's GL context is current; its resources are made once per context.
    void setGLContext(int id);
    // The canvas's paint: the document picture is rendered again only when a change
    // asked for it; every frame presents it with the background, grid and overlays
    // on top (src/render/FavelApp_draw.cpp).
    void draw();
    FrameDriver& frameDriver() { return mFrameDriver; }
    // Renders the document picture into worker framebuffer 7, finished for the view;
    // false, with nothing drawn, when its framebuffers cannot be sized. With a
    // limit, the render is the view's, and its scene is drawn again only inside the
    // limit where it can be (RenderPipeline::limitedScene says whether it was).
    bool drawToFBO(RenderData render, const RedrawLimit* limit = nullptr);
    // The redraw limited to the cells written since the last one
    // (src/render/FavelApp_regionredraw.cpp): their box on the canvas, or none when
    // the whole picture must be drawn; each redraw's call keeps what it was drawn from.
    std::optional<CanvasBox> regionRedrawBox(const RenderData& render);
    // What a redraw is drawn from besides the current cel's cells.
    GridBaseCache::Key regionRedrawKey(const RenderData& render);
    // After a redraw: the cells it was given are drawn.
    void forgetRedrawnCells();
    // How far from a written cell a limited redraw's passes read, in the render's pixels.
    int regionReach(const RenderData& render);
    // Off-screen renders (src/render/FavelApp_offscreen.cpp). The main view made to
    // show the document (or its export area, without wholeCanvas) at the export
    // pixel size, oversampled or not; the main view as it is when there is none.
    RenderData getDocumentRasterView(bool oversample, bool wholeCanvas);
    // The render as RGBA, bottom row first. Without keepView its pan is the view's
    // centre as fractions of the export area. Invalid, with an alert, when the
    // render is too large or its memory is not there.
    ImageData drawToBuffer(RenderData render, bool keepView);
    // The document rendered up to the effect (src/render/FavelApp_effectpreview.cpp):
    // through it, or stopping before it withoutThisEffect; at most 2048 x 2048 pixels.
    // Empty without properties.
    ImageData drawEffect(ShaderProperties* properties, bool withoutThisEffect);
    // The canvas's GL set-up is done and a GL context is current.
    bool canRenderOffscreen() const;
    // The document fitted into an edge-by-edge square (filling it when square),
    // at the frame, layer, cel, effect mode and name of from; pixel-exact when the
    // edge is the export size's longer side.
    ImageData drawPreview(int edge, const RenderData& from, bool square);
    // Images kept for the tools (src/render/FavelApp_rasterimages.cpp). The whole
    // document as pixels (at most 4096 on a side) for fills that sample every layer,
    // rebuilt when a pixel stroke starts; its pixels per canvas unit and the canvas
    // corner's position in it.
    void updatePixelComposite();
    ImageData mPixelComposite;
    float mPixelCompositeScale = 0.0f;
    QMath::IVec2 mPixelCompositeOrigin{0, 0};
    // The last view picture placed into the current view, padding included, for the
    // colour drop; every scene makes it stale and only a drop rebuilds it.
    void updateLastCanvasImage();
    ImageData mLastCanvasImage;
    // Copy and Cut ask for the selection's picture, which the next frame renders
    // (src/render/FavelApp_clipboardimage.cpp): the current cel's selected cells at
    // the current frame, the rest transparent, rows from the top, put on the
    // clipboard with the cells' data; its corner in pixels.
    void requestCopy(bool cut);
    void copySelectionImageToClipboard();
    void copyPixelsToClipboard(bool cut);
    bool mCopyRequested = false;
    bool mCutRequested = false;
    ImageData mClipboardImage;
    QMath::IVec2 mClipboardImageOrigin{0, 0};
    // The timeline thumbnails (src/render/FavelApp_previews.cpp): pending cel, frame
    // and exported-frame previews drawn within budgetMs of the profiler's clock;
    // returns the frame previews drawn. The main window's tick calls it.
    int updatePreviews(int budgetMs);
    void updateCelPreview(int cel);
    void updateFramePreview(int frame);
    void updateFramePreviewf(float frame);
    // Key frames and the tween frames between them, as exported.
    int getTotalExportedFrameCount() const;
    // The view is drawn in reduced quality: forced, during playback, or after slow
    // frames while the user interacts.
    bool turboActive();
    void recalcOutlines();
    bool usingFBOs() const { return true; }
    bool savingFrames() const { return mFrameDriver.saveFrame; }
    // Arms a one-frame dump of the render path below the log folder's "RenderPath".
    void exportRenderSteps();
    // Final output and what is drawn over the picture (src/render/FavelApp_finaloutput.cpp).
    void finishRender(RenderData render);
    void finishForViewport(RenderData view, RenderData rendered);
    void drawBackground(RenderData render);
    void drawGrid(RenderData render);
    // The workspace, the background, the document picture and, with grid set, the
    // grid: what the overlays are drawn over (src/render/FavelApp_draw.cpp).
    void drawUnderOverlays(const RenderData& render, const RenderData& overlays, bool grid);
    // What drawUnderOverlays draws from, for the grid base cache; empty where its
    // picture is not kept (no vector grid, the pixel grid, a zoom easing).
    GridBaseCache::Key gridBaseKey(const RenderData& overlays);
    void drawCanvasMask(RenderData render);
    void drawFocusFrame();
    void drawOverlay(RenderData render);

    // GL resources of the canvas context (src/render/FavelApp_glresources.cpp): the
    // first call checks the GL implementation (ending the run when it falls short)
    // and makes everything; later calls rebuild the textures whose source changed.
    void initGL();
    GLResources& getGLResources();
    // The framebuffer of a slot (GLResources::Framebuffer) in the current context, at
    // least the canvas's size; made when first asked for.
    TykFBO& getFramebuffer(int slot);
    bool glReady() const { return mGLReady; }
    void genGlowTexture();
    void genCanvasTexture();
    void genFavture();
    void loadBGPattern(const std::string& path);
    void refreshFavture();
    // Estimated GPU bytes in use; 0 before the GL set-up.
    unsigned long getGPUMemory();
    void setUseHDR(bool on);
    bool useHDR() const { return mUseHDR; }
    // Shader discovery and installation (src/render/FavelApp_shaderdiscovery.cpp).
    // addShader returns "" on success (and for a duplicate while loading), "canceled"
    // when the user kept an installed file, else a message for the user.
    void loadFinalShader();
    void discoverShaders();
    std::string addShader(std::string path, bool install, bool blend);
    void reloadShaders();
    // False while shaders are disabled or the final shader is unusable.
    bool shadersLoaded() const;
    bool shadersDisabled() const { return mShadersDisabled; }
    void setShadersDisabled(bool disabled) { mShadersDisabled = disabled; }

    // The application object itself (src/document/FavelApp_init.cpp).
    // The display modes in their fixed order; a rebuild keeps the modes (and their
    // settings) whose names are listed again (src/document/FavelApp_drawers.cpp).
    void updateInterfaceForCurrentVersion();
    const std::vector<FavelDrawer*>& getDrawers() const { return mDrawers; }
    // Shows text on the canvas for 1.5 s.
    void showWarning(const std::string& text);
    float getWarningAlpha() const { return mTick.warningAlpha; }
    // Document settings setters (src/document/FavelApp_canvas.cpp); both sides of
    // the canvas stay within 2 .. the grid size.
    void setGridColor(QMath::Vec4 rgba);
    // The canvas colour; redraws and drops the cached layers.
    void setCanvasColor(QMath::Vec4 rgba);
    // The grid shown or hidden.
    void setShowOutlines(bool show);
    void setCanvasMode(int mode);
    void setCanvasSize(int width, int height);
    void canvasSizeChanged();
    // The most pixels one exported image may have.
    static int64_t getMaxExportSize();
    bool mouseIsOnScreen() const;
    // Opens a shape file as the Custom mode's shape; the mode becomes current when it loaded.
    void loadCustomShape(const std::string& path);
    // A downloaded feed's custom shapes become presets of the Custom mode.
    void processDownloadedXML(TiXmlElement* feed);
    void setFilename(const std::string& path);
    const std::string& getFilename() const { return mDocPath; }
    const std::string& getDocumentDirectory() const { return mDocDirectory; }
    // The file the document was last opened from or saved to under a name: for a
    // document made from an image, that image. A new document has none.
    void setOpenedFrom(const std::string& path) { mOpenedFrom = path; }
    const std::string& getOpenedFrom() const { return mOpenedFrom; }
    void setWindowSize(int width, int height);
    int getWindowWidth() const { return mView.windowWidth(); }
    int getWindowHeight() const { return mView.windowHeight(); }

    // The view (src/document/ViewState.h), and what the application does with it
    // (src/document/FavelApp_view.cpp).
    const ViewState& view() const { return mView; }
    enum ZoomTarget { ZOOM_CANVAS = 0, ZOOM_EXPORT_AREA = 1, ZOOM_PIXELS = 2 };
    void pan(float dx, float dy);
    void setPan(float x, float y);
    void centerViewOnlocation(QMath::Vec3 p, float blend);
    void setTargetZoom(float zoom);
    float getTargetZoom() const { return mView.targetZoom(); }
    void setZoomLevel(float zoom) { mView.setZoomLevel(zoom); }
    void zoomIn();
    void zoomOut();
    void zoomStandard();
    // Fits the canvas (or the export area, or one cell per image pixel) to the window,
    // and again once the window is shown when it was not yet.
    void zoomTo(ZoomTarget target);
    // The canvas's first frame: the window has the size it is shown at.
    void windowShown();
    void mouseWheel(int dx, int dy);
    float snapZoomForPixels(float zoom, float tolerance, float offset);
    // Min pan x, min pan y, max pan x, max pan y; ends a zoom animation at once.
    QMath::Vec4 getScrollBounds();
    QMath::Matrix getViewportTransform(bool usePixelScale) const;
    // The raw mouse position is in window pixels with y from the bottom edge.
    void setRawMouse(QMath::Vec3 p) { mInput.setRawMouse(p); }
    QMath::Vec3 getRawMousePos() const;
    QMath::Vec3 getRawLocalMousePos() const;
    QMath::Vec3 getMousePos();
    QMath::Vec3 snapToFavel(QMath::Vec3 p);
    QMath::IVec2 localToScreen(QMath::Vec3 p) const;
    int unwrapIndex(QMath::IVec2 cell, int tilingMode) const;
    float getPixelFactor() const;
    int getPixelZoom() const;
    float getDesiredExportZoom();
    void getIsometricAxes(QMath::Vec3& a, QMath::Vec3& b) const;
    // Keeps one image pixel the same size on screen after the pixels per cell or the
    // pixel scale changed from the given old values.
    void maintainPixelView(float oldPixelsPerCell, float oldPixelScale);
    void setFlipViewportH(bool on);
    void setFlipViewportV(bool on);
    void setPixelOverviewMode(bool on);
    // Mapping and queries of the view (src/document/FavelApp_viewqueries.cpp).
    QMath::Vec3 getLocalMousePos();
    int getFavelIndex(QMath::Vec3 p);
    QMath::Vec3 getPosForFavel(int x, int y);
    Favel* favelUnderMouse();
    Favel* selectionFavelUnderMouse();
    FavelList* getFavelsBetween(QMath::Vec3 a, QMath::Vec3 b);
    QMath::IVec2 getApparentCanvasSize();
    void setApparentCanvasSize(QMath::IVec2 size);
    void setCanvasPixelDimensions(QMath::IVec2 size, float pixelsPerCell, int pixelScale);
    // Left, top, width, height of the current cel's content, or of the canvas.
    QMath::Vec4 getUsedCanvasArea();
    float getZoomForCanvasPixelWidth(float pixels);
    float getZoomForCanvasPixelHeight(float pixels);
    // Pans part of the way (blend) towards a view point closer than margin window
    // pixels to the edge; true when it is visible already.
    bool makeSurePointIsOnScreen(QMath::Vec3 p, int margin, float blend);
    // Steps the current frame (df) and the current layer among its siblings (dl).
    void pageScroll(int df, int dl);
    // The focus rectangle (src/document/FavelApp_focusframe.cpp): x0, y0, x1, y1.
    void setFocusFrame(QMath::Vec4 frame);
    void updateFocusAreaFromSelection();
    void centerFocusAreaOnSelection();
    void clearFocusArea();
    void snapFocusFrame();
    void updateUnsnappedFocusFrame();
    // The export area (src/io/): left, top, width, height in canvas units.
    QMath::Vec4 getCroppedExportArea();
    // The exported image's size in pixels: the export area (or, wholeCanvas, the canvas)
    // at the pixels per cell, times the pixel scaling when scaled and in pixel mode;
    // (0, 0) below one pixel per cell.
    QMath::IVec2 getExportPixelSize(bool scaled, bool wholeCanvas);
    // The framing tool's crop mode (0 Free, 1 Fixed Ratio) and the export size or ratio,
    // each kept with a document-settings undo state.
    void setExportCropMode(int mode);
    void setExportSize(float width, float height);
    // The stretch of the crop mode that squeezes the output to the export size's ratio.
    float getExportScaleFactorX();
    float getExportProgress() const { return mExport.progress(); }
    bool savingInThread() const { return mExport.savingInThread(); }
    void cancelExport() { mExport.reset(); }

    // The export engine (src/io/FavelApp_export*.cpp), on the GUI thread with the
    // canvas's GL context current. exportImage queues the renders and sizes the
    // buffer (false, with an alert, when nothing can start); exportNextPiece renders
    // one tile and writes the files once the last image is complete; true while work
    // remains.
    bool exportImage(ExportSettings settings);
    unsigned char* exportToBuffer(RenderData base, int& width, int& height);
    bool exportNextPiece();
    // The render of the job's next tile, as exportNextPiece draws it.
    RenderData exportTileRender() const;
    // The finished still image, scaled as set, handed to the background writer; false
    // when there was no memory for it.
    bool finishExport();
    // The last export again; false when it named no file.
    bool exportAgain();
    void drawWrappedPreview() {}
    // Reads a document and exports a centred area of the aspect, width pixels wide.
    void loadAndExportFile(std::string documentPath, std::string outputPath, int width, float aspect);
    // The drawing, cell data and document data exports; false when nothing was written.
    bool exportSVG(const std::string& path, const ExportSettings& settings);
    bool exportCSV(const std::string& path);
    bool exportToXML(const std::string& path);

    // Document files (src/files/): the empty path is the autosave file. An explicit
    // save writes the path, then copies it to the autosave file and the rotating
    // backup slot (src/files/FavelApp_save.cpp). A save that wrote nothing is refused
    // with the reason, which an explicit save has also shown the user.
    Util::Result save(std::string path);
    // Replaces the open document with a file's (src/files/FavelApp_docreader.cpp);
    // asCopy opens it untitled (templates, samples). A damaged file changes nothing.
    bool read(std::string path, bool asCopy);
    // Set while a document is being read.
    bool isLoading() const { return mLoading; }
    // A new document holding the image file (src/files/FavelApp_imagedocument.cpp);
    // false, with the open document untouched, when the file holds no image.
    bool newFileWithImage(std::string path, bool unused);
    // User templates and documents as plain images (src/files/FavelApp_templates.cpp).
    // Saves the document as the template file name in the add-ons' Templates folder,
    // with its preview; a name that can't be a file name there is refused with an alert.
    void saveAsTemplate(std::string name);
    // The name as a file name inside the templates folder: separators replaced, empty
    // when nothing safe is left (only dots, or "..").
    static std::string templateFileName(std::string name);
    // One pixel layer without transforms or effects, one frame, one image cel.
    bool canSaveCurrentDocumentAsImage();
    // Writes that image, cut to the canvas; true when it was written.
    bool saveToImage(std::string path);
    static std::string getAutosaveName();
    static std::string getBackupName(int slot);
    static std::string getAutosaveBackupName(int slot);
    // The starting folder of file dialogs, kept in the preference LastFVDDir.
    void setFVDDirectory(const std::string& folder);
    // The settings hold a canvas image and the canvas background shows it.
    bool hasCanvasImage() const;
    // Set while an image or sprite-sheet import dialog is open: no autosave then.
    bool mImportInProgress = false;
    // The document preview and its icon file (src/files/FavelApp_preview.cpp);
    // while the flag is set the next full redraw redraws it.
    void updatePreview();
    ImageData mPreviewImage;
    bool mPreviewRefreshPending = false;
    // The whole document in the file format, appended to out; refused, saying why,
    // when it can't be written (src/files/FavelApp_docwriter.cpp).
    Util::Result writeDocument(Util::ByteWriter& out);
    // The same bytes written to the file in pieces, so that they are never held whole.
    Util::Result writeDocument(Util::FileReplacement& file);

    // The periodic update (src/document/FavelApp_update.cpp).
    bool checkForAutosavedData();
    void clearStrokeMask(bool gridToolSize);
    const TickState& tickState() const { return mTick; }
    bool needsRedraw() const { return mNeedsRedraw; }
    // The render pipeline's paint has shown what was asked for.
    void redrawDone() { mNeedsRedraw = false; }
    // The render pipeline marks turbo drawing in use while it draws with it.
    void setTurboPending() { mTick.turboPending = true; }
    // The debug menu's "Always do full redraw": every tick redraws the whole document.
    bool& alwaysRedraw() { return mTick.alwaysRedraw; }

    // The tool slots (src/document/FavelApp_toolslots.cpp): a cell (column 0) and a
    // pixel (column 1) tool object per slot; the pixel one serves on image cels.
    enum ClickMode {
        PAINT, FILL, COLOR_DROP, PAN, ERASE, LINE, SIMPLE_POLYGON, TWO_AXIS_POLYGON, SELECT, GRID_PAINT, GRID_ERASE,
        MARQUEE_SELECT, LASSO_SELECT, POLYGON_SELECT, INVERT_COLOR, MAGIC_WAND, ZOOM_IN, ZOOM_OUT, FRAMING, GRADIENT,
        NOISE, FREE_TRANSFORM, LAYER_TRANSFORM, FAST_LAYER_SELECT, NUM_CLICK_MODES
    };

    // Input routing (src/document/FavelApp_input.cpp): canvas events to the active tool.
    // The active tool is mClickMode; temporary tools replace it one deep.
    enum MouseButton { LEFT_BUTTON = 0, RIGHT_BUTTON = 1, MIDDLE_BUTTON = 2 };
    // The keys, buttons and pen as the canvas reported them; the canvas sets them here.
    InputState& input() { return mInput; }
    bool shiftDown() const { return mInput.shiftDown(); }
    bool optionDown() const { return mInput.optionDown(); }
    bool commandDown() const { return mInput.commandDown(); }
    bool mouseDown(MouseButton button) const { return mInput.mouseDown(button); }
    bool anyMouseButtonDown() const { return mInput.anyMouseButtonDown(); }
    float penPressure() const { return mInput.penPressure(); }
    bool usingTablet() const { return mInput.usingTablet(); }
    float previousPenPressure() const { return mInput.previousPenPressure(); }
    // Where the screen shows the mouse, in window pixels: after a move, at the cell
    // centre it snaps to.
    QMath::Vec3 screenMousePos() const { return mInput.screenMouse(); }
    bool usingTabletEraser() const { return mInput.usingTabletEraser(); }
    void mouseClick(MouseButton button, bool down);
    // y from the top edge of the canvas.
    void mouseMotion(int x, int y);
    // The active overlay alone; true when it holds the mouse or took the click.
    bool widgetMouseMotion(int x, int y);
    bool widgetMouseClick(MouseButton button, bool down);
    // Lets go of every held action (the window lost activation).
    void releaseKeys();
    void doubleClick(bool right);
    void keyboard(int key, bool pressed, bool autoRepeat);
    void lostFocus();
    QMath::IVec2 snapMouse();
    void setTool(ClickMode tool);
    void setTempTool(ClickMode tool);
    void setShift(bool down);
    void setQuickErase(bool on);
    void setQuickPan(bool on);
    int getSelectedTool() const { return mSelectedClickMode; }
    int getPreviousTool() const { return mPreviousClickMode; }
    bool quickEraseOn() const { return mQuickErase; }
    // The frame the canvas plays, fractional between authored frames; -1 (the current
    // frame shows) for anything outside the frames. A change posts a redraw.
    void setPlaybackFrame(float frame);
    float mPlaybackFrame = -1.0f;
    int mSelectedClickMode = 0;
    int mPreviousClickMode = 0;
    bool mQuickErase = false;
    bool mQuickPan = false;
    // Keys of the experimental-mode sequence matched so far, 0 .. 10.
    int mHiddenModeProgress = 0;
    // The on-canvas overlays (src/commands/FavelApp_overlays.cpp), made on first use;
    // the active one takes input first. Null active overlay: none.
    CanvasWidget* getRadialMenu();
    CanvasWidget* getCirclePicker();
    CanvasWidget* getActiveOverlay() const { return mActiveOverlay; }
    void showRadialMenu(bool flag);
    void toggleRadialMenu();
    void hideRadialMenu();
    bool radialMenuShown() const;
    // atMouse false: at the picker's stored centre, or the window centre.
    void showCirclePicker(bool atMouse);
    void toggleCirclePicker(bool atMouse);
    void hideCirclePicker();
    // Hides whichever overlay is active.
    void hideActiveOverlay();
    bool circlePickerIsVisible();
    bool mouseIsOverWidget();
    // Draws the active overlay over the scene.
    void drawRadialMenu();
    // The periodic update's step of the active overlay; true while one is shown.
    bool updateOverlays(float dt);
    // The cursor number for the main window: the overlay's under the mouse, else the tool's.
    int getCursor();
    // The overlays are the commands' and colours' widgets, which this header does not see.
    struct OverlayDeleter {
        void operator()(CanvasWidget* overlay) const;
    };
    std::unique_ptr<CanvasWidget, OverlayDeleter> mRadialMenu;
    std::unique_ptr<CanvasWidget, OverlayDeleter> mCirclePicker;
    CanvasWidget* mActiveOverlay = nullptr;
    // Input queries (src/document/FavelApp_inputqueries.cpp).
    bool usingSelectionTool();
    bool usingRectangleTool();
    bool usingOutlineTool() const;
    bool favelIsSelected(Favel* favel) const;
    ToolBase* getOutlineTool() const;
    // Outline lines under the mouse (src/tools/FavelApp_outlinepick.cpp): the line index
    // that the current mode finds at a canvas position within the pick radius, -1 for none.
    int lineIndexAtPos(QMath::Vec3 pos);
    float getMaxLineDistance(bool wide) const;
    // The stroke (src/document/FavelApp_stroke.cpp): opens the current cel for editing,
    // an undo state ("Select" for a select tool, else "Paint") and the snapshot.
    void startStroke() override;
    // Idle housekeeping within 0.1 s: prunes empty outline entries of the cels.
    void weHaveAMoment();
    // The tool slots' names; "Bad value in FavelsApp::nameFor Tool" outside 0 .. 23.
    static std::string nameForTool(ClickMode tool);
    // The topmost visible layer at least threshold opaque at a canvas point; -1 none
    // (src/tools/FavelApp_layerhere.cpp).
    int getLayerHere(QMath::Vec3 canvasPos, float threshold);

    // Cell painting (src/tools/FavelApp_painting.cpp): a stroke is opened by startStroke,
    // painted by modifyFavels and closed by finishStroke, which keeps one undo step.
    void modifyFavels(const std::vector<ZizIndex>& cells, bool startStroke) override;
    void setFavelColor(const StrokeContext& stroke, Favel* cell, QMath::Vec4 colour, float amount);
    // A context for painting with the tool in use and the settings as they are now,
    // without an undo record: the open stroke's, or one for an edit outside a stroke.
    StrokeContext strokeSettings();
    const StrokeContext* openStroke() const override { return mToolSlots.stroke(); }
    // The colours, opacity and pressure settings of the tool in use.
    StrokePen strokePen();
    void setFavelTexID(Favel* cell, unsigned char id, bool unused);
    // The texture painting puts on cells (0: none).
    unsigned char currentTextureIndex();
    // The colour and opacity the tool in use paints with; t places the pen pressure
    // between the previous (0) and the latest (1) input event.
    QMath::Vec4 getModifiedColor(float t);
    bool paintBlendModesAllow();
    // Cells of a cel (-1 the current one) inside the canvas, wrapped on a wrapping
    // layer; null otherwise. The modifiable one is null for an unselected cell while
    // cells are selected.
    Favel* getPaintFavelAt(int x, int y, int cel);
    Favel* getModifyableFavelAt(int x, int y, int cel);
    bool indexIsOnCanvas(int index) const;
    // The cells one brush segment from a to b covers, with weights, in place of what cells held.
    void getIndicesBetweenpoint(QMath::Vec3 a, QMath::Vec3 b, std::vector<ZizIndex>& cells) override;
    // getIndicesBetweenpoint, then modifyFavels of the cells it listed.
    void paintBetween(QMath::Vec3 a, QMath::Vec3 b, std::vector<ZizIndex>& cells, bool openStroke) override;
    // True, after one warning on the canvas, when the current cel can't be edited
    // (src/tools/FavelApp_refusals.cpp); the reason alone, "" when it can.
    bool showWarningIfWeCantDraw();
    std::string reasonWeCantDraw();

    // Brush settings, pen pressure and tool queries (src/tools/FavelApp_brushsettings.cpp).
    // The brush side is the eraser's while the Erase slot is in use and LinkedBrushes is off.
    enum PressureMode { PRESSURE_SIZE = 1, PRESSURE_HUE = 2, PRESSURE_OPACITY = 4, PRESSURE_TWO_COLOR = 8,
                        PRESSURE_HARDNESS = 16, PRESSURE_FLOW = 32 };
    bool erasingSide() const;
    float getAlpha() const;
    void setAlpha(float a);
    float getFlow() const;
    void setFlow(float f);
    float getScatter() const;
    void setScatter(float s);
    int getPressureMode();
    void setPressureMode(int mode);
    static std::string nameForPressureMask(int mode);
    float getFloatBrushSizeForPressure(float x);
    int getBrushSizeForPressure(float x);
    bool usingPenPressureTool() const;
    QMath::Vec4 getColorForPressure(float x);
    bool getUsePolyLasso() const { return mClickMode == POLYGON_SELECT; }
    void swapColors();
    bool usingMonoChannelColors() const;
    void updateToolActionPreview();
    void setUsingTabletEraser(bool on);
    bool usingEraseTool();
    bool usingPaintingTool();
    bool usingNewSelectionTool();
    bool usingNewOrAdditiveSelectionTool();
    bool usingNoAlphaTool();
    bool usingPreviewableTool();
    bool usingFavTool() const;
    bool usingFillTool() const { return mClickMode == FILL || mClickMode == MAGIC_WAND; }
    bool usingNoDragTool() const { return usingFillTool() || mClickMode == COLOR_DROP; }
    bool usingSingleFavelTool();
    bool usingStrokelessTool() const { return mClickMode == COLOR_DROP || usingZoomTool(); }
    bool usingPolygonTool() const { return mClickMode == SIMPLE_POLYGON || mClickMode == TWO_AXIS_POLYGON; }
    bool usingZoomTool() const { return mClickMode == ZOOM_IN || mClickMode == ZOOM_OUT; }
    void nudgeBrushSize(bool up);
    void nudgeBrushOpacity(bool up);
    void nudgeBrushFlow(bool up);
    // The pixel preset of the current tool (src/tools/FavelApp_pixelpreset.cpp): the
    // Select tool's brush while it is in use, the Erase tool's while it is in use and
    // LinkedBrushes is off, else the Paint tool's, read in place. The setters store a
    // changed copy.
    const Brush& getCurrentPixelBrushPrototype();
    void setCurrentPixelBrushPrototype(const Brush& brush);
    float getBrushHardness();
    void setBrushHardness(float hardness);
    void nudgeBrushHardness(bool up);
    BrushShape getBrushShape();
    // A value above 2 changes nothing.
    void setBrushShape(BrushShape shape);
    void setCurrentPixelBrushType(BrushType type);
    void cycleCurrentPixelBrushType();
    bool hardnessSupported();
    bool currentToolSupportsFlow();
    // Appends a brush file's brushes to the user's presets; false, changing nothing,
    // when it holds none.
    bool importBrushes(const std::string& path);

    // Fills and colour matching (src/tools/FavelApp_fills.cpp). The found-cell lists
    // are mFillList, valid until the next query.
    std::vector<ZizIndex> getFillToolIndices(QMath::Vec3 pos, float tolerance);
    FavelList* getMagicWandSelection(Favel* seed, float tolerance);
    FavelList* getFavelsWithColor(QMath::Vec4 colour, float tolerance, int texture);
    // The document's canvas colour as floats.
    QMath::Vec4 getCanvasColor() const;
    void selectFavelsWithColor(QMath::Vec4 colour, float tolerance, int texture);
    void floodFill();
    std::vector<std::vector<int>> getColorGroupsForCel(int cel, float tolerance);
    std::vector<WrapZiz> getNeighborsForFavel(WrapZiz cell);
    void invert();

    // The colour drop (src/tools/FavelApp_colordrop.cpp).
    struct ColorDropResult {
        Favel::HData data{};
        bool fromLine = false;
        bool found = false;
    };
    ColorDropResult colorDrop(QMath::Vec3 pos, bool finalColor);
    ColorDropResult finalColorAt(QMath::Vec3 pos);
    // An outline line's index (isLine true) or the cell index under pos; -1 without a cel.
    int lineOrFavelAt(QMath::Vec3 pos, bool& isLine);

    // The floating cells (src/tools/FavelApp_movebuffer.cpp): while mMoveBuffer holds
    // anything its records are parallel to the selection, so its lookup table also gives a cell's
    // record. generateMoveBuffer lifts the selected cells (pickUp) or copies them;
    // setMoveBuffer installs a buffer and rebuilds the selection from its records;
    // setListedMoveBuffer installs records the selection was just made to list as
    // setMoveBuffer lists them, all at their index's cell on the canvas, as a
    // conversion that lists the selection writes them.
    MoveBuffer generateMoveBuffer(bool pickUp);
    void remapMoveBufferToSelection();
    void setMoveBuffer(MoveBuffer buffer);
    void setListedMoveBuffer(MoveBuffer buffer);
    Favel* getMoveBufferFavelAt(int column, int row);
    bool shouldDragFavels() const { return true; }
    // The outline map outline edits work on: the floating cells' while there are
    // any, else the current cel's; null without a cel with cells.
    OutlineMap* getCurrentOutlineData();
    // Moving and flipping the selection (src/tools/FavelApp_moveselection.cpp): a
    // move with the cells lifts them first; consecutive moves are one undo step.
    void moveSelection(int dx, int dy, bool moveFavels, bool noUndo);
    void flipSelection(bool horizontal, bool vertical);
    // The cell clipboard (src/tools/FavelApp_cellclipboard.cpp): copy puts the
    // floating cells, else the selected ones (lifted for a cut), on the clipboard and
    // keeps them as the copy buffer, with their picture beside; paste floats what the
    // clipboard holds (cells, pixels, another program's picture) on the current cel,
    // or on a new pixel layer when that cel can't take it, or the copy buffer's cells
    // when the clipboard holds none. Refused data pastes nothing.
    void copyCellsToClipboard(bool cut, const ImageData& picture);
    void paste();
    MoveBuffer* getCopyBuffer() { return &mCopyBuffer; }
    // The current cel's cells and outlines, and a select tool's selection, back as the
    // stroke-start snapshot holds them (src/tools/FavelApp_restore.cpp).
    void restorePreviousState();
    // A random look for the document in one undo step (src/document/FavelApp_shuffle.cpp).
    void shuffle();
    void shuffleShapeSettings();

    void setupTools();
    // Puts tool objects, which the application then owns, into a slot's two columns.
    void placeTool(int slot, ToolBase* cell, ToolBase* pixel);
    ToolBase* getTool(int slot, bool pixel) const;
    bool imageCelSelected();
    PixelBrush* getCurrentToolAsPixelBrush();
    BasicDrawingTool* getCurrentToolAsBDT();
    const std::vector<float>& getZoomLevels() const { return mView.zoomLevels(); }

    // A new document (src/document/FavelApp_newfile.cpp).
    void newFile();
    void buildGlowTexture();
    void updateSLUT() { mDocument.updateSLUT(); }
    bool verifySLUT() const { return mDocument.verifySLUT(); }

    // Painting colours and sizes that start-up reads and quitting stores.
    QMath::Vec4 mForegroundColor{1.0f, 0.0f, 0.21f, 1.0f};
    QMath::Vec4 mBackgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    // What the display modes draw around the canvas; the style sheet sets it.
    QMath::Vec4 mCanvasMaskColor{0.4f, 0.4f, 0.4f, 1.0f};
    float mForegroundGrey = 1.0f;
    float mBackgroundGrey = 0.0f;
    int mPixelBrushSize = 5;
    int mPixelEraserSize = 5;
    int mOutlineWidth = 24;
    // The outline tool's mode (src/tools/FavelApp_outlinetool.cpp): draw lines, outline an
    // area, erase lines, erase an area's lines.
    enum GridToolMode { GRID_MODE_NORMAL = 0, GRID_MODE_FILL = 1, GRID_MODE_ERASE = 2, GRID_MODE_FILL_ERASE = 3 };
    int mGridToolMode = GRID_MODE_NORMAL;
    void setGridToolMode(GridToolMode mode);
    // The cell selection outlined with the outline tool, and filled with the paint colour
    // (outlined while Grid Paint or Grid Erase is in use).
    void selectionOutline();
    void fillSelection();
    // The selection grown or shrunk by one ring of cells in the current display mode,
    // and the band count rings wide along its edge, each one undo step
    // (src/tools/FavelApp_selectionrings.cpp).
    void expandSelection();
    void contractSelection();
    void selectBorder(int count, bool outward);
    // The whole drawing scaled, rotated about the canvas centre and moved from one
    // display mode's grid into another's as one undo step; null modes are the current
    // one (src/document/FavelApp_convertshape.cpp). A refusal is shown and changes nothing.
    Util::Result convertShape(FavelDrawer* from, FavelDrawer* to, QMath::IVec2 newSize, QMath::Vec3 offset,
                              QMath::Vec3 scale, float angle);
    float mBrushOpacity = 1.0f;
    float mEraserOpacity = 1.0f;
    float mBrushFlow = 1.0f;
    float mEraserFlow = 1.0f;
    float mBrushScatter = 0.0f;
    float mEraserScatter = 0.0f;
    int mPressureMode = PRESSURE_SIZE;
    // PaintBlendMode: 0 normal, 1 replace, 2 multiply, 3 additive.
    int mPaintBlendMode = 0;
    // What the eraser removes: cell colours, outline lines.
    bool mEraseFavels = true;
    bool mEraseOutlines = true;
    // The fill and wand tolerance (0 .. 1), and whether they take only the connected region.
    float mFillTolerance = 0.0f;
    bool mFillContiguous = true;
    bool mSelectContiguous = true;
    // Whether the fills and the selection tools sample every layer; whether the gradient swaps its colours.
    bool mFillAllLayers = false;
    bool mSelectAllLayers = false;
    bool mGradientReversed = false;
    // The gradient's shape (0 linear, 1 shape burst) and end (true the background
    // colour, false transparent).
    int mGradientType = 0;
    bool mGradientToBackground = false;
    int mTabletMode = 0;
    // The colour drop's options: sample the rendered canvas, the texture, the colour,
    // the opacity; go back to the previous tool after each sample, or after the next
    // one only, mixed half and half.
    bool mDropFinalColor = true;
    bool mDropSampleTexture = false;
    bool mDropSampleColor = true;
    bool mDropSampleOpacity = true;
    bool mDropReturnToPrevious = false;
    bool mDropOnce = false;
    bool mDropHalf = false;
    // The running export, whose settings are the last export's (src/io/).
    ExportJob mExport;
    // Commands of keys and actions (src/document/FavelApp_commands.cpp). clear erases
    // the cells (clearCells) and outlines, of the selection only with selectedOnly.
    void clear(bool clearCells, bool unused, bool selectedOnly);
    void selectNone(bool quiet);
    // index counts the display modes that are not deprecated.
    void setCurrentDrawer(int index);
    void setCurrentDrawer(const std::string& name);
    void setGlow(float amount);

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

    bool capslock() const { return mInput.capsLock(); }
    // The screen samplers tell it when they show and hide (src/color).
    ScreenPickerState& screenPickers() { return mScreenPickers; }
    bool screenPickerShown() const override { return mScreenPickers.shown(); }
    void setCapslock(bool on) { mInput.setCapsLock(on); }
    bool tabletContact() const { return mInput.tabletContact(); }
    void setTabletContact(bool on) { mInput.setTabletContact(on); }

    // The document's tables and their limits (GridLimits).
    static constexpr int kMaxCels = GridLimits::kMaxCels;
    static constexpr int kMaxLayers = GridLimits::kMaxLayers;
    static constexpr int kMaxFrames = GridLimits::kMaxFrames;

    // The cel and frame tables (the document's, src/document/Document.h).
    int getCelCount() const { return mDocument.getCelCount(); }
    Cel* getCelAtIndex(int index) const { return mDocument.getCelAtIndex(index); }
    Cel* getCelByUID(unsigned int uid, int hint) const { return mDocument.getCelByUID(uid, hint); }
    unsigned int newCelUID() const { return mDocument.newCelUID(); }
    int adoptCel(Cel* cel) { return mDocument.adoptCel(cel); }
    void setCelUID(Cel& cel, uint32_t uid) { mDocument.setCelUID(cel, uid); }
    void clearCels() { mDocument.clearCels(); }
    Cel* getCel(int layer, int frame, bool& isKey) const { return mDocument.getCel(layer, frame, isKey); }
    Cel* getCurrentCel() const { return mDocument.getCurrentCel(); }
    bool celResolvesToCurrentCel(Cel* cel) const { return mDocument.celResolvesToCurrentCel(cel); }
    KeyFrame& getKeyFrame(int frame) { return mDocument.getKeyFrame(frame); }
    int getNumAnimationFrames() const { return mDocument.getNumAnimationFrames(); }
    void setNumAnimationFrames(int count) { mDocument.setNumAnimationFrames(count); }
    int getCurrentLayer() const { return mDocument.getCurrentLayer(); }
    int getCurrentFrame() const { return mDocument.getCurrentFrame(); }

    // The load pass over the cel table (FavelApp_celrepair.cpp): ids made unique
    // and instance chains cut, before the layers are rebuilt from the cels.
    void repairCelLinks();
    // Once the tables are final: every instance that shows no cel becomes an empty
    // cel of its own. True when one had to.
    bool repairBrokenInstances();

    // The layer table (the document's): -1 is the root, -2 no layer.
    Layer* getLayer(int n) const { return mDocument.getLayer(n); }
    int getLayerCount() const { return mDocument.getLayerCount(); }
    int adoptLayer(Layer* layer) { return mDocument.adoptLayer(layer); }
    void clearLayers() { mDocument.clearLayers(); }
    // The layer numbers in drawing order, the root (-1) last (FavelApp_layertree.cpp).
    std::vector<int> getLayerOrder(bool all) const;
    // A layer and its subtree at a frame as indented text, for draw reports
    // (FavelApp_layerdump.cpp).
    std::string getLayerAsText(Layer* layer, int frame);

    // Structural and property edits of the layer tree (FavelApp_layeredits.cpp).
    Layer* justAddLayer(Layer::LayerType type, bool quiet);
    void removeLayer(int layer);
    Layer* duplicateLayer(int source, int parent, int position);
    void moveLayerTimeline(int layer, int parent, int position);
    Layer* addMaskForLayer(int layer);
    void setLayerNumber(int layer, int target);
    // True when a new undo record was opened; uncommitted runs share one record.
    bool setStaticLayerProperties(int layer, const Layer::StaticProps& props, bool commit);
    bool setDynamicLayerProperty(int row, int layer, int frame, const Layer::DynamicProps& props, bool commit);
    void setLayerAuditionMode(bool on);
    void addPFXToCurrentLayer(const std::string& name);
    // Deletes the layers and effect rows selected in the layers panel as one step.
    void removeStuff(std::vector<LayerRow*> rows);
    // Merges, each one undo step (FavelApp_mergecels.cpp, FavelApp_mergelayers.cpp):
    // the source cel over the target at both layers' opacities, the source removed;
    // a layer into the one below it (a group or the root: mergeGroup); a group's
    // children into one layer in its place; the whole document. A merge that can't
    // be done says so and changes nothing.
    void mergeCels(int source, int target);
    void mergeLayerDown(int layer);
    void flattenImage();
    void mergeGroup(int group);
    // The current layer (a mask's parent) is a group, the root, or a plain layer with one below it.
    bool canMergeCurrentLayer();
    bool layerAuditionMode() const { return mLayerAuditionMode; }
    // While set, cel removals write no script event.
    bool mSuppressCelScriptEvents = false;
    // Debug-menu setting "Fast Compositing": plain layers may skip their own render step.
    bool mFastCompositing = true;

    // Frame edits (FavelApp_frameedits.cpp), each one undo step. The frames' cel
    // tables, the layers' property slices and cel loops move together; an edit that
    // would go beyond kMaxFrames frames or kMaxCels cels changes nothing.
    void addFrame(int count);
    // Asks how many frames to add after the current one.
    void addMultipleFrames();
    void removeFrame(int frame);
    void moveFrame(int from, int to, bool quiet);
    // Repeats every frame with copies of its cels (a debug command).
    void duplicateTimeline();
    // Cel edits of the timeline (FavelApp_celtimeline.cpp), each one undo step; bad
    // indices, layers and frames are refused and change nothing.
    Cel* addCel(int layer, int frame, Cel::CelType type);
    Cel* duplicateCel(int index, int layer, int frame);
    // A master's content moves to one of its instances instead of going.
    void removeCel(int index);
    // To another layer and key frame (the table position stays).
    void moveCel(int index, int layer, int frame);
    Cel* createInstanceCel(int index, int layer, int frame);
    // Puts a master in the place of one of its instances; at its old place goes a copy
    // (copyBack), an instance (instanceBack) or nothing, which is returned.
    Cel* moveCelToInstance(int index, bool copyBack, bool instanceBack);
    // An instance becomes a copy of its target (an empty cel when it has none).
    Cel* deInstanceCel(int index);
    bool canDropCelAt(int layer, int frame, bool imageCel);
    // The layer's key cel there, else a new one: blank, or a copy of what shows there.
    Cel* createCelAt(int layer, int frame, bool blank);
    // Inserting a cel, or an empty hold, after the current frame; later cels of the
    // current layer move right (adding a frame at the end when needed).
    bool canAddCelToRight();
    Cel* addCelToRight(bool blank);
    void shiftCelsToRight();
    // Removes a cel with the frames it is held for: its layer's later cels move left.
    void removeCelAndShift(int index);
    // Removes one hold frame from a layer: its later cels move left.
    void removeEmptyCel(int layer, int frame);
    // Layers with their first cel (FavelApp_newfile.cpp, FavelApp_imagelayers.cpp).
    Layer* addLayer(int type);
    // A pixel layer just above the current layer, one undo step "Add Layer"; null at
    // the layer limit or when its image cel cannot be made.
    Layer* addPixelLayer(bool filter);
    // An image file as a pixel layer: an animated GIF as the frames of one layer, a
    // layered PSD as one layer each; the cel that shows it, or null with an alert
    // when the file cannot be read (FavelApp_imagelayers.cpp).
    Cel* addImageAsLayer(std::string path, QMath::IVec2 position);
    // The selected cells lifted onto a new layer, floating there; a plain or pixel
    // layer of its own with nothing selected; null for selected pixels.
    Layer* addLayerFromSelection();
    // Images as pixel layers, one undo step each (src/io/FavelApp_importimages.cpp):
    // a list as the frames of one layer or as one layer each (inside a new group when
    // it is named), the files that load of a list of paths; one image as a new layer
    // centred on a point of the canvas window ((9999, 9999) for none), trimmed to its
    // visible pixels and floating when asked, its cel returned, or null.
    void addImages(std::vector<ImageData> images, bool asAnimation, std::string groupName);
    void addImages(std::vector<std::string> paths, bool asAnimation);
    Cel* addImageAsLayer(ImageData image, bool floating, QMath::IVec2 position);
    // The image file dragged over the canvas, placed as a drop at the window point
    // would place it, in the current GL context's preview; an empty path clears it.
    void setDropPreviewImage(std::string path, QMath::IVec2 position);
    // Draws the current context's drop preview in canvas units (at the origin while
    // Shift is held); nothing without one.
    void drawDropPreview();
    // The canvas rectangle of the document, in cells.
    void setImageCrop(int x0, int y0, int x1, int y1);
    // An image file into a cel at a pixel offset, making it an image cel, one undo
    // step "Load Cel Image"; false, the document unchanged, when the cel is missing
    // or the file unreadable (src/io/FavelApp_imagetocel.cpp).
    bool loadImageToCel(Cel*& cel, std::string path, QMath::IVec2 offset);
    // The same with an image (its top row first) instead of a file.
    bool loadImageToCel(Cel*& cel, ImageData image, QMath::IVec2 offset);
    // An image file as the image cel of a new pixel layer, with toBottom the lowest
    // under the root, one undo step "Load Image Cel"; an unreadable file is said in
    // an alert and adds nothing (src/document/FavelApp_loadcanvasimage.cpp).
    Cel* loadCanvasImage(std::string path, bool toBottom);
    // Bakes into a plain layer's cels its mask (then removed; a mask's number stands for
    // its parent) or, with clip, its clipping (then cleared), through a render of the
    // source; instances elsewhere keep the unbaked content (src/document/FavelApp_bakemask.cpp).
    void bakeLayerMask(int layer, bool clip);
    // Whether the current layer (the root when none) has a mask or clipping to bake.
    bool canBakeMask();
    bool canBakeClip();
    // A layer's transform into its cells and images, or a group's (-1 the root) into its children's
    // transforms, and then reset (src/document/FavelApp_baketransform.cpp).
    void bakeLayerTransform(int layer);

    DocData& getDocData() { return mDocument.docData(); }
    // The settings of an empty document, freeing the buffers the old ones own.
    void resetDocumentSettings();
    FavelDrawer* getCurrentDrawer();

    // The current mode's brush footprint around a pointer-space point, in one shared
    // list that stays valid until the next call (src/document/FavelApp_viewqueries.cpp).
    FavelList* getFavelgon(QMath::Vec3 p, int radius);
    bool shouldDoTileableImageThings() const { return mDocument.shouldDoTileableImageThings(); }
    // The cell selection (the document's), in selection order; its commands are
    // src/document/FavelApp_selectcommands.cpp.
    const std::vector<ZizIndex>& getSelectedFavels() const { return mDocument.getSelectedFavels(); }
    bool favelIsSelected(int x, int y) const { return mDocument.favelIsSelected(x, y); }
    void setSelectionArea(const std::vector<ZizIndex>& cells, bool asIs) { mDocument.setSelectionArea(cells, asIs); }
    // The pixel tools and the current display mode's outline follow the selection;
    // atListedCells where every entry with an index lies at that index's cell.
    void selectionChanged(bool atListedCells = false);
    bool hasFavelSelection() const { return mDocument.hasFavelSelection(); }
    int64_t selectionPositionOf(int index) const { return mDocument.selectionPositionOf(index); }
    void selectFavel(Favel* cell, bool force) { mDocument.selectFavel(cell, force); }
    void selectFavel(const ZizIndex& entry) { mDocument.selectFavel(entry); }
    void deselectFavel(int x, int y) { mDocument.deselectFavel(x, y); }
    // Only a cell the current cel can paint.
    void deselectFavel(Favel* cell);
    // Every canvas cell (or every painted one), column by column; quiet: no undo
    // record and no script event.
    void selectAllFavels(bool quiet, bool paintedOnly);
    // The Select All command; a repeat within 0.5 s while cells are selected takes
    // the painted cells only.
    void selectAll(bool quiet, bool paintedOnly);
    void invertSelection();
    std::vector<ZizIndex> getFavelsInRect(QMath::Vec3 a, QMath::Vec3 b);
    // Each edge moves 0.1 inward first, so cells centred on the line stay out.
    std::vector<ZizIndex> getFavelsInLasso(std::vector<QMath::Vec3> points);
    // The slot that applies: cell or pixel, brush or eraser (src/document/FavelApp_brushsize.cpp);
    // the size at the pen pressure t of the way from the previous pen sample (0) to the
    // current one (1) (src/tools/FavelApp_brushsettings.cpp).
    int getBrushSize();
    // Both cell slots, brush and eraser, without a preview refresh (a script's size).
    void setCellBrushSizes(int size) { mBrushSize = mEraserSize = size; }
    int cellBrushSize() const { return mBrushSize; }
    int cellEraserSize() const { return mEraserSize; }
    // quiet: no preview refresh.
    void setBrushSize(int size, bool quiet = false);
    int getMaxBrushSize();
    int getModifiedBrushSize(float t);
    // The main view (src/render/FavelApp_viewport.cpp): its render record,
    // and the canvas part a render shows as left, top, width, height.
    RenderData getCurrentRenderData();
    QMath::Vec4 getClippedViewportArea(RenderData rd);
    // The margin a render's targets carry (x) and its effective padding (y), in
    // pixels: room for the glow and every layer's effects (src/render/FavelApp_finaloutput.cpp).
    QMath::IVec2 getRenderPadding(const RenderData& rd);
    bool hasGLContext() const { return mGLContext >= 0; }
    int currentGLContext() const { return mGLContext; }
    // Per cell, or per line for the grid tools, non-zero where the current stroke has
    // painted; shaped for the grid and the current display mode's line slots.
    StrokeMask& getStrokeMask();
    // The canvas size and its rectangle (left, top, width, height; top the greatest y),
    // the latter from the current display mode's corner (src/render/FavelApp_finaloutput.cpp).
    QMath::Vec3 getCanvasSize();
    QMath::Vec4 getCanvasArea();
    // The floating cells.
    MoveBuffer* getMoveBuffer() { return &mMoveBuffer; }
    bool doingStroke() const override;
    // The document's colour list and count must be recomputed.
    void markDocumentColorsStale();

    // The current position (src/document/FavelApp_currentcel.cpp): only these change it.
    void setCel(int layer, int frame);
    void setLayer(int layer) { setCel(layer, mDocument.mCurrentFrame); }
    void setFrame(int frame) { setCel(mDocument.mCurrentLayer, frame); }
    // The cel table's edits without a user-facing group (FavelApp_celedits.cpp); null
    // or nothing for a bad layer, frame or index, at the cel limit, and where a key
    // cel already is.
    Cel* justAddCel(int layer, int frame, Cel::CelType type);
    Cel* justDuplicateCel(int index, int layer, int frame);
    // The cel waits on the deleted list; freeDeletedCels frees it at the next tick.
    void justRemoveCel(int index);
    void freeDeletedCels() { mDocument.freeDeletedCels(); }
    const std::vector<Cel*>& getDeletedCels() const { return mDocument.getDeletedCels(); }
    void fixCelNumbers();
    void reSortCels();
    void moveCel(int from, int to, bool unused);
    // final false keeps one record open over a run of changes (a drag).
    void setBasicCelProperties(int index, const Cel::Properties& props, bool final);
    void syncAnimationDataToFrames() { mDocument.syncAnimationDataToFrames(); }
    // Cel queries (the document's); layer -1 is the current layer.
    Cel* getCurrentCelInLayer(int layer) const { return mDocument.getCurrentCelInLayer(layer); }
    Cel* getFirstCelInLayer(int layer) const { return mDocument.getFirstCelInLayer(layer); }
    Cel* getCelForFavel(Favel* favel) const { return mDocument.getCelForFavel(favel); }
    std::vector<Cel*> getInstancesOfCel(int index) const { return mDocument.getInstancesOfCel(index); }
    bool currentLayerLocked() const { return mDocument.currentLayerLocked(); }
    bool currentLayerHidden() const { return mDocument.currentLayerHidden(); }
    int layerSpotToLayerID(QMath::IVec2 spot) const { return mDocument.layerSpotToLayerID(spot); }
    Layer::DynamicProps getLayerDynamicPropertiesAtFrame(int layer, int frame) const
    {
        return mDocument.getLayerDynamicPropertiesAtFrame(layer, frame);
    }
    Layer::DynamicProps getLayerDynamicPropertiesAtFramef(int layer, float frame) const
    {
        return mDocument.getLayerDynamicPropertiesAtFramef(layer, frame);
    }
    Layer::DynamicProps getCurrentLayerDynamicProperties() const { return mDocument.getCurrentLayerDynamicProperties(); }

    // The rebuilds of the frame tables and the layers' tables (the document's).
    void rebuildFrames() { mDocument.rebuildFrames(); }
    void rebuildLayerFrames(int layer) { mDocument.rebuildLayerFrames(layer); }
    void rebuildLayerFromCels(int layer, bool fromCels) { mDocument.rebuildLayerFromCels(layer, fromCels); }
    void rebuildAllLayersFromCels() { mDocument.rebuildAllLayersFromCels(); }
    void rebuildFramesAndLayers() { mDocument.rebuildFramesAndLayers(); }
    // Each cell record's x, y and index from its place in the grid (FavelApp_docedits.cpp).
    void resetFavelIndices();
    // False in Pixel Mode and while a pixel layer's image follows the document's size.
    bool canChangeFavelResolution();
    // Fits the cell rectangle to the wanted picture size when the canvas is sized in pixels.
    void adjustCanvasSize();
    // Replaces the settings (not the run-time buffers) and records the change unless
    // an undo record is being applied.
    void setDocData(const DocData& settings);
    // Moves a settings record read in the older layout to the present one.
    void shiftDocData();
    // Conversions a document read from a file may need (FavelApp_imagelayers.cpp):
    // the canvas background image into an image layer, and Squares documents to pixels.
    void convertCanvasBackgroundToImageLayer();
    void offerToConvertSquares();
    // Turns the open document into the start of a new one made from it.
    void stripToTemplate(bool removeLayers);
    void replaceFrames(const KeyFrame* records, int count) { mDocument.replaceFrames(records, count); }
    static inline int& gDontRebuildFrames = Document::gDontRebuildFrames;

    // The undo history (src/files/UndoHistory.cpp; opening and closing records in
    // src/files/FavelApp_undo.cpp): records 0 .. getUndoIndex() - 1 are applied, the
    // rest can be redone. An action is an UndoField::UndoAction.
    static constexpr int kMaxUndoStates = UndoHistory::kMaxStates;
    UndoField* addUndoState(int action, std::string name);
    void finishUndoState();
    // The snapshot the next record's cells, outlines and settings are compared with.
    void copyToPrevoiusState();
    // The floating cells as the snapshot holds them.
    const MoveBuffer& getPreviousMoveBuffer() const { return mUndo.previousMoveBuffer(); }
    uint64_t getPreviousMoveBufferSerial() const { return mUndo.previousMoveBufferSerial(); }
    UndoField* getCurrentUndoField() const { return mUndo.current(); }
    // The record pushed last; null when there is none.
    UndoField* newestUndoState() const { return mUndo.newest(); }
    UndoField* getUndoState(int i) const { return mUndo.state(i); }
    int getUndoCount() const { return mUndo.count(); }
    int getUndoIndex() const { return mUndo.index(); }
    void popUndoState() { mUndo.pop(); }
    void linkNextUndo();
    void blowAwayRedo() { mUndo.dropRedo(); }
    void clearUndo() { mUndo.clear(); }
    size_t getUndoMemory() const { return mUndo.memory(); }
    // Undo and redo of one step, a record or a linked group (src/files/FavelApp_undoredo.cpp);
    // singleStep takes one record whatever its links. A step that does not fit the
    // document is refused as a whole, the user told and the position kept.
    void undo(bool singleStep);
    void redo(bool singleStep);
    // The menu names of the next undo and redo; "" when there is none.
    std::string getUndoName() const { return mUndo.undoName(); }
    std::string getRedoName() const { return mUndo.redoName(); }
    UndoField* getCurrentRedoField() const { return mUndo.currentRedo(); }
    // Sets the current layer and frame with no record or refresh, and takes a new snapshot.
    void setLayerAndFrameDirectly(int layer, int frame);
    // While set, no edit records or links anything (undo and redo run under it).
    bool undoSuspended() const { return mUndo.suspended(); }
    void setUndoSuspended(bool on) { mUndo.setSuspended(on); }
    void setNeedsSave();
    // The document counts as saved; the autosave still owed stays owed.
    void clearNeedsSave() { mNeedsSave = false; }
    bool needsSave() const { return mNeedsSave; }
    bool autosavePending() const { return mAutosavePending; }
    // Records for state the cell comparison does not see (src/files/FavelApp_undorecorders.cpp):
    // rebaseline only takes the snapshot; live notices a change still in progress.
    void createRenderModeUndoState(bool rebaseline, bool live);
    void createDocDataUndoState(bool rebaseline, bool live);
    void createTextureUndoState();
    void createInsertSliceUndo(int frame);
    void createRemoveSliceUndo(int frame);
    // One record of every layer's slices at the frame around the edit.
    void editPropertySlice(int frame, const std::function<void()>& edit);
    // The consistency of cels, layers and frames (src/files/FavelApp_verify.cpp);
    // each fault is logged, nothing is repaired. Unless sCheckWholeDocument is set
    // (debug builds and the tests), it checks only the layers rebuilt since the last
    // check when no rebuild of every layer came between.
    bool verifyCels();
    static bool sCheckWholeDocument;

    // What changed, for the caches, previews and the grid upload (FavelApp_celupdates.cpp).
    void postCelUpdate();
    // cellsChanged false: the selection or the floating cells moved over the cel, whose
    // cells and so bounds stayed as they were.
    void currentCelWasModified(bool cellsChanged = true);
    void postUpdatesForFramesWithCel(int index);
    void postUpdatesForLayer(int layer);
    void updateAllFrames(const std::string& note) { mDocument.updateAllFrames(note); }
    ImageData getPreviewForFramef(float frame) const;
    // The combined cel (the document's).
    void updateCombinedCel(int frame, bool wholeGrid) { mDocument.updateCombinedCel(frame, wholeGrid); }
    void updateCombinedCelForFavels(int frame, int x0, int x1, int y0, int y1, bool onlyMark, bool withGlow)
    {
        mDocument.updateCombinedCelForFavels(frame, x0, x1, y0, y1, onlyMark, withGlow);
    }
    void updateCombinedCelForFavel(int frame, int x, int y, bool onlyMark, bool withGlow)
    {
        mDocument.updateCombinedCelForFavel(frame, x, y, onlyMark, withGlow);
    }
    Cel* getCombinedCel() { return mDocument.getCombinedCel(); }
    // Rendered previews of the exported frame sequence; an invalid entry must be redrawn.
    std::vector<ImageData> mTweenPreviews;
    // Cel previews wait this many seconds (the periodic update counts it down).
    float mPreviewRefreshDelay = 0.0f;
    // Scene execution, forwarded to the render pipeline (src/render/RenderPipeline.h,
    // src/render/FavelApp_scenecache.cpp).
    RenderPipeline& getRenderPipeline() { return *mRenderPipeline; }
    void drawScene(RenderData render);
    bool doRenderStep(RenderData render, const RenderStep& step);
    TykFBO* getFBO(int id);
    void copyFBO(TykFBO* source, TykFBO* target, int sourceAttachment, int targetAttachment);
    void clearFBO(TykFBO* buffer, bool toBackground);
    // The next scene draws every layer again instead of taking its cached stacks.
    void clearCache();

private:
    // Paints the cells of one step of a stroke (src/tools/FavelApp_painting.cpp).
    class StepPainter;
    // getIndicesBetweenpoint; true where records also hold the listed cells' records,
    // in their order, for painting them before anything else touches the grid.
    bool listCellsBetween(QMath::Vec3 a, QMath::Vec3 b, std::vector<ZizIndex>& cells, std::vector<Favel*>* records);
    // modifyFavels, given the listed cells' records where the listing found them.
    void modifyFavels(const std::vector<ZizIndex>& cells, bool openStroke, Favel* const* records);
    // The selection's outline and the combined cel follow new floating records.
    void floatingChanged(bool atListedCells);
    // The canvas context's GL objects; made with the application, before the
    // pipeline that is built from them.
    std::unique_ptr<GLResources> mGLResources;
    // Made by the first of the cache flags below (they are its own), so declared before them.
    std::unique_ptr<RenderPipeline> mRenderPipeline;
    RenderPipeline& madePipeline();
    bool& cacheFlag(bool upper);
    int& celsDrawnCounter();

public:
    bool& mLowerCacheValid = cacheFlag(false);
    bool& mUpperCacheValid = cacheFlag(true);
    // The render passes, forwarded to the pipeline's objects (src/render/CelDrawing.h,
    // Compositing.h, GlowPass.h; src/render/FavelApp_scenecache.cpp).
    // Cel drawing: the layer's cel at the render's frame into target, replacing it
    // or, onTop, blended over it at the layer's opacity; true when a display mode
    // drew anything.
    bool drawCel(RenderData render, TykFBO* target, bool onTop);
    // Draws the bound texture, rendered for source (one of its oversampling tiles),
    // where that region lies in the destination view.
    void superimposeViews(const RenderData& destination, const RenderData& source, float colourScale, float alpha);
    // Attachment of fbo into tile (tileX, tileY) of a tiles-by-tiles grid over a
    // width-by-height viewport; only the Combined framebuffer is mirrored.
    void drawFBOToViewport(TykFBO* fbo, int width, int height, int tiles, int tileX, int tileY, int inset,
                           int attachment, QMath::Vec4 colour, QMath::IVec2 origin);
    void updateFavelTexture(const RenderData& render);
    // Cels drawn by the display modes, onion frames and tiles each counted.
    int& gCelsDrawn = celsDrawnCounter();
    // Compositing, clipping and post effects.
    // The layer's buffer over the one below through its blend mode.
    void compositeBuffers(RenderData render, TykFBO* layerBuffer, TykFBO* lowerBuffer, TykFBO* destination);
    // One full-buffer pass of a blend or post-effect shader; region is x, top edge,
    // width, height in buffer pixels, all 0 for the whole buffer.
    void processLayer(RenderData render, Layer* layer, const ShaderProperties& properties, TykShader* shader,
                      TykFBO* destination, TykFBO* input, int lowerTexture, int pass, int attachment,
                      QMath::Vec4 region, float strength);
    // The layer's post effects, ping-ponging with swap; the result ends in target.
    void postProcessBuffer(RenderData render, TykFBO* target, TykFBO* swap);
    void clipFBO(TykFBO* input, TykFBO* clip, TykFBO* lower, TykFBO* destination, int attachment, int clipMode,
                 float maskOpacity);
    // Glow (src/render/FavelApp_glow.cpp): a layer's glow source onto attachment
    // drawBuffer of destination, the glow image of a render into the Glow
    // framebuffer, the sampling step and its adaptation, and a user's glow image.
    void compositeGlow(RenderData render, TykFBO* input, TykFBO* destination, int inputAttachment, int drawBuffer);
    void drawGlow(RenderData render);
    int getGlowSampling(const RenderData& render) const;
    // The smoothed render and glow times (seconds) that the sampling level follows.
    const GlowSampling& glowTimes() const;
    void updateGlowSampling();
    void loadGlowPattern(const std::string& path);
    // The cell outlines' miters are recomputed before the next draw.
    bool mOutlinesNeedRecalc = false;
    // The current layer's transform at the current frame and its inverse, for the tools.
    void updateLayerTransform();
    QMath::Matrix mCurrentLayerTransformInverse;

    // The event log and script state.
    ScriptingData mScripting;
    // The speed-paint recorder and the replay of recordings (src/scripting/SpeedPaintLogger.h).
    SpeedPaintLogger mSpeedPaintLogger{*this};
    // Speed-paint events are not recorded: the recording queue stays empty.
    bool recordingSpeedpaint() const { return false; }
    // The script runner on it (src/scripting/ScriptRunner.h).
    ScriptResult runScriptFile(const std::string& path, float delay, const std::vector<std::string>& arguments = {});
    ScriptResult runScript(const std::string& text, float delay, const std::vector<std::string>& arguments = {});
    void updateScripting(float dt);
    ScriptResult doAction(const ScriptLine& line);
    ScriptResult runForLoop(const ScriptLine& line);
    std::string fileNameForScripting(const std::string& path);
    // The document palette and its edits (src/color/FavelApp_palette.cpp), each one undo step.
    Palette& getPalette() { return mPalette; }
    // One undoable edit of the palette under the name; the panels refresh after it.
    void editPalette(const std::string& name, const std::function<void(Palette&)>& edit);
    void clearPalette();
    void removePaletteEntry(QMath::IVec2 cell);
    void changePaletteColor(QMath::IVec2 cell, QMath::Vec4 color);
    // An undoable import of any palette file; a refused file is reported and changes nothing.
    void importPalette(const std::string& path);
    // Colour adjustment of cells (src/color/FavelApp_coloradjust.cpp). The cells an
    // adjustment edits: the selection's (the floating cells while there are any), else
    // the store's or the current cel's; one shared list, refilled by every call.
    FavelList* getAllEditableFavels(FavelStore* store);
    // Brightness, contrast, hue and saturation of the stores' cells, as one undo link.
    void adjustColor(const std::vector<FavelStore*>& stores, float brightnessPercent, float contrastPercent,
                     float hueShift, float saturationPercent);
    std::unique_ptr<FavelList> mEditableFavels;
    // Baking post effects into cels (src/render/FavelApp_bakeshader.cpp): every
    // enabled effect of source into every cel of target as one undo group, the post
    // effects of target removed after; source's effects at the frame into one cel;
    // one effect into a cel's or another store's cells and outline colours, makeUndo
    // recording it as one step named after the effect.
    void bakeShaders(Layer* target, Layer* source, bool removeAfter);
    void bakeShaders(Cel* cel, Layer* source, int frame);
    void bakeShader(FavelStore* store, ShaderProperties properties, bool makeUndo, bool redraw);
    // Runs one post effect or blend shader over the image on the GPU through worker
    // framebuffers 0 to 2 and replaces it with the result (src/render/FavelApp_processimage.cpp);
    // imageToCanvas places the image's pixels on the canvas, auxiliary (when valid)
    // is the shader's second input. False, the image unchanged, when the shader is
    // missing or the image does not fit a framebuffer.
    bool processImage(ImageData& image, const ShaderProperties& properties, QMath::Matrix imageToCanvas,
                      const ImageData& auxiliary);
    // Rasterising (src/render/FavelApp_rasterize.cpp): a cell cel rendered into an image
    // cel at the document's pixel resolution, alone and without its layer's transform,
    // one undo group "Rasterize Cel"; a plain layer or mask into a pixel layer of such
    // cels, instances of other layers' cels made copies first, one undo group
    // "Rasterize Layer". Without a pixel resolution both say so and change nothing.
    void rasterizeCel(int index, bool withEffects);
    void rasterizeLayer(int layer);
    // Un-rasterising (same file): an image cel drawn back into cells through its image
    // transform, one sample per cell (Scaled) or averaged per cell when smooth
    // (Sampled), one undo group "Unrasterize Cel"; a pixel layer's cels all so, one
    // undo group "Unrasterize Layer". What cannot be converted changes nothing.
    void unrasterizeCel(int index, bool smooth);
    void unrasterizeLayer(int layer, bool smooth);

    // How an image's pixels become cells (src/io/FavelApp_imageimport.cpp): one pixel
    // to one cell on a canvas of the image's size, one bilinear sample at each cell's
    // centre, or the mean of jittered samples falling into each cell.
    enum ImportMode { OneToOne = 0, Scaled = 1, Sampled = 2 };
    // The image over the current cel's cells, every other cell cleared and the glow
    // turned off; the canvas is sized from the image and the scale (canvas units per
    // image pixel). No undo state: callers record one.
    void importImage(ImageData image, ImportMode mode, float scale);
    // The same for an image placed on the present canvas by transform (image pixels
    // to canvas units); the canvas keeps its size.
    void derasterizeImage(ImageData image, ImportMode mode, QMath::Matrix transform);
    // The picture file's pixels one to one into the current cel's cell colours (cropped
    // to the grid, which the user is told), the canvas sized to them: one undo step.
    // False, after an alert, when the file can't be read.
    bool importImageOneToOne(std::string path);
    // The colours the document uses (src/color/FavelApp_documentcolors.cpp).
    std::vector<unsigned int> getColorsInCurrentLayer();
    std::vector<unsigned int> getColorsInDocument();
    int getDocumentColorCount();
    // The last document colour count ran out of its time budget.
    bool documentColorCountUnavailable() const { return mDocumentColors.timedOut(); }

    // The texture store (src/textures/FavelApp_textures.cpp): made by init (or by its
    // first use before that), emptied to its slot 0 by newFile.
    Texturer& getTexturer();
    // Removing texture slot removed: every cell grid's ids renumbered, one undo state
    // per cel, the current layer and frame kept.
    void renumberTextureIds(int removed);
    // What other subsystems own (stand-ins until they exist): the selection check.
    // dropMoveBuffer puts the floating cells down (src/tools/FavelApp_movebuffer.cpp).
    ToolBase* getActiveTool();
    void finishStroke() override;
    // The painting colour (the grey on a mask layer), opaque, into the recent colours
    // and, with the palette's auto-fill, into the palette (src/document/FavelApp_update.cpp).
    void addStrokeColorToPalette();
    void dropMoveBuffer();
    bool verifySelectionConsistency();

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
    int getCurrentToolSlot() const { return mClickMode; }
    int getCurrentDrawerIndex() const { return mCurrentDrawerIndex; }

    // The render pipeline's share of the application (src/render/FavelApp_gl.cpp,
    // src/render/FavelApp_shaders.cpp).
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
    bool mShaderTestMode = false;
    // Set by the debug menu for the render, export and brush code to read.
    bool mShowDebugText = false;
    bool mSubpixelStrokes = false;
    bool mLineSplots = false;
    bool mTileExportImages = false;
    // Set during the self-tests: exports use a fixed tile size.
    bool mUnitTesting = false;
    // From the current layer's coordinates to canvas coordinates.
    QMath::Matrix mCurrentLayerTransform;
    bool mGridLitUp = false;
    float mLightupAmount = 0.0f;
    float mLightupRate = 1.0f;
    float mLightupCountdown = 0.0f;
    static constexpr float kLightupDuration = 0.5f;
    ShaderCatalogue mShaders;

private:
    // The export engine's steps (src/io/FavelApp_exportstart.cpp, FavelApp_exportpiece.cpp).
    void queueLayerJobs(const RenderData& base, Layer& layer);
    void queueLayeredJobs(RenderData base);
    void queueAnimationJobs(const RenderData& base);
    bool allocateSpriteSheet();
    int exportTileSize(const RenderData& base);
    // The text exports' start (the job records the type, the flattened cel is
    // rebuilt and returned) and their write, which records the path once it is written
    // (src/io/FavelApp_dataexport.cpp).
    Cel& startDataExport(int type);
    bool finishDataExport(const std::string& path, const std::string& text);
    bool failExport(const char* logLine, const std::string& alert);
    bool backgroundWriteRunning();
    bool exportScalesOutput() const;
    ImageData finishedExportImage(ImageData image) const;
    bool storeExportImage();
    bool writeStoredImages();
    bool writeFrameFolder();
    uint32_t spriteSheetBackground() const;

    // The document's tables as undo and redo change them (src/files/FavelApp_undoredo.cpp).
    class DocumentTables;
    FavelApp();
    StrokeMask mStrokeMask;
    // Reading a document (src/files/FavelApp_docrecovery.cpp): a parsed file replaces
    // the open document, then the load pass repairs what the file got wrong; once
    // the result holds together the user hears of the repairs and it takes its name.
    void installDocument(DocumentFile::DocumentLoad& load, const std::string& path);
    void presentDocument(const DocumentFile::DocumentLoad& load, const std::string& path);
    // The open document while a file replaces it, put back when the file's document
    // does not hold together (src/files/FavelApp_docreader.cpp). Its cels are not
    // copied: the install leaves them on the deleted list, whence a failed open
    // takes them back.
    struct KeptDocument;
    std::unique_ptr<KeptDocument> keepOpenDocument();
    bool restoreDocument(KeptDocument& kept);
    bool putBackAfterFailedInstall(KeptDocument& kept);
    bool reclaimKeptCels(KeptDocument& kept, DocumentFile::DocumentLoad& load);
    // The open document lent to the document writer.
    DocumentFile::DocumentSave gatherDocument();
    void installBlocks(DocumentFile::DocumentLoad& load);
    void installPaletteBlock(DocumentFile::DocumentLoad& load);
    int installModeStates(DocumentFile::DocumentLoad& load, const std::string& path);
    bool mLoading = false;
    ~FavelApp();
    static void readGridSize();
    // Reports and logs a layer that would go past the layer limit (FavelApp_imagelayers.cpp).
    bool refuseLayerLimit();
    // Raises the document's pixels per cell so that an image of that size fits the
    // canvas, when the resolution may change, with a settings undo state.
    void raiseResolutionFor(int width, int height);
    // A copy of the selected cells and their outlines in the current cel.
    MoveBuffer selectedCellsOfCurrentCel();
    // Timeline edit helpers (FavelApp_frameedits.cpp, FavelApp_celtimeline.cpp).
    bool refuseFrameLimit(int adding);
    void moveFrameRecords(int first, int last, int delta);
    void removeCelsKeyedAt(int frame);
    void adjustLayerLoops(int layer, int frame, int delta);
    void shiftLayerCels(int layer, int after, int delta);
    void recordLayerSlice(int layer, int frame, bool insert);

    int mGLContext = -1;
    FrameDriver mFrameDriver;
    // Start-up, tick and new-document helpers.
    void checkPreviousCrash();
    void allocateFavelArrays();
    void readStartupPreferences();
    void loadCurrentBrushes();
    void saveCurrentBrushes();
    void advanceTimers(float dt);
    void updateTurbo(float dt);
    void runAutosave();
    // Saving's helpers (src/files/FavelApp_save.cpp).
    class FloatingMerge;
    Util::Result writeSaveFile(const std::string& target);
    void copySavedFile(const std::string& target);
    void rotateAutosaveBackup();
    void reportFailedSave(const std::string& target, const std::string& reason);
    void advanceLightup(float dt);
    void followCanvasAspect();
    bool throttledRedrawDue();
    // Frees the glow pattern and canvas images the document settings own.
    void releaseDocumentBuffers();
    void applyNewDocumentSettings();
    TickState mTick;
    ToolSlots mToolSlots;
    InputState mInput;
    std::string mDocPath;
    std::string mDocName;
    std::string mDocDirectory;
    std::string mOpenedFrom;
    // GL set-up and shader discovery helpers.
    void checkGLImplementation();
    void runFirstShaderTest();
    void setBlendEquations();
    void checkFramebufferSupport();
    void makeTextures();
    void makeShardTableTexture();
    void discoverEffectShaders(const std::string& shaderFolder);
    void discoverDrawShaders();
    void discoverGlowShaders();
    void discoverPixelToolShaders(const std::string& folder);
    std::string installShader(std::unique_ptr<TykShader> shader, const std::string& path, const std::string& target,
                              bool blend, bool replacing);
    void makeTexturer();
    std::unique_ptr<AppTextureHost> mTextureHost;
    std::unique_ptr<Texturer> mTexturer;
    bool mGLReady = false;
    bool mShadersDisabled = false;
    bool mUseHDR = false;
    std::unique_ptr<FavelList> mSharedFavelList;
    // The cells between two points, and those a fill, wand or colour search found.
    std::unique_ptr<FavelList> mLineList;
    std::unique_ptr<FavelList> mFillList;
    // Made again when the grid size changed.
    static FavelList* gridSizedList(std::unique_ptr<FavelList>& list);
    // The slot the pen used before its eraser end took over.
    int mTabletPenSlot = -1;
    // The list getFavelsBetween and getFavelgon fill, made again when the grid size changed.
    FavelList* reusableFavelList();
    bool selectionCoversCanvas() const { return mDocument.selectionCoversCanvas(); }
    void addCanvasCells(FavelCells cells, bool paintedOnly) { mDocument.addCanvasCells(cells, paintedOnly); }
    void rollBackSelectAll(size_t before, UndoField* record, const char* what);
    // Moves every selection entry by a grid step, with its floating record when
    // withRecords is set (src/tools/FavelApp_moveselection.cpp); true when every
    // entry with an index then lies at that index's cell.
    bool moveEntries(QMath::IVec2 delta, bool withRecords);
    // Whether the floating records are parallel to the selection; a fault is reported when not.
    bool floatingRecordsMatchSelection() const;
    // Floats the copy buffer as one undo step "Paste" (src/tools/FavelApp_cellclipboard.cpp).
    void pasteCopyBuffer();
    void keepPasteOnCanvas();
    // The clipboard's cells onto an image cel, and another program's picture onto a
    // cell cel (a new pixel layer), both floating.
    void pasteCellsAsPixels();
    void pastePictureAsLayer(const ImageData& picture);
    MoveBuffer mMoveBuffer{&mDocument.mSLUT};
    MoveBuffer mCopyBuffer;
    int mBrushSize = 1;
    int mEraserSize = 1;
    int mTicksWithGL = 0;
    bool mNeedsRedraw = true;
    bool mFirstLaunchOfVersion = false;

    // Declared after the settings, which hold its pan and the zoom shown.
    ViewState mView{mDocument.mDocData};
    Palette mPalette;
    DocumentColors mDocumentColors;
    ScreenPickerState mScreenPickers;
    std::string mRedrawReason;
    bool mBlocked = false;
    int mClickMode = 0;
    int mCurrentDrawerIndex = -1;
    // The display modes, which live as long as the application (FavelApp_drawers.cpp).
    std::vector<FavelDrawer*> mDrawers;

    // Undo (src/files/): helpers of opening and closing records.
    void interruptActiveTool(int reason);
    // Counts the key releases of the experimental-mode sequence (FavelApp_input.cpp).
    void checkHiddenMode(int key, bool pressed);
    Layer* currentLayerOrRoot() const { return mDocument.currentLayerOrRoot(); }
    void openRecord(int action, const std::string& name);
    void takeLayerData(UndoField& record, bool before);
    void takeSlicesAfter(UndoField& record);
    void recordDrawerState(const std::vector<char>& state);
    void recordDocData();
    // A record of every layer's slice at the frame, taken before the edit.
    void recordSlices(int action, const std::string& name, int frame, const std::function<void()>& edit);
    void refuseStep(UndoField& refused, int start, bool undoing);
    // layersKept: no record of the step changed a layer or the current place, so the
    // current layer's transform stays as it was cached. boundsStale: the step's last
    // record did not leave the current cel's bounds found.
    void refreshAfterStep(const UndoField& record, bool undoing, bool celUpdate, bool layersKept = false,
                          bool boundsStale = true);
    // copyToPrevoiusState without taking the current layer's transform again.
    void takeUndoSnapshot();
    bool verifyCelTable() const;
    // The layers' tables against the frame tables, from firstFrame on.
    bool verifyLayerTables(int firstFrame = 0) const;
    bool verifyLayerTable(int layer, int firstFrame = 0) const;
    bool verifyCelPlace(const Cel& cel, int index) const;
    bool verifyRebuiltLayers();
    // Layer-edit helpers (FavelApp_layeredits.cpp).
    void invalidateLayerCaches();
    int layerDescendantDepth(int layer) const;
    int layerAncestorDepth(int layer) const;
    bool layerIsAncestorOf(int ancestor, int layer) const;
    // True, with the user told, when the layer's subtree would lie too deep under parent.
    bool refuseDeepMove(int layer, int parent);
    // True, with the user told, when that many more layers or cels do not fit.
    bool refuseFullTables(int layers, int cels);
    Layer* copyLayerTree(int source, int parent, int position, int frame);
    void logLayerList();
    bool mLayerAuditionMode = false;
    bool verifyCelPlaces() const;

    // The cel table and the current cel (src/document/).
    void recordCelChange(int layer, int frame);
    void switchEditing(Cel* from, Cel* to);
    void switchTools(ToolBase* from, ToolBase* to);
    bool refuseFullCelTable();
    Cel* makeCel(Cel::CelType type, bool filled);
    bool keyCelAt(int layer, int frame) const;
    void copyCelContent(Cel& source, Cel& copy);
    bool celPlaceAllowed(const Cel& cel, int layer, int frame) const;
    void rebuildLayerFromCels(int layer, std::vector<Cel*> cels, bool fromCels)
    {
        mDocument.rebuildLayerFromCels(layer, std::move(cels), fromCels);
    }
    bool rowsFilled() const { return mDocument.rowsFilled(); }
    void markRowsFilled() { mDocument.markRowsFilled(); }
    void invalidateLayerIcon(Layer& layer, int frame);
    // Seconds until the document's preview icon is made.
    float mDocumentIconTimer = 0.0f;

    UndoHistory mUndo;
    bool mNeedsSave = false;
    bool mAutosavePending = false;
};
