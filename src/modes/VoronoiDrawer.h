#pragma once
// The Voronoi cell mode: every cell of the grid is the region nearer to its seed
// than to any other. The seeds form a lattice (column width, a shift of every other
// row and of every other column) moved by a per-cell jitter that a seed number makes
// repeatable; the polygons come from the sweep of VoronoiDiagramGenerator, 10 x 10
// cells at a time with two rings of context around them.
#include "geometry/FavelDrawer.h"

#include <string>
#include <vector>

// A setting that glides to its target at speed units per second; geometry reads current.
struct AnimatedValue {
    float current = 1.0f;
    float target = 1.0f;
    float speed = 1.0f;

    // One step of dt seconds; false when it was already at its target (and snaps to it).
    bool animate(float dt);
    // Sets the value at once, with no glide.
    void jumpTo(float value)
    {
        current = target = value;
        speed = 1.0f;
    }
};

// One diagram segment as a cell sees it: the unwrapped cells it separates.
struct VoronoiResult {
    QMath::IVec2 siteA, siteB;
    QMath::Vec3 start, end;
    float angle = 0.0f;
};

struct VoronoiCell {
    // The seed point; the corners are relative to it, counter-clockwise, edge i
    // running from corner i to corner i + 1 with the cell neighbors[i] across it
    // (unwrapped: it may lie outside the canvas).
    QMath::Vec3 position;
    int numPoints = 0;
    std::vector<QMath::IVec2> neighbors;
    std::vector<QMath::Vec3> points;
    // Inward offset of corner i for an outline of width 1, and inward unit normal of edge i.
    std::vector<QMath::Vec3> miters;
    std::vector<QMath::Vec3> normals;
    int column = 0, row = 0;
    float jitter[2] = {0.0f, 0.0f};
    float area = -1.0f;
    int timesCalculated = 0;
    std::vector<VoronoiResult> results;

    // The polygon from the gathered segments.
    void calculate();
};

// The jitter of a cell: a hash of (column, row, seed, channel) in 0 .. 1.
float jitterHash(unsigned seed, int column, int row, int channel);

class VoronoiDrawer : public FavelDrawer {
public:
    struct Preset {
        const char* name;
        float jitter, width, diagonalOffset, rowOffset;
    };
    static const std::vector<Preset>& presets();

    VoronoiDrawer();
    ~VoronoiDrawer() override;

    std::string getName() override { return "Voronoi"; }
    void resetToNew() override;
    void canvasSizeChanged() override;
    void drawBodiesBegin(bool quality) override;
    void selected() override;

    QMath::Vec3 calcPosForFavel(int column, int row) override;
    QMath::Vec3 getPosForFavel(int column, int row) override { return calcPosForFavel(column, row); }
    QMath::IVec2 indexAtPos(QMath::Vec3 p) override;
    int getFavelIndex(QMath::Vec3 p) override;
    QMath::Vec3 getFavelPoint(int corner, int column, int row) override;
    void getNeighborsForFavel(WrapZiz cell, WrapZiz* out, int& count) override;
    int getNeighborForLine(int column, int row, int line) override;
    bool cellsAlike() override { return false; }
    QMath::Vec3 getCanvasTopLeft() override;
    QMath::Vec3 _getCanvasSize() override;
    float getColumnWidth() override { return mWidth.current; }
    float getRowOffset() override { return mRowOffset.current; }
    float getUIZoomMultiplier() override { return 1.0f / mWidth.current; }

    // Settings, presets and the glide towards one.
    void goToPreset(const std::string& name, bool unused = false);
    bool update(float dt) override;
    void shuffle() override;
    void saveState(Util::ByteWriter& out) override;
    bool loadData(const char* data, int& offset, int length) override;
    TiXmlElement* toXML() override;

    // Drawing, outlines and SVG.
    void drawFavelBody(TileDrawRef ref) override;
    void drawFavelLines(TileDrawRef ref) override;
    bool bodiesFromCornerTable() override { return false; }
    int getPrimitiveType() override { return 4; }
    std::vector<std::string> getExtraMappingModes() override { return {"Radially Normalized"}; }
    void prepShader(int textureSlot) override;
    void deprepShader() override;
    void getFavelLine(int column, int row, int line, QMath::Vec3& start, QMath::Vec3& end, QMath::Vec3& startOffset,
                      QMath::Vec3& endOffset, int startKind, int endKind) override;
    void calcSelectionOutline() override;
    std::string getFavelBodySVG(Favel* favel, RenderData rd, ExportSettings settings) override;
    void setTeskLines(bool on);

    // What a body or outline draws for one cell.
    struct DrawingData {
        const VoronoiCell* cell = nullptr;
        QMath::Vec4 color;
        int textureId = 0;
        float offset[2] = {0.0f, 0.0f};
    };
    // The triangles of a body's fan, the seed at (0, 0): 3 vertices each, cell-relative.
    std::vector<QMath::Vec3> cellFan(const DrawingData& d);
    // The corners of the outline the line pass draws, in world space.
    std::vector<QMath::Vec3> outlineCorners(const DrawingData& d, bool plain) const;

    virtual void initAsNeeded();
    void calcJitter();
    void generatePoints(bool skipCells);
    void calculateCells();
    void calculateSubsection(int x0, int x1, int y0, int y1, int margin);
    void calculateBounds();
    float getXWrapShift();
    float getYWrapShift();

    // The record of a cell, or null outside the records' rectangle.
    VoronoiCell* cellAt(int column, int row);
    // Records cover the canvas and kRecordMargin cells around it, in the grid.
    size_t recordCount() const { return mCells.size(); }
    // How often every polygon was computed, for the tests of what a change recomputes.
    int cellRecalculations() const { return mCellRecalculations; }

    static constexpr int kRecordMargin = 10;
    static constexpr int kChunk = 10;
    // The widths and offsets (either way) the settings pane, the presets and a shuffle
    // give. A loaded setting past them is refused: a column a hair wide takes a million
    // steps a stroke segment, and rows shifted far apart make cells of enormous area.
    static constexpr float kLeastWidth = 0.1f, kGreatestWidth = 2.0f;
    static constexpr float kGreatestDiagonalOffset = 0.9f, kGreatestRowOffset = 1.0f;

    uint32_t mSeed = 5;
    bool mNeedsPoints = true;
    bool mNeedsCells = true;
    float mJitter = 0.2f;
    AnimatedValue mWidth;
    AnimatedValue mDiagonalOffset;
    AnimatedValue mRowOffset;
    bool mNeedsJitter = true;

private:
    // The canvas rectangle x0, x1, y0, y1 (cells, end exclusive).
    QMath::IVec4 canvasRect();
    // Brings the seeds and polygons up to date; ensurePoints only the seeds.
    void refresh();
    void ensurePoints();
    // The cel the current pass draws, whose tiling the wrap offsets follow.
    Cel* passCel();
    // The repeat distance of the current layer's tiles.
    QMath::Vec3 tileSpacing();
    // The stored cell of an unwrapped one and its tile's offset on spacing s.
    VoronoiCell* wrappedCell(int column, int row, QMath::Vec3 s, QMath::Vec3& shifted);
    void updateUIPane();
    void drawCell(const DrawingData& d);
    void drawCellLines(const DrawingData& d, bool wide, bool plain, bool sampled);
    bool radialTexture(int textureId);
    // The outline's size about the seed: the cell's alpha under halftone, else 1.
    float outlineScale(const DrawingData& d, bool plain) const;
    bool dataFor(const TileDrawRef& ref, DrawingData& d);

    std::vector<VoronoiCell> mCells;
    // x0, y0, x1, y1 (end exclusive) of the records.
    QMath::IVec4 mRecordArea{0, 0, 0, 0};
    bool mTeskLines = false;
    // Tile rectangle left, top, right, bottom, then the seed box's.
    float mBounds[8] = {};
    QMath::IVec4 mLastCanvasRect{0, 0, 0, 0};
    int mCellRecalculations = 0;
    // The glide's clock: the profiler's time at the last update, and whether that update moved a value.
    bool mGlideClockStarted = false;
    double mLastGlideTime = 0.0;
    bool mGlideChangedLastTime = false;
};
