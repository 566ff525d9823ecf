#pragma once
// The display-mode base: every question that depends on the shape of a cell goes
// through the current mode: where a cell lies, which cell lies under a point, its
// neighbours and edges, brush footprints, snapping, drawing and the mode's stored
// state. Its defaults are the complete hexagon mode; the other modes override what
// differs.
//
// Spaces: world space (drawing) has x right and y up, one unit per row, the centre
// of cell (x, y) at ((x + 0.5 |y mod 2|) w, -y). Pointer space, in which mouse and
// tool points arrive, is world space with y negated.
#include "document/FavelGrid.h"
#include "document/GridLimits.h"
#include "document/Outline.h"
#include "document/OutlineGeometry.h"
#include "document/RenderData.h"
#include "foundation/QMath.h"
#include "foundation/Refusal.h"
#include "foundation/UtilBinary.h"
#include "geometry/CellMap.h"
#include "geometry/CellTables.h"
#include "geometry/DrawerContext.h"
#include "geometry/OutlineIndex.h"
#include "io/ExportSettings.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

class Cel;
class Document;
class DrawerUIBase;
class FavelDrawerWidget;
class FavelList;
class FavelStore;
class Layer;
class MoveBuffer;
class OutlineMap;
class TiXmlElement;
class TykShader;
struct DocData;

class FavelDrawer {
public:
    // One cell to draw: the stored cell and where it is shown. The passes read the
    // content from favelCopy; favel is null for a cell that was never stored (the
    // blank cell of a filled grid).
    struct TileDrawRef {
        uint8_t favelCopy[Favel::kHDataBytes] = {};
        int x = 0;
        int y = 0;
        // The displacement of the tile or wrap copy in which the cell is shown.
        QMath::Vec3 offset;
        Favel* favel = nullptr;
        uint8_t overrideLines = 0;
        uint8_t enabled = 1;
        uint8_t qualityLines = 1;

        uint8_t textureSlot() const { return favelCopy[4]; }
    };

    // The current document as a batch of cell queries reads it (one mouse move, one
    // footprint): the current cel's cells, whether the current layer wraps (mode 1),
    // and the rectangle neighbours lie in, the canvas's, cut to the demo canvas in
    // demo mode. It holds while the current cel, layer and canvas stay.
    struct CellContext {
        FavelCells cells;
        bool wraps = false;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };

    struct TileDrawList {
        // Replaces the entries by n default ones; the count is left to the caller.
        void alloc8(int n);

        std::unique_ptr<TileDrawRef[]> items;
        unsigned int count = 0;
        unsigned int capacity = 0;
    };

    // How a layer repeats in a render: the tile (0, 0) at origin, size world units
    // across, tiles first .. first + count - 1 drawn, spacing apart (at least 0.5).
    struct LayerTiling {
        QMath::Vec3 origin;
        QMath::Vec3 size;
        QMath::IVec2 first;
        QMath::IVec2 count;
        QMath::Vec3 spacing;
    };

    // One vertex of the draw-time line list; colourChanged when it differs from the previous one.
    struct LineVertex {
        QMath::Vec3 position;
        QMath::Vec4 color;
        bool colorChanged = false;
    };

    // Line slots per cell, as outlines store them.
    static constexpr int kLineSlots = 30;
    // Corners read from a mode's cell shape.
    static constexpr int kMaxCorners = 512;
    // Room of the draw-time line list: 512 corners, 4 vertices, 5 sub-samples.
    static constexpr int kMaxLineVertices = 10240;
    // The 2 / sqrt(3) width of a hexagon across its flats.
    static constexpr float kColumnWidth = 1.1547005f;

    FavelDrawer();
    virtual ~FavelDrawer();
    FavelDrawer(const FavelDrawer&) = delete;
    FavelDrawer& operator=(const FavelDrawer&) = delete;

    // The document, view and program the mode reads from now on; until bound it reads
    // the installed context (src/geometry/DrawerContext.h).
    void bind(DrawerContext& context) { mContext = &context; }
    DrawerContext& context() const { return mContext ? *mContext : drawerContext(); }

    // The stored name (state blocks, XML, logs) and the name shown to the user.
    virtual std::string getName() { return "Standard"; }
    virtual std::string getDisplayName() { return getName(); }

    // Drawing passes (bodies, lines, glow, the scene).
    virtual void drawBodiesBegin(bool quality);
    void drawFavelBody(Favel* favel, bool quality, bool overrideLines, bool enabled);
    virtual void drawFavelBody(TileDrawRef ref);
    virtual void drawFavelBodyQuick(TileDrawRef ref) { drawFavelBody(ref); }
    virtual void drawBodiesEnd(bool quality);
    // The entries of a list with the texture slot (-1: all) inside an open body pass,
    // leaving a primitive open. The base's bodies go as one vertex array; other
    // modes' one by one through drawFavelBody (drawFavelBodyQuick for -1 without halftone).
    virtual void drawFavelBodies(const TileDrawList& list, int textureSlot);
    // Whether bodies are the base's: the corners of Favel::zizPoints around the cell's
    // position. A mode that overrides drawFavelBody returns false.
    virtual bool bodiesFromCornerTable() { return true; }
    virtual void drawLinesBegin(bool wide, float width);
    void drawFavelLines(Favel* favel, bool wide, bool plain, bool jitter);
    virtual void drawFavelLines(TileDrawRef ref);
    // What an offset outline divides its miters by: the main view's pixels per canvas
    // unit over the pass's line width, so that the outline lies one line width inside.
    float lineOffsetScale();
    virtual void drawFavelLinesQuick(TileDrawRef ref) { drawFavelLines(ref); }
    virtual void drawLinesEnd(bool wide);
    virtual void drawGlowBegin(bool quality, bool additive);
    void drawFavelGlow(Favel* favel, bool quality);
    virtual void drawFavelGlow(TileDrawRef ref);
    virtual void drawGlowEnd(bool quality);
    // True when it drew bodies, an image cel or the pixel grid.
    virtual bool drawScene(RenderData rd);
    virtual void drawCustomLines(OutlineMap* map, bool blend, bool layering);
    virtual void drawCustomLine(int x, int y, int slot, Outline outline, QMath::Vec3 const& tileOffset);
    virtual void drawBodies();
    virtual TykShader* getShader();
    virtual void prepShader(int textureSlot);
    virtual void deprepShader() {}
    virtual void drawFavelsAsTexture();
    virtual bool canDrawFavelsAsTexture(RenderData rd);
    virtual void drawLines(bool wide, bool jitter);
    virtual void setupBlendMode(bool blend);

    // Edge slot of cell (x, y): start and end relative to the cell centre, and the
    // offsets of the given kinds (0 inward normal, 1 corner miter, 2 zero).
    virtual void getFavelLine(int x, int y, int slot, QMath::Vec3& start, QMath::Vec3& end, QMath::Vec3& startOffset,
                              QMath::Vec3& endOffset, int startKind, int endKind);
    // The flat index of the cell under a pointer-space point; -1 outside the canvas rectangle.
    virtual int getFavelIndex(QMath::Vec3 p);
    // The cell under a pointer-space point; it may lie outside the grid.
    virtual QMath::IVec2 indexAtPos(QMath::Vec3 p);
    // The closed form of getPosForFavel, indexAtPos and getFavelIndex where the mode
    // has one; None (the default) where only those queries answer.
    virtual CellMap cellMap() { return CellMap{}; }
    // The unit the grid repeats (for the hexagon the cell itself) under a pointer-space point.
    virtual ZizIndex getSupershapeIndex(QMath::Vec3 p);
    virtual ZizIndex getSupershapeIndexForZiz(QMath::IVec2 cell);
    virtual QMath::Vec3 getSupershapePos(ZizIndex index);
    virtual OutlineGeometry getOutlineGeometry(int lineIndex, Outline outline);
    // With the wrap offset of the tile the edge lies in; the outline is always empty.
    virtual OutlineGeometry getOutlineGeometry(OutlineIndex edge, Outline outline);
    // As getFavelLine, start and end in world space.
    virtual void getFavelLineByIndex(int lineIndex, QMath::Vec3& start, QMath::Vec3& end, QMath::Vec3& startOffset,
                                     QMath::Vec3& endOffset, int startKind, int endKind);
    // Edges sharing one end point with the line (both with includeCoincident).
    virtual std::vector<OutlineIndex> getConnectedLinesForLine(int lineIndex, bool includeCoincident, bool wrap);
    // Edges ending at a world-space point.
    virtual std::vector<OutlineIndex> getConnectedLinesForPoint(QMath::Vec3 p, bool wrap);
    // Links two touching outlines and gives them their joint miters; false when they do not touch.
    virtual bool connectLines(Outline& a, Outline& b, int lineA, int lineB);
    virtual void calculateMiter(Outline& a, Outline& b, int lineA, int lineB);
    // Recomputes the outline's miters at its next and previous joints.
    virtual void calculateMiter(Outline& outline, int lineIndex);
    virtual void recalculateMiters(OutlineMap& map);
    virtual float getOutlineSelectionRadius() { return 0.125f; }
    virtual void setupView(RenderData const& rd);
    // The mode became, or stopped being, the current one.
    virtual void selected();
    virtual void deselected();
    virtual void drawGlow(int width, int height, float zoom, float panX, float panY, bool snap, int downsampling,
                          bool evil);
    // Cell rectangle visible in a render, or in its pixelLimit when it has one: (min
    // column, min row, max column, max row).
    virtual QMath::Vec4 getDrawableArea(RenderData rd, bool forGlow, bool clampToDocument);
    // Appends the mode's state block: a 32-bit little-endian total length, the
    // version byte, then the mode's fields.
    virtual void saveState(Util::ByteWriter& out);
    // Reads a state block starting at offset within data[0, length); false, with
    // nothing changed, for a block shorter than its 5 framing bytes. The stored
    // length is not trusted: length bounds the block.
    virtual bool loadData(const char* data, int& offset, int length);
    virtual void canvasSizeChanged() {}
    // The mode as an element named after it, owned by the caller.
    virtual TiXmlElement* toXML();
    // World position of a cell centre, on the spacing read again when marked dirty.
    virtual QMath::Vec3 getPosForFavel(int x, int y);
    virtual QMath::Vec3 calcPosForFavel(int x, int y);
    virtual void colorChanged(QMath::Vec4 color) {}
    // Mouse events of the mode's preview.
    virtual void mousePressEvent(float x, float y, bool right, bool doubleClick);
    virtual void mouseReleaseEvent(float x, float y, bool right);
    virtual void mouseMoveEvent(float x, float y);
    // Set by the pane on each press: the modifier that moves a whole shape was held.
    bool mMoveWholeShape = false;
    virtual QMath::Vec4 modColorToSelected(QMath::Vec4 color);
    // Replaces the settings pane, which the mode then owns.
    virtual void setUI(DrawerUIBase* ui);
    virtual DrawerUIBase* getUI() { return mUI; }
    virtual void drawInterfaceGL() {}
    // Point tests in pointer space; cells outside the canvas rectangle never match.
    virtual bool pointIntersectsFavel(QMath::Vec3 p, int x, int y);
    // Whether the segment crosses one of the cell's edges (a segment wholly inside does not).
    virtual bool lineIntersectsFavel(QMath::Vec3 a, QMath::Vec3 b, QMath::IVec2 cell);
    virtual void setGLViewportSize(int width, int height) { mGLViewportSize = QMath::IVec2(width, height); }
    // World size of the canvas and the world position of its top-left corner.
    virtual QMath::Vec3 _getCanvasSize();
    virtual QMath::Vec3 getCanvasTopLeft();
    virtual QMath::Vec3 getMousePos() { return QMath::Vec3(float(mMousePos.x), float(mMousePos.y), 0); }
    // True when this mode is not the current one.
    virtual bool isHidden();
    virtual float getColumnWidth() { return kColumnWidth; }
    virtual float getRowHeight() { return 1.0f; }
    virtual FavelDrawerWidget* getUIWidget();
    virtual void droppedFile(std::string path);
    // Selection geometry.
    virtual void drawSelectionOutline();
    virtual void calcSelectionOutline();
    // The outline after a move on a canvas that does not wrap, which leaves every entry
    // with an index at that index's cell: the selection's lookup table then stands
    // for its entries.
    void calcSelectionOutlineAtListedCells();
    // The segments around the selection's border: points 2k and 2k + 1 end segment k.
    const std::vector<QMath::Vec3>& selectionOutline() const { return mSelectionOutline; }
    // The 16-bit stipple of the outline's dashes at a phase: 0x1F1F rotated left by it.
    static uint16_t marchingAntsPattern(int phase);
    // The world-space box (y up) around the selection outline, through the current
    // layer's transform when transformed: top-left corner and size; both zero
    // without an outline (on an image cel, the pixel selection's box).
    virtual std::pair<QMath::Vec3, QMath::Vec3> getSelectionBounds(bool transformed);
    // The canvas cells of the selection one ring of cells less or more, row by row
    // (src/geometry/FavelDrawer_selectionedits.cpp).
    std::vector<ZizIndex> contractedSelection();
    std::vector<ZizIndex> expandedSelection();
    // The band between an earlier selection and the current one: the cells the larger
    // holds (the current one when it grew outward) and the smaller does not.
    std::vector<ZizIndex> selectionBand(const std::vector<ZizIndex>& before, bool outward);
    std::vector<WrapZiz> getNeighborsForFavel(WrapZiz cell);
    virtual bool lineIsVisible(int lineIndex) { return true; }
    // The neighbours of a cell of the current cel, at most kLineSlots into out; a
    // neighbour outside the canvas rectangle is left out unless the layer wraps,
    // when it keeps its unwrapped position and refers to the wrapped stored cell.
    // A mode that replaces it returns false from cellsAlike.
    virtual void getNeighborsForFavel(WrapZiz cell, WrapZiz* out, int& count);
    // The same within a context taken once for many cells.
    void getNeighborsForFavel(const CellContext& context, WrapZiz cell, WrapZiz* out, int& count);
    CellContext cellContext();
    // True when every cell has the edges (getFavelLine) of cell (0, 0), and the
    // neighbour directions (getNeighborForLine) of cell (0, 0) or (0, 1), whichever
    // shares its row parity, and the base's getNeighborsForFavel. The nearest edge,
    // neighbours and footprints then read them from tables made at the first query
    // after construction or recalcLines. A mode whose cells differ returns false and
    // is asked edge by edge and cell by cell.
    virtual bool cellsAlike() { return true; }
    // p projected onto the grid direction nearest to p - origin (axis -1 chooses, and
    // receives the choice, 9999 for none); world space.
    virtual QMath::Vec3 snapPointToZizAngle(QMath::Vec3 p, QMath::Vec3 origin, int& axis, bool anyShape, bool flag);
    // The Favel::standardNeighbors entry across an edge; -1 when the edge has no neighbour.
    virtual int getNeighborForLine(int x, int y, int slot) { return slot >= 0 && slot <= 5 ? slot : -1; }
    virtual int numLines() { return 6; }
    virtual int getNumPoints() { return 6; }
    // Corner k of cell (x, y) relative to its centre, world space.
    virtual QMath::Vec3 getFavelPoint(int k, int x, int y);
    // The edge nearest to a pointer-space point, closer than limit: a line index or -1.
    virtual int lineIndexAtPos(QMath::Vec3 p, float limit);
    // The same with the unwrapped cell; edge -1 (cell (0, 0)) when none.
    virtual OutlineIndex wrappedLineIndexAtPos(QMath::Vec3 p, float limit);
    virtual Path pathAtPos(QMath::Vec3 p, Path path, float limit);
    // The boundary edges of the cell selection, and of a cell list.
    virtual std::vector<OutlineIndex> getSelectedLineIndices();
    virtual std::vector<OutlineIndex> getOutlinesForFavelList(FavelList* list);
    // The single-edge continuations the outline tool may add to a path at a pointer-space point.
    virtual std::vector<Path> getPotentialLines(QMath::Vec3 p, Path current, bool oneEndOnly);
    // The end of edge b that it does not share with edge a.
    virtual QMath::Vec3 getEndPoint(int lineA, int lineB);
    // 0 apart, 1 a's end meets b's start, 2 a's start meets b's end, 3 the starts
    // meet, 4 the ends meet, 5 the same edge; wrap also tries a across the seams.
    virtual int edgesAreTouching(int lineA, int lineB, bool wrap);
    virtual int edgesAreTouching(OutlineIndex a, OutlineIndex b);
    // Rebuilds the edge offset table and corner limits from the corners of cell (0, 0),
    // and has the cell tables read again.
    virtual void recalcLines();
    // The drawing as one SVG document (FavelDrawer_svg.cpp): the settings' zoom scales
    // canvas units, y points down. Modes change it per cell through getFavelBodySVG.
    virtual std::string saveSVG(RenderData rd, ExportSettings settings);
    virtual bool supportsSVG() { return true; }
    // A layer's group with its children's (-1: the root), writing the cel the layer
    // shows at the render's frame; empty for a hidden layer left out or a layer without content.
    std::string getLayerSVG(int layer, RenderData rd, ExportSettings settings);
    // The closed outlines of a group of flat cell indices, collinear edges merged,
    // each ending on its first point; empty when the edges do not chain.
    std::vector<std::vector<QMath::Vec3>> getMultipleLinesForFavelGroup(const std::vector<int>& cells);
    virtual void drawSquareGrid();
    virtual void drawDebugStuff() {}
    // Nudge steps, world space.
    virtual QMath::Vec3 upMovement() { return QMath::Vec3(0, 1, 0); }
    virtual QMath::Vec3 downMovement();
    virtual QMath::Vec3 rightMovement() { return QMath::Vec3(1, 0, 0); }
    virtual QMath::Vec3 leftMovement() { return QMath::Vec3(-1, 0, 0); }
    virtual QMath::IVec2 fixDragInterval(QMath::IVec2 interval) { return interval; }
    virtual void snapFreeTransform(QMath::Vec3& position, float& angle, QMath::Vec3& scale, bool coarse);
    virtual void snapLayerTransformToGrid(QMath::Vec3& position, float& angle, QMath::Vec3& scale);
    // The nearer corner of the edge nearest to a world-space point, or the point itself.
    virtual QMath::Vec3 snapToVertex(QMath::Vec3 p);
    // The cell centre nearest to a world-space point.
    virtual QMath::Vec3 snapToRotationAxis(QMath::Vec3 p);
    // Shift of odd rows in columns; layout 0 offsets rows, 1 columns.
    virtual float getRowOffset() { return 0.5f; }
    virtual bool extraOddRowMovement() { return false; }
    virtual int getLayoutType() { return 0; }
    // Region queries: a rectangle between pointer-space corners (cells whose centres the
    // main view shows), and a polygon in world space.
    virtual std::vector<ZizIndex> getFavelsInRect(QMath::Vec3 a, QMath::Vec3 b);
    virtual std::vector<ZizIndex> getFavelsInLasso(std::vector<QMath::Vec3> polygon);
    virtual void drawCanvasMask(RenderData rd);
    // Mirrors the move buffer's cells and their outlines within the buffer's bounds;
    // an outline whose mirrored edge lies off the canvas is dropped.
    virtual void flipSelection(bool horizontal, bool vertical);
    // Widens the row range so that minY + maxY is odd and a vertical mirror swaps even and odd rows.
    virtual void adjustBoundsForFlipping(int& x0, int& y0, int& x1, int& y1);
    // Per-tick work; true when the canvas must be redrawn.
    virtual bool update(float dt) { return false; }
    // Appends the brush footprint of radius (cells, at most 12) around a pointer-space point.
    // A mode that replaces it has cells that are not alike (cellsAlike false), so that
    // the base's segments take its footprints from it rather than from the ring order.
    virtual void getFavelgon(QMath::Vec3 p, int radius, FavelList* list);
    // Resets the list to the cells a brush stroke from a to b covers (pointer space).
    virtual void getFavelsBetween(QMath::Vec3 a, QMath::Vec3 b, FavelList* list);
    // The cells getFavelsBetween would list, in its order, written to out as indices at
    // their places with weight 1 (all on the canvas), where the stroke's steps make one
    // footprint straight from the ring order: a drag event's usual segment, which needs
    // no list to merge footprints in; what out held is written over in its room. False
    // elsewhere, out's contents then of no use; a mode that replaces getFavelsBetween
    // replaces this with false. Given records, it holds each listed cell's record, in
    // the same order, for a caller that writes them before anything else touches the grid.
    virtual bool getRingIndicesBetween(QMath::Vec3 a, QMath::Vec3 b, std::vector<ZizIndex>& out,
                                       std::vector<Favel*>* records = nullptr);
    // GL primitive of bodies (quads).
    virtual int getPrimitiveType() { return 7; }
    // Rebuilds the draw-time line list for cell (0, 0).
    virtual void calcDrawtimeLinePoints(bool wide, bool jitter);
    bool demoMode() const { return mDemoMode; }
    void setDemoMode(bool on) { mDemoMode = on; }
    // Names of extra cell-texture mappings, offered as modes 128 and up.
    virtual std::vector<std::string> getExtraMappingModes() { return {}; }
    virtual void quadat(QMath::Vec3 position, QMath::Vec4 color, unsigned char textureSlot);
    virtual void resetToNew() {}
    virtual QMath::IVec2 getDemoCanvasSize() { return QMath::IVec2(16, 16); }
    virtual void updateDrawableFavels(RenderData rd, bool forGlow);
    virtual std::vector<TileDrawRef> getWrappedFavels(bool forGlow);
    virtual void drawOnTopTextures();
    virtual bool allowMouseSnapping() { return true; }
    virtual int getMaxBrushSize() { return 10; }
    virtual float getBrushHardness() { return 1.0f; }
    virtual void setCurrentRenderData(RenderData rd) { mRenderData = rd; }
    virtual void shuffle() {}
    virtual QMath::IVec2 convertFromInternalCanvasSize(QMath::IVec2 size) { return size; }
    virtual QMath::IVec2 convertFromUserCanvasSize(QMath::IVec2 size) { return size; }
    virtual float getUIZoomMultiplier() { return 1.0f; }
    // Snap directions in world space: 0, 60 and 120 degrees.
    virtual std::vector<QMath::Vec3> getSnapAngles(QMath::IVec2 cell, bool flag);
    virtual void updateModeSpecificData(Favel& favel) {}
    // Whether updateModeSpecificData changes cells: painting calls it per cell only then.
    virtual bool keepsModeSpecificData() const { return false; }
    virtual bool isDeprecated() { return false; }
    virtual void convertDeprecatedDoc() {}
    virtual void fileWasLoaded() {}
    virtual bool supportsCanvasTrimming() { return true; }
    virtual float getGlowMultiplier() { return 1.0f; }
    // The settings pane's shape brushes; false when it has none.
    virtual bool selectBrush(unsigned int mode);
    virtual bool nextBrush();
    virtual bool previousBrush();
    // One cell's SVG elements, each ending in a line feed; empty for none.
    virtual std::string getFavelBodySVG(Favel* favel, RenderData rd, ExportSettings settings);
    // One outline slot as a filled quad; empty for one too short to show.
    virtual std::string getOutlineSVG(OutlineGeometry geometry, RenderData rd, ExportSettings settings);

    // The sub-sample pattern of smooth lines and glow, amount units across; one
    // sample when the document's anti-aliasing is off.
    void calcJitter(float amount);
    // index + delta, corrected so that cells moved together keep their shape.
    QMath::IVec2 moveIndex(QMath::IVec2 index, QMath::IVec2 delta) { return indexMove(delta)(index); }
    // moveIndex for one delta with the mode's layout asked once, for moving many
    // cells alike; inline, as a selection's move applies it to every selected cell.
    struct IndexMove {
        QMath::IVec2 delta;
        int layout = -1; // 0 rows shifted by parity, 1 columns, else none
        int extra = 0;   // the mode's extra odd-row step
        int offset = 0;  // 1 where rows (or columns) sit offset
        QMath::IVec2 operator()(QMath::IVec2 index) const
        {
            QMath::IVec2 result = index + delta;
            if (layout == 0 && (index.y & 1) && (delta.y & 1))
                result.x += extra + offset;
            else if (layout == 1 && (index.x & 1) && (delta.x & 1))
                result.y += extra + (index.x > 0 ? offset : 0);
            return result;
        }
        // Whether every cell moves by delta alone, no odd row (or column) taking a step more.
        bool translates() const
        {
            const bool oddStep = (layout == 0 && (delta.y & 1)) || (layout == 1 && (delta.x & 1));
            return !oddStep || (extra == 0 && offset == 0);
        }
    };
    IndexMove indexMove(QMath::IVec2 delta);
    // The closed outline of a group of flat cell indices; empty when it has more than one loop.
    std::vector<QMath::Vec3> getLinesForFavelGroup(const std::vector<int>& cells);
    // Miters along an outline path, and its segments' offsets from them.
    void calcMitersForPath(Path& path);
    void addLineVertexAndColor(QMath::Vec3 position, QMath::Vec4 color);
    const std::vector<LineVertex>& drawtimeLinePoints() const { return mDrawtimeLinePoints; }
    // Entry of the edge offset table (kind 0..2, slot, end 0 start or 1 end); zero outside it.
    QMath::Vec3 lineOffset(int kind, int slot, int end) const;
    // The fraction of corner k's miter usable before it crosses the shape; 1 outside the table.
    float cornerLimit(int corner) const;

    // Mode conversion. The cell resampler (FavelDrawer_convert.cpp) re-samples the cells
    // and outlines of a cel (an instance's target) or the move buffer from from's grid
    // into to's (null: the current mode) through m, from source to target world
    // positions; outline widths scale by sqrt(|x axis| |y axis|) of m, at most 100.
    // A singular matrix is refused, changing nothing.
    static Util::Result visualConvert(FavelStore* store, QMath::Matrix m, FavelDrawer* from, FavelDrawer* to);
    // The same for floating cells read from source and written to target, which must
    // be another buffer: target takes the sampled records and outlines.
    static Util::Result visualConvert(const MoveBuffer& source, MoveBuffer& target, QMath::Matrix m, FavelDrawer* from,
                                      FavelDrawer* to);
    // A move buffer's cells by cell over their box on the canvas, row by row, as a
    // conversion samples them: laid out once, they serve every conversion of the
    // buffer while it stays as it was.
    struct LaidOutCells {
        std::array<int, 4> canvas{0, 0, 0, 0}; // x0, y0, x1, y1 of the canvas laid out on
        std::array<int, 4> box{0, 0, 0, 0};    // the cells' box on it
        std::vector<Favel::HData> contents;
        std::vector<uint8_t> present;
    };
    // source's cells laid out on the canvas of the modes' context (as visualConvert resolves them).
    static LaidOutCells layOutCells(const MoveBuffer& source, FavelDrawer* from, FavelDrawer* to);
    // The conversion of source with its cells as laid out; laid out anew when they
    // were laid out on another canvas. It leaves target's bounds as updateBounds gives
    // them. Given a selection's document, it also makes that selection's entries as
    // setMoveBuffer makes them from target's records, listed as they are written; a
    // refused conversion leaves the selection as it was.
    static Util::Result visualConvert(const MoveBuffer& source, const LaidOutCells& cells, MoveBuffer& target,
                                      QMath::Matrix m, FavelDrawer* from, FavelDrawer* to,
                                      Document* selection = nullptr);
    // The repeat spacing of the cel's layer, or the canvas size (of the installed
    // context; wrapSpacing, of the bound one).
    static QMath::Vec3 getWrapSpacing(Cel* cel) { return wrapSpacingIn(drawerContext(), cel); }
    QMath::Vec3 wrapSpacing(Cel* cel) { return wrapSpacingIn(context(), cel); }
    static QMath::Vec3 wrapSpacingIn(DrawerContext& context, Cel* cel);
    // m applied to point (plus offset with useOffset), x and y only, z = m[14]; the
    // result lives until the next call.
    static const QMath::Vec3* hexformTexCoord(QMath::Vec3 const& point, QMath::Vec3 const& offset, bool useOffset,
                                              QMath::Matrix const& m);
    // The tiles of the layer (null: the render's) that the current render shows.
    LayerTiling getOverallLayerTiling(Layer* layer);
    // The current render's image cel, once per tile.
    void drawImageCel();
    // The cells the last body pass listed.
    const TileDrawList& visibleTiles() const { return mVisibleTiles; }
    const TileDrawList& moveBufferTiles() const { return mMoveBufferTiles; }

    // State block fields, most significant byte first; ints are stored plus 0x7FFFFFF.
    static void write(Util::ByteWriter& out, float value);
    static void write(Util::ByteWriter& out, int value);
    static void write(Util::ByteWriter& out, unsigned char value);
    static void write(Util::ByteWriter& out, QMath::Vec4 value);
    // Each read fails the reader, leaving value unchanged, when the block ends first.
    static bool read(Util::ByteReader& in, float& value);
    static bool read(Util::ByteReader& in, int& value);
    static bool read(Util::ByteReader& in, unsigned int& value);
    static bool read(Util::ByteReader& in, unsigned char& value);
    static bool read(Util::ByteReader& in, QMath::Vec4& value);

    int mJitterCount = 5;
    QMath::Vec3 mJitterOffsets[16];
    float mJitterWeights[16] = {};

protected:
    // The cell map of kind over the centres getPosForFavel gives (its spacing read once per shape change).
    CellMap positionsMap(CellMap::Kind kind);
    // That map for a mode of exactly the class Mode, else None: a subclass may change the queries.
    template <typename Mode> CellMap closedFormOf(CellMap::Kind kind)
    {
        return typeid(*this) == typeid(Mode) ? positionsMap(kind) : CellMap{};
    }
    // Writes a block's length placeholder and version; the start goes to finishStateBlock.
    static size_t beginStateBlock(Util::ByteWriter& out, unsigned char version);
    // Stores the block's total length in its first four bytes.
    static void finishStateBlock(Util::ByteWriter& out, size_t start);
    // After a block was read: the pane shows the settings, the canvas when current.
    void showLoadedState(const char* reason);
    // The corner miter (lineOffset kind 1) at an end of a slot as cell (x, y) draws it.
    virtual QMath::Vec3 cornerMiter(int x, int y, int slot, int end) { return lineOffset(1, slot, end); }

    // The current layer (the root when none is selected), its wrap mode, and the
    // cells of the cel it shows.
    Layer* currentLayer();
    int currentWrapMode();
    FavelCells currentCells();
    bool insideDocument(QMath::IVec2 cell);
    // The document's settings as the bound context has them.
    const DocData& docData();
    // Mask layers clear to white and draw grey.
    static bool isMaskLayer(const Layer* layer);
    static bool insideGrid(QMath::IVec2 cell) { return GridLimits::contains(cell.x, cell.y); }
    // The cell across a cell's edge, wrapped into the canvas on a tiling layer; none
    // off the grid. Selected only when it is near on a tiling layer.
    std::optional<QMath::IVec2> neighbourAcross(int x, int y, int edge);
    bool selectedNeighbourAcross(int x, int y, int edge);

    bool mPositionsDirty = true;
    float mLineWidth = 0.0f;
    QMath::IVec2 mMousePos;
    DrawerUIBase* mUI = nullptr;
    QMath::IVec2 mGLViewportSize{120, 120};
    std::vector<QMath::Vec3> mSelectionOutline;
    // Set only while calcSelectionOutlineAtListedCells runs.
    bool mSelectionAtListedCells = false;
    RenderData mRenderData;
    bool mDemoMode = false;
    TileDrawList mVisibleTiles;
    TileDrawList mMoveBufferTiles;
    QMath::Vec4 mLineColor;
    bool mSceneDrewSomething = false;
    // The layer's grid setting handed to the line pass.
    uint8_t mLineOverride = 0;
    // Cell entries handed to the body pass since the application last read them.
    int mFavelsDrawn = 0;
    // The layer glow strength the per-cell glow pass scales by.
    float mGlowFactor = 1.0f;

    // The emptied list for one step of getFavelsBetween.
    FavelList& stepFootprint();

private:
    // Calls visit(cell, slot) for each visible edge of the 7 x 7 cells around centre,
    // skipping cells off the canvas or the grid when skipOutside is set.
    template <typename Visit> void forEachVisibleEdgeNear(QMath::IVec2 centre, bool skipOutside, Visit visit);
    // Narrows an area wider or taller than the lists are meant for, logging each
    // narrowing once until the area changes.
    void narrowOversizeArea(QMath::Vec4& area);
    // The uniforms every body pass sets, before the slot's.
    void setCommonUniforms(TykShader& shader);
    // The image cel shader, enabled with the layer's glow, mask flag and opacities; null,
    // after a debugger break, where there is none.
    TykShader* enableImageCelShader();

    const CellTables& cellTables()
    {
        if (mCellTablesDirty)
            rebuildCellTables();
        return mCellTables;
    }
    void rebuildCellTables();
    // The base's neighbours, from the tables when the cells are alike.
    void baseNeighbors(const CellContext& context, WrapZiz cell, WrapZiz* out, int& count);
    // The stored cell a footprint grows around when it is centred on the shown cell
    // (indexAtPos of its point); null off the document (unless the layer wraps) or the grid.
    Favel* footprintCentre(const CellContext& context, QMath::IVec2 shown);
    // Calls add(k, cell) for the k-th cell of a footprint of that many rings around its
    // centre in the ring order, centre first, each with its record; false, part way,
    // where the rings would meet the rectangle's edge, a flat index of cellCount or
    // more, or a cell record out of place.
    template <typename Add>
    bool forEachRingCell(const CellContext& context, WrapZiz centre, int rings, int cellCount, Add add);
    // Adds a footprint of that many rings around its centre straight from the ring order,
    // centre first; false, with the list as it was, where forEachRingCell fails.
    bool addFootprintRings(const CellContext& context, WrapZiz centre, int rings, FavelList* list);
    // Calls step(p, cell, size) for each step of a stroke from a to b (its point, the shown
    // cell and the brush size there) whose footprint is not the step before's, until step
    // returns false.
    template <typename Step> void forEachStrokeStep(QMath::Vec3 a, QMath::Vec3 b, bool wraps, Step step);
    // Adds one step's footprint of a segment, at point p in the shown cell (indexAtPos of p),
    // to the list, as getFavelgon into an empty list and a merge would: straight from the
    // ring order where it can.
    void addStepFootprint(const CellContext& context, QMath::Vec3 p, QMath::IVec2 cell, int radius, FavelList* list);
    // The slot of the edge of cell nearest to world point q, closer than limit; -1 when none.
    int nearestSlot(QMath::IVec2 cell, QMath::Vec3 q, float limit);
    bool edgeInteriorToSelection(int x, int y, int slot);
    // Whether the neighbour across an edge is absent from the list (or outside the grid).
    bool edgeOnListBoundary(const Favel& favel, int slot, FavelList* list);
    void computeCornerLimits(const QMath::Vec3* corners, const QMath::Vec3* miters, int count);
    // The SVG of the cells of a cel (grouped by colour or cell by cell), of the
    // outline quads of a map, and of the floating cells (FavelDrawer_svg.cpp).
    std::string getCelBodiesSVG(Cel& cel, Layer& layer, const RenderData& rd, const ExportSettings& settings);
    std::string getOutlinesSVG(const OutlineMap& map, const RenderData& rd, const ExportSettings& settings);
    std::string getFloatingCellsSVG(const RenderData& rd, const ExportSettings& settings);

    // The shape's row offset and column width as the centres last read them.
    float mRowOffset = 0.0f;
    float mColumnWidth = 0.0f;
    // [kind][slot][0 start, 1 end].
    QMath::Vec3 mLineOffsets[3][kMaxCorners][2];
    float mCornerLimits[kMaxCorners];
    std::vector<LineVertex> mDrawtimeLinePoints;
    CellTables mCellTables;
    bool mCellTablesDirty = true;
    // One step's footprint while a stroke's cells are gathered, apart from the list
    // they are gathered into (which may be the application's reusable list).
    std::unique_ptr<FavelList> mStepFootprint;
    // The cells of a footprint's rings, centre first, checked before any is listed.
    std::vector<WrapZiz> mRingCells;
    // The last oversize area logged: columns (x, y) and rows (z, w).
    QMath::Vec4 mLoggedWideArea{0, 0, 0, 0};
    DrawerContext* mContext = nullptr;
    // The outline tracer's membership mask, one byte per grid cell, kept clear between calls.
    std::vector<uint8_t> mGroupLookup;
};
