#pragma once
// The tool of image cels: one instance per pixel tool slot, configured by the scope
// and action of its cell twin. Nearly all of its state is shared by every instance
// and lives in class statics: the presets, the paint and eraser settings, the stroke
// state. Mapping between canvas space and image pixels (PixelBrush_mapping.cpp) and
// the effective brush and tool questions (PixelBrush_queries.cpp) live beside it.
#include "brush/BasicDrawingTool.h"
#include "brush/Brush.h"
#include "brush/PixelMoveBuffer.h"
#include "brush/SelectionPixel.h"
#include "brush/StrokePoint.h"
#include "document/RenderData.h"
#include "foundation/ImageData.h"
#include "foundation/QMath.h"
#include "foundation/RasterPattern.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class Cel;
class TykFBO;
class TykShader;
class UndoField;
class UndoLinker;

class PixelBrush : public BasicDrawingTool {
public:
    // The geometry of the current image cel for one operation.
    struct PixelSharedInfo {
        // The paintable area, inclusive, in image pixels (x right, y down); past the
        // image when the image is expandable.
        int minX = 0;
        int maxX = 0;
        int minY = 0;
        int maxY = 0;
        int width = 0;
        int height = 0;
        ImageData* image = nullptr; // not owned; null without an image cel
        // The image unit square (y up) to canvas space, and back; identities without an image.
        QMath::Matrix imageTransform;
        QMath::Matrix inverseTransform;
        Cel* cel = nullptr; // not owned; meaningful only with an image
    };

    // The largest side of a paintable area: the selection's pixel coordinates are 16-bit.
    static constexpr int kMaxAreaSide = 32767;

    // The first built-in preset becomes the tool's own brush; the first tool built
    // sets up the shared state.
    PixelBrush(BDT::Scope scope, BDT::Action action);

    ~PixelBrush() override;

    bool isPixelTool() override { return true; }

    // Pointer input (PixelBrush_input.cpp) and the step generators that turn the
    // queued samples into splots (PixelBrush_smoothing.cpp).
    void mouseDown(QMath::Vec3 pos, bool rightButton) override;
    void mouseUp(QMath::Vec3 pos, bool rightButton) override;
    void mouseDrag(QMath::Vec3 from, QMath::Vec3 to) override;
    static void addInputQPoint(const InputPoint& p);
    // One curve segment from the four oldest samples into gCurrentStroke, stamped at
    // once with drawNow (into target, or the stroke buffer); drops the oldest sample.
    static void doNextSmoothedStep(bool first, bool drawNow, const Brush& brush, TykFBO* target = nullptr);
    // One step of the pattern line from the anchor, from the three oldest samples.
    void doConstrainedStep(bool first);
    // Seconds since program start on the profiler clock.
    static float now();
    // A combined stroke bakes once its pause or its time runs out; the snapshot is kept.
    bool update(float dt) override;

    // Strokes, snapshots and undo (PixelBrush_strokes.cpp).
    void startStroke() override;
    void finishStroke() override;
    void copyToPreviousState() override;
    void restorePreviousState() override;
    // Records the change since the snapshot, after the queued strokes.
    static void createUndoState(const std::string& name, bool selectionOnly, bool onlyIfChanged);
    // Opens a record of the difference; the caller closes it.
    static UndoField* createPixelDeltaUndoState(const std::string& name, ImageData& before, ImageData& after);
    // The queued strokes become records, each the difference to the next state.
    static void flushUndoQ();
    static bool hasPendingUndos();
    static void trimImageInAnUndoableFashion();
    // Images alike in placement and pixels; a hash alone could be shared by others.
    static bool sameImage(ImageData& a, ImageData& b);
    // A fresh stroke mask of one weight per paintable-area pixel.
    static void resetStrokeMask();

    // Acquisition (PixelBrush_acquire.cpp): the scope's weighted image pixels into
    // mLassoPixels and, for the stroke buffer, its stamps into gCurrentStroke.
    // Execution (PixelBrush_execute.cpp) stamps them, or on the CPU paints, erases,
    // selects or grades them; a splot stamps the footprint where the pointer rests.
    void acquire() override;
    void execute(bool starting) override;
    void drawSingleSplot();
    // The image pixel position of a tool position (y mirrored).
    static QMath::Vec3 pixelOf(QMath::Vec3 canvas);
    // The fills' and wand's tolerance: the setting for a click, the drag's length otherwise.
    float fillTolerance(QMath::Vec3 start, QMath::Vec3 current, QMath::Vec3 snapped) const;
    // The polygon's centre and half-axes in image pixels, and its far corner; false
    // while a two-axis shape is not complete.
    bool pixelPolygonFrame(QMath::Vec3 start, QMath::Vec3 current, QMath::Vec3& centre, QMath::Vec3& axisA,
                           QMath::Vec3& axisB, QMath::Vec3* far);
    bool samplesAllLayers() const;
    // Lifecycle (PixelBrush_lifecycle.cpp).
    std::string name() override { return "PixelBrush"; }
    bool hideTopLeftToolbar() override { return false; }
    bool isSelectionTool() const { return mAction == BDT::Select; }
    bool interrupt(Interrupt reason) override;
    void switchTo(bool temporary) override;
    void switchAway(bool temporary) override;
    // The brush cursor, the shapes' overlays and the rectangle's size (PixelBrush_overlay.cpp).
    void drawOverlay() override;
    // The cursor image's dab centre for a brush size, and its corner for the pointer
    // (image pixels), on whole pixels unless the brush is sub-pixel.
    static QMath::Vec3 cursorCentre(QMath::Vec3 dabCentre, int size, bool subPixel);
    static QMath::Vec3 cursorCorner(QMath::Vec3 pointer, QMath::Vec3 dabCentre);
    // The preset by its place (the built-in ones, then the user's) or by its name (the
    // last match; a default brush without one), and the place of the tool's brush.
    static void setBrushByIndex(int index);
    static void setBrushByName(const std::string& name, bool user);
    static int getBrushIndex();

    // The raster primitives (PixelBrush_raster.cpp, PixelBrush_rastershapes.cpp): the
    // weighted pixels of a shape in image pixels, or, for the stroke buffer, its stamps
    // appended to gCurrentStroke with the pixels in paintable-area pixels.
    // A segment's footprints, size and weight going from the one end to the other;
    // into out, emptied first, whose storage a drag's events share.
    static void getPixelsBetween(std::vector<SelectionPixel>& out, QMath::Vec3 from, QMath::Vec3 to, int sizeFrom,
                                 int sizeTo, float weightFrom, float weightTo, bool clipToSelection,
                                 bool emitStrokePoints, RasterPattern pattern);
    static std::vector<SelectionPixel> getPixelsBetween(QMath::Vec3 from, QMath::Vec3 to, int sizeFrom, int sizeTo,
                                                        float weightFrom, float weightTo, bool clipToSelection,
                                                        bool emitStrokePoints, RasterPattern pattern);
    // Evenly spaced stamps from one end to the other (stroke buffer only).
    static std::vector<SelectionPixel> getSubpixelsBetween(QMath::Vec3 from, QMath::Vec3 to, float spacing);
    // Every pixel from the first corner's to the second's, not swapped.
    static std::vector<SelectionPixel> getPixelsInRect(QMath::Vec3 cornerMin, QMath::Vec3 cornerMax,
                                                       bool clipToSelection);
    // The shape c + cos t A + sin t B: a polygon of the sides (3 a triangle, 4 the box,
    // 14 the heart; 0 or more than 99 an ellipse), stamped along, or its exact pixels.
    static std::vector<SelectionPixel> getSubpixelPolygon(QMath::Vec3 centre, QMath::Vec3 axisA, QMath::Vec3 axisB,
                                                          int sides, float spacing);
    static std::vector<SelectionPixel> getPixelPerfectPolygon(QMath::Vec3 centre, QMath::Vec3 axisA,
                                                              QMath::Vec3 axisB, int sides, bool filled);
    // The pixels whose centres lie inside the closed polygon, or its one-pixel ring.
    static std::vector<QMath::IVec2> getExactPixelsInPolygon(const std::vector<QMath::Vec3>& vertices, bool filled);
    static std::vector<SelectionPixel> getSubpixelEllipse(QMath::Vec3 centre, QMath::Vec3 axisA, QMath::Vec3 axisB,
                                                          float spacing);
    static std::vector<SelectionPixel> getPixelPerfectEllipse(QMath::Vec3 centre, QMath::Vec3 axisA,
                                                              QMath::Vec3 axisB, bool filled);
    // The ellipse's leftmost, rightmost, top and bottom points, each half a pixel inward.
    static std::vector<QMath::Vec3> ellipseExtremes(QMath::Vec3 centre, QMath::Vec3 axisA, QMath::Vec3 axisB);
    // Larger paintable areas get no segment pixels; larger shape boxes no shape.
    static constexpr int64_t kMaxScratchPixels = 255999999;
    static constexpr int kMaxShapeGrid = 4096;
    // The GPU stroke buffer (PixelBrush_strokebuffer.cpp). Stamps the points into fbo
    // (null: the stroke buffer, sized to the paintable area), emptied first with clear.
    static void drawStrokeToBuffer(std::vector<StrokePoint> points, bool clear, TykFBO* fbo, const Brush& brush);
    // The stroke buffer over the current image through the pixel tool shader: in the
    // caller's image transform, or with bake into the bound area-sized target.
    static void overlayStrokeBuffer(const RenderData& rd, bool bake);
    // The same over a texture with fixed colours, for brush previews.
    static void overlayStrokeBuffer(TykFBO* fbo, Counted<GLTexture> tex, const Brush& brush);
    // Writes the composite into the current cel (fast: into its texture alone) and
    // clears the stroke buffer; a bake that can't run keeps the image and says why.
    static void bakeStrokeBuffer(bool fast);
    // The stroke buffer, made at first use in the current context; null when the GPU
    // has no framebuffers.
    static TykFBO* strokeBuffer();
    // Owned; left at exit, when its context is gone.
    static inline TykFBO* mStrokeFBO = nullptr;
    // Every splot stamped since the last clear, with the direction it was stamped with.
    static inline std::vector<StrokePoint> gStrokeHistory;
    // The selection mask (red: weight per paintable-area pixel) and the effect image.
    static inline unsigned mSelectionTexID = 0;
    static inline unsigned mEffectTexID = 0;
    // Snapping (PixelBrush_snapping.cpp): pixel centres, grid vertices and snap
    // targets, and pixel-art angles from mAnchor, by the mode getSnapMode picks.
    int getSnapMode() override;
    QMath::Vec3 snapMouse(QMath::Vec3 pos) override;
    // The gestures on pixels (PixelBrush_gestures.cpp). A hovering select tool moves
    // what it is over; the lasso selects or paints the pixels inside it; the combine
    // mode resets only without pixel and cell selections; arrow keys move the
    // selected or floating pixels, or a two-axis polygon being drawn.
    void followHover(QMath::Vec3 to);
    void executeLassoTool() override;
    void updateSelectionMode() override;
    void nudge(QMath::IVec2 delta) override;
    // The selected or floating pixel under a canvas point, or a selected cell there.
    static bool isOverSelection(QMath::Vec3 pos);
    // A pixel stroke's undo record commits the shape's new snap targets.
    static void recordSnapTargets() { copyNewSnapPoints(); }
    // The newest record keeps the pixel selection before and after its change.
    static void recordPixelSelections();

    // The preset becomes the tool's own brush unless it stamps alike already (a preset
    // that differs only in its name leaves the name).
    void setBrushPrototype(const Brush& prototype);

    // Shared state: the presets, built once by the first tool (initSharedState); the
    // hardness and flow switches of the paint and erase tools, from the preferences
    // and written back at quit (saveSharedSettings).
    static void initSharedState();
    static void saveSharedSettings();
    static inline std::vector<Brush> brushPresets;
    static inline std::vector<Brush> userBrushPresets;
    static inline float brushHardness = 1.0f;
    static inline float eraserHardness = 1.0f;
    static inline bool useBrushFlow = false;
    static inline bool useEraserFlow = false;
    // Seconds a combined stroke may stay open; presses shorter than this join one;
    // seconds after a short release before a combined stroke bakes.
    static inline float mDeferredBakeMaxTime = 3.0f;
    static inline float mDeferredBakeMaxLength = 0.35f;
    static inline float mDeferredBakeDelay = 0.4f;

    // The current image cel's geometry, worked out again only when what it depends on
    // has changed since the last call.
    static PixelSharedInfo gatherSharedData();
    // The image of the cel the current frame shows on the current layer; null without
    // one or when it has no pixel buffer.
    static ImageData* currentImage();
    static void getPaintableArea(int& minX, int& minY, int& maxX, int& maxY);
    static QMath::Matrix currentImageTransform();
    // The current layer shows its image at a fixed pixel scale.
    static bool currentImageIsExpandable();
    // The pixel that contains p, with m the inverse image transform.
    static QMath::IVec2 localToPixel(QMath::Vec3 p, int w, int h, const QMath::Matrix& m);
    // The image pixel position of a canvas point; (0, 0, 0) without an image.
    static QMath::Vec3 localToPixelSlow(QMath::Vec3 p);
    // The canvas position of a pixel's centre shifted by sub, and of a pixel position.
    static QMath::Vec3 pixelToLocal(QMath::IVec2 p, int w, int h, const QMath::Matrix& m, QMath::Vec3 sub);
    static QMath::Vec3 pixelToLocal(QMath::Vec3 p, int w, int h, const QMath::Matrix& m);

    // The brush pixel strokes stamp with: the current prototype with the tool's
    // hardness and, withFlow, the application's flow.
    static Brush currentBrush(bool withFlow);
    // The current prototype with that effect shader.
    static void setPixelTool(const std::string& name);
    // The pixel tool shader of an effect, "Paint" where it does not apply; null
    // when not even "Paint" is loaded.
    static TykShader* getPixelToolShader(const std::string& effectShader);
    static TykShader* getCurrentPixelToolShader();

    // Paint or erase on the GPU stroke buffer: freehand, line and unfilled polygons;
    // a tool that paints them on the CPU answers false.
    virtual bool usingGPUBrushTool();
    // Quick freehand dabs bake together.
    bool useDeferredBaking();
    // Finished freehand strokes wait in the undo queue.
    bool useUndoQueing();
    // The effect bakes at every stamp.
    static bool useSoftBaking();
    static float toolHardness();
    // A selection brush that selects whole cells.
    bool isFavelsSelector() const
    {
        return mAction == BDT::Select && mScope != BDT::FillRegion && mScope != BDT::DragLine &&
            mSelectionMode != BDT::MoveSelection && selectFavels;
    }
    // Pixel select tools select whole cells while this is set.
    static inline bool selectFavels = false;

    // The brush previews (PixelBrush_previews.cpp): a preset's sample stroke with a
    // dab beside it, cached by the brush's hash; one dab of a size (its centre into
    // centre); the 40 x 40 icon of the brush bar, brushPreview, rebuilt at the next
    // update once flagged, and the cursor image at the next overlay.
    static ImageData updateBrushPreview(Brush& brush);
    static ImageData drawBrushPreview(Brush brush, bool unused);
    static ImageData drawStrokePreview(int size, QMath::Vec3& centre, Brush brush);
    static void doBrushPreviewUpdate();
    // The preview of every built-in and user preset, rendered where out of date.
    static void refreshPresetPreviews();
    // The icon of a dab of size n whose centre lies at centre: grey by coverage,
    // enlarged four times up to size 9, cropped to 40 x 40 about the centre.
    static ImageData brushIcon(const ImageData& dab, QMath::Vec3 centre, int n);
    static void updateBrushPreviewIcon() { mNeedsBrushIconUpdate = mNeedsBrushOverlayUpdate = true; }
    static inline ImageData brushPreview;
    static inline bool mNeedsBrushIconUpdate = false;
    static inline bool mNeedsBrushOverlayUpdate = true;
    static inline unsigned mBrushPreviewTexID = 0;
    // Debug drawing of a stroke's path and of its splots.
    static inline bool showStrokeLines = false;
    static inline bool showStrokeDots = false;

    // A new GL context: the old one's stroke buffer and textures are dropped, the
    // stroke buffer is made and cleared, and every preset's preview is rendered.
    static void initGL();
    // Forgets the current context's stroke buffer and textures (deleting the buffer
    // in it), as before it was set up.
    static void releaseGL();
    // The bytes the stroke buffer holds on the GPU.
    static unsigned long getGPUMemoryUsage();
    // Empties the floating pixels and the pixel selection (a new document).
    static void reset();

    // The pixel selection (PixelSelection.cpp): the list and its dense lookup of one
    // weight per paintable-area pixel, kept describing the same set; each operation
    // edits one and rebuilds the other. previousPixelSelection is the list before the
    // change, which the selection-only undo states compare with.
    static inline std::vector<SelectionPixel> pixelSelection;
    static inline std::vector<SelectionPixel> previousPixelSelection;
    static inline std::vector<float> pixelSelectionLookup;
    static inline int pixelLookupSize = 0;
    // Segments (two points each) around the floating pixels, in selection coordinates.
    static inline std::vector<QMath::SVec2> pixelSelectionOutline;
    static inline bool mSelectionTexDirty = true;
    static inline bool selectionOutlineDirty = false;
    // Set when a tool wrote the lookup directly: the list follows at the release.
    static inline bool updateSelectionVectorOnUpclick = false;
    // The weight from which a pixel a select tool paints joins the list.
    static inline float selection_threshold = 0.3f;
    static bool hasPixelSelection() { return !pixelSelection.empty(); }
    static void checkPixelSelectionLookup();
    static void verifySelectionLookupSize() { checkPixelSelectionLookup(); }
    static void updateSelectionLookup();
    static void updateSelectionFromLookup();
    static void selectionChanged() { mSelectionTexDirty = true; }
    static void selectNone();
    static void selectAll(bool opaqueOnly);
    static void invertSelection();
    static void expandSelection();
    static void contractSelection();
    // Widths and radii below 1 change nothing; above the area's larger side they are
    // limited to it.
    static void selectBorder(int width, bool outside);
    static void featherSelection(int radius);
    static void doExpandSelection();
    static void doContractSelection();
    static void convertFavelSelectionToPixelSelection(bool silent);
    // x, y, width, height: in image pixels with imageSpace, else a canvas rectangle
    // whose (x, y) is its top-left corner.
    static QMath::Vec4 getSelectionBounds(bool imageSpace);
    // The pixels inside a closed polygon of image pixel points, at image pixels.
    static std::vector<SelectionPixel> getPixelsInLasso(const std::vector<QMath::Vec3>& points, bool restrict);
    // The image pixels under the cell selection (each bound to the paintable area when clip).
    static std::vector<QMath::IVec2> pixelsInFavelSelection();
    static void updateSelectionTexture();
    // The lookup as the selection display's texture (PixelSelection_gl.cpp).
    static void uploadSelectionTexture(int width, int height);

    // The floating pixels (PixelBrush_movebuffer.cpp).
    static inline PixelMoveBuffer moveBuffer;
    static inline unsigned PMBTexID = 0;
    static inline std::vector<unsigned char> MBLookup;
    static bool hasMoveBuffer() { return !moveBuffer.pixels.empty(); }
    static PixelMoveBuffer generateMoveBuffer(bool pickUp, bool opaqueOnly);
    static void setMoveBuffer(const PixelMoveBuffer& buffer);
    static void dropMoveBuffer(bool withoutUndo);
    static void moveSelection(QMath::IVec2 delta, bool movePixels, bool withoutUndo);
    static void updateMoveBufferTexture();
    // The box's RGBA pixels as the buffer's texture (PixelSelection_gl.cpp).
    static void uploadMoveBufferTexture(const std::vector<unsigned char>& rgba, int width, int height);
    // The brush cursor's picture as its texture, nearest and clamped (PixelSelection_gl.cpp).
    static void uploadBrushCursorTexture(const ImageData& image);
    static void updateSelectionFromMovebuffer();
    static void calcSelectionOutline();
    // A pixel floats from home (x, y), in selection coordinates.
    static bool floatsAt(int x, int y);
    // Floats clipboard bytes; false, with the floating pixels as they were, when
    // they are refused.
    static bool paste(const BinaryData& data);
    static void pasteImage(const ImageData& image, QMath::IVec2 offset, bool quiet);

    // The selection edits (PixelSelectionEdits.cpp). The selection's box (minimum and
    // maximum corners, selection coordinates), the image grown to hold it.
    static std::pair<QMath::IVec2, QMath::IVec2> remapImageToFitSelection();
    static void flipSelection(bool horizontal, bool vertical, QMath::Vec3 displacement);
    static void fillSelection(QMath::Vec4 colour);
    static void clear();
    static void invert();

    // The fills' pixels (PixelFill.cpp), the seed in image pixels, results at image
    // pixels: the connected region of the seed's colour, or every pixel of it, on the
    // current image into mLassoPixels (weights from the selection with restrict), or
    // on the pixel composite of all layers (weight 1).
    void getFloodFillPixels(QMath::Vec3 seed, float tolerance, bool restrict);
    void getPixelsWithSameColor(QMath::Vec3 seed, float tolerance, bool restrict);
    static std::vector<SelectionPixel> getCompositeFloodFillPixels(QMath::Vec3 seed, float tolerance, bool restrict);
    static std::vector<SelectionPixel> getCompositePixelsWithColor(QMath::Vec3 seed, float tolerance, bool restrict);

    // The stroke: open; stamped a drag step; the newest sample's time; the samples
    // awaiting smoothing and every sample's position; the splots of the step; the last
    // splot stamped; the position and length along the stroke; the pencil's pattern;
    // the stroke mask; the snapshot at its start and the queued before-images.
    static inline bool mDoingStroke = false;
    static inline bool mDragStarted = false;
    static inline float mLastSplotTime = 0.0f;
    static inline std::deque<InputPoint> mInputQ;
    static inline std::vector<QMath::Vec3> gInputPoints;
    static inline std::vector<StrokePoint> gCurrentStroke;
    static inline QMath::Vec3 gLastSplotPos;
    static inline QMath::Vec3 gLastPos;
    static inline float gLastDistance = 0.0f;
    static inline RasterPattern gLinePattern;
    static inline std::vector<float> strokeMask;
    static inline ImageData mPreviousState;
    static inline std::vector<ImageData> mUndoQ;
    // The pixel grid over the current image cel (PixelBrush_grid.cpp), or over the
    // canvas at the document's pixel scale without one; one level of its lines.
    static void drawPixelGrid(const RenderData& rd);
    static void drawPixelGrid(QMath::IVec4 rect, int step, float alpha);
    // The opacities of the one-, eight- and sixty-four-pixel lines at u screen
    // pixels a grid pixel (before the render's fade).
    static QMath::Vec3 pixelGridAlphas(float u);
    // The floating pixels over the image, and the selection's marching ants: the mask
    // through the "Pixel Selection" shader, or the outline while pixels float.
    static void drawMoveBuffer();
    static void drawPixelSelectionOutline();

    // Seconds since program start at the stroke's start and at the last release; the
    // pixels of the last acquisition; the undo link of a press; a quick dab's bake
    // waits; the tool's own brush; the pointer after and before snapping; the moved
    // selection's offset so far.
    float mStrokeStartTime = 0.0f;
    float mMouseUpTime = 0.0f;
    std::vector<SelectionPixel> mLassoPixels;
    std::unique_ptr<UndoLinker> mUndoLinker;
    bool mBakePending = false;
    Brush mBrush;
    QMath::Vec3 mSnappedMousePos;
    QMath::Vec3 mRawMousePos;
    QMath::IVec2 mLastDrag;

private:
    // The primitives' shared pieces: the stamps' time, colour and record; whether the
    // selection keeps a pixel (scaling its weight); the new snap targets of a shape's
    // image-pixel points (shifted first).
    static float strokePointTime();
    static QMath::Vec4 strokeColor();
    static StrokePoint shapeStrokePoint(QMath::Vec4 color, QMath::Vec3 pos, float hardness, float time);
    static bool clipToSelection(const PixelSharedInfo& info, int x, int y, QMath::IVec2 floatOffset, float& weight);
    static void setShapeSnapTargets(const PixelSharedInfo& info, const std::vector<QMath::Vec3>& points,
                                    QMath::Vec3 shift);
    // A pointer position in paintable-area pixels, and the pressure of a sample.
    static QMath::Vec3 samplePosition(QMath::Vec3 pos);
    static float samplePressure(bool previous);
    void openUndoLinker();
    void freehandStep(QMath::Vec3 from, QMath::Vec3 to);
    void shapeStep(QMath::Vec3 from, QMath::Vec3 to);
    // Times, pressures, colours, distances and sizes of the step's splots.
    static void finishStep(float t1, float t2, float p1, float p2);
    // The preview's composite of the sample stroke (bare: the stroke buffer's own,
    // premultiplied pixels), and the stroke cut to its bounds with the dab beside it.
    static ImageData compositePreview(TykFBO& bake, const Brush& brush, bool& bare);
    static ImageData framePreview(ImageData stroke, ImageData dab, int scale, int size);
    // The brush cursor (false when its image can't be made), and the scope's overlays.
    bool drawBrushCursor();
    void drawScopeOverlays();
    // The interrupts' closing of the open stroke, and their dropping of the snapshot.
    void closeStrokeFor(Interrupt reason);
    void forgetSnapshot(bool celChanged);
    // The acquisition by scope, and the execution by action.
    void acquireLine(QMath::Vec3 start, QMath::Vec3 current, const Brush& brush, float spacing, bool clip);
    void acquirePolygon(QMath::Vec3 start, QMath::Vec3 current, float spacing, bool stamped, bool clip);
    void acquireSelected();
    void acquireFill(QMath::Vec3 start, QMath::Vec3 current, QMath::Vec3 snapped, bool clip);
    void blendPixels();
    void selectPixels(bool starting);
    void selectFavelsAsPixels(bool starting);
    void applyPixelGradient();
    // Grows an expandable image to hold the pixels (those past the canvas dropped),
    // moving them with its origin.
    static void expandImageToHold(std::vector<SelectionPixel>& pixels);
    // Why the stroke can't be baked (empty when it can), and the bake framebuffer.
    static std::string bakeProblem(TykFBO*& bake);
    // The box (x, y, width, height) of the bound bake framebuffer read back into the
    // cel's image.
    static void readBackInto(const PixelSharedInfo& info, QMath::IVec4 box);
    // The bake framebuffer's picture copied into the cel's texture on the GPU.
    static void copyIntoCelTexture(TykFBO& bake, unsigned texture);
};

// The line from `from` to `to` (image pixels) bent onto the nearest pixel-art
// direction, or onto the one kept in angleIndex: four directions, or twelve
// staircases whose walk the returned end lies on. Sets PixelBrush::gLinePattern to
// the direction's staircase.
QMath::Vec3 snapPointToPixelAngle(QMath::Vec3 from, QMath::Vec3 to, int& angleIndex, bool useAllAngles,
                                  bool wholePixels);
