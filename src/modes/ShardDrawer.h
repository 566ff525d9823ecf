#pragma once
// The triangle-grid mode of shards: every cell is one triangle of a hexagonal
// lattice (each hexagon cut into twelve), and a shard mode groups the triangles
// into super-shapes that painting, selection, outlines and hit testing work on.
// The lattice repeats every 12 columns and 12 rows (a tile of 144 triangles, six
// blocks of 24: 2 across, 3 down, each 6 columns by 4 rows).
#include "geometry/FavelDrawer.h"

#include <array>
#include <cstdint>
#include <vector>

class FavelApp;

class ShardDrawer : public FavelDrawer {
public:
    // The nine groupings of the triangles; a cell's byte 5 keeps the one it was painted with.
    using ShardMode = int;
    static constexpr int kShardModes = 9;
    static constexpr int kTileSide = 12;
    static constexpr int kTileTris = 144;
    static constexpr int kBlockTris = 24;
    // The labels the settings pane shows, by shard mode.
    static const char* const kShardModeLabels[kShardModes];
    static constexpr float kDefaultWidth = 0.6666667f;
    // Large triangles of the merged-run table: 5 bands of 8.
    static constexpr int kRunTriangles = 40;

    // One super-shape of one mode: its core triangle and members as offsets from
    // the core cell (the core among them as (0, 0)), and its outline edges as
    // (member, edge) pairs in member then edge order.
    struct ShardGroup {
        int coreTri = -1;
        std::vector<QMath::IVec2> tris;
        std::vector<QMath::IVec2> outlineEdges;
    };

    ShardDrawer();

    std::string getName() override { return "Shards"; }
    std::string getDisplayName() override { return "Zuravo"; }

    // ---- Settings
    // Stores N and D (D at least 0.01) and rebuilds the triangles when the width
    // N x 0.6666667 / D changes; a ratio that is not a finite positive number, or one
    // past what the settings pane's boxes make, keeps the settings as they are.
    void setAspectRatio(float numerator, float denominator);
    // The range of the pane's N and D boxes. A ratio past theirs is refused: a column a
    // hair wide, which an older block's stored width can ask for, takes a million steps
    // a stroke segment.
    static constexpr float kLeastRatioTerm = 0.1f, kGreatestRatioTerm = 20.0f;
    void resetToNew() override;
    void shuffle() override;
    // Table builders (the constructor runs all three; a width change reruns calcPoints).
    void calcPoints();
    void calcNeighbors();
    void generateConnectionMaps();

    // ---- The lattice's answers to the base interface
    float getColumnWidth() override { return mColumnWidth; }
    float getRowHeight() override { return 0.5f; }
    float getRowOffset() override { return 0.0f; }
    int numLines() override { return 3; }
    int getNumPoints() override { return 3; }
    int getPrimitiveType() override { return 4; }
    bool cellsAlike() override { return false; }
    bool bodiesFromCornerTable() override { return false; }
    QMath::Vec3 upMovement() override { return QMath::Vec3(0, 2, 0); }
    QMath::Vec3 downMovement() override { return QMath::Vec3(0, -2, 0); }
    QMath::Vec3 rightMovement() override { return QMath::Vec3(3, 0, 0); }
    QMath::Vec3 leftMovement() override { return QMath::Vec3(-3, 0, 0); }
    float getUIZoomMultiplier() override { return 1.0f; }
    bool supportsCanvasTrimming() override { return false; }
    float getOutlineSelectionRadius() override { return mOutlineSelectionRadius[size_t(mShardMode)]; }
    float getGlowMultiplier() override { return 0.16667f; }
    QMath::IVec2 convertFromInternalCanvasSize(QMath::IVec2 s) override { return QMath::IVec2(s.x / 3, s.y / 4); }
    QMath::IVec2 convertFromUserCanvasSize(QMath::IVec2 s) override { return QMath::IVec2(s.x * 3, s.y * 4); }

    QMath::Vec3 calcPosForFavel(int x, int y) override;
    QMath::Vec3 getPosForFavel(int x, int y) override { return calcPosForFavel(x, y); }
    QMath::Vec3 getFavelPoint(int i, int x, int y) override;
    void getFavelLine(int x, int y, int e, QMath::Vec3& a, QMath::Vec3& b, QMath::Vec3& ma, QMath::Vec3& mb, int fa,
                      int fb) override;
    int getNeighborForLine(int x, int y, int e) override;
    QMath::IVec2 indexAtPos(QMath::Vec3 p) override;
    QMath::Vec3 _getCanvasSize() override;
    QMath::Vec3 getCanvasTopLeft() override;

    // ---- Super-shapes
    ZizIndex getSupershapeIndexForZiz(QMath::IVec2 cell) override;
    ZizIndex getSupershapeIndex(QMath::Vec3 p) override;
    QMath::Vec3 getSupershapePos(ZizIndex h) override;
    // The members of the super-shape holding the cell, in a static array that the
    // next call overwrites; positions are relative to the cell as the caller saw it.
    const WrapZiz* getShardShape(QMath::IVec2 cell, FavelCells cells, bool useCellModes, bool wrap, int& count,
                                 uint8_t* visited);
    void updateModeSpecificData(Favel& f) override;
    bool keepsModeSpecificData() const override { return true; }

    // ---- Tools (ShardDrawer_tools.cpp)
    void getFavelgon(QMath::Vec3 p, int size, FavelList* list) override;
    std::vector<ZizIndex> getFavelsInRect(QMath::Vec3 a, QMath::Vec3 b) override;
    std::vector<OutlineIndex> getLinesForShard(QMath::IVec2 cell);
    bool lineIsVisible(int lineIndex) override;
    Path pathAtPos(QMath::Vec3 p, Path previous, float maxDistance) override;
    std::vector<QMath::Vec3> getSnapAngles(QMath::IVec2 cell, bool withAxes) override;
    void snapFreeTransform(QMath::Vec3& position, float& angle, QMath::Vec3& scale, bool coarse) override;
    void snapLayerTransformToGrid(QMath::Vec3& position, float& angle, QMath::Vec3& scale) override;
    QMath::Vec3 snapToRotationAxis(QMath::Vec3 p) override;
    QMath::IVec2 fixDragInterval(QMath::IVec2 d) override;
    void adjustBoundsForFlipping(int& minX, int& minY, int& maxX, int& maxY) override;

    // ---- Drawing (ShardDrawer_drawing.cpp)
    TykShader* getShader() override;
    void drawBodies() override;
    void drawFavelBody(TileDrawRef r) override;
    void drawFavelBodyQuick(TileDrawRef r) override;
    void drawFavelLines(TileDrawRef r) override;
    bool canDrawFavelsAsTexture(RenderData) override { return false; }
    void drawDebugStuff() override;
    bool canDoTurboDraw();
    void _updateVertexData();
    void drawBodiesFast();
    void drawBodiesCompressed();
    // A corner of the cell's triangle, pulled toward its super-shape's centre by
    // 1 - alpha x k / 255 on a halftone pass; world space.
    virtual QMath::Vec3 getModifiedShardPoint(int corner, const Favel* cell, float k);
    // The super-shape's centre relative to the triangle's centre at the current width.
    QMath::Vec3 halftoneCentre(int mode, int tri) const;
    // The large triangles of merged runs, at the width they were last built for.
    const std::array<std::array<QMath::Vec3, 3>, kRunTriangles>& runTriangles();
    // The width the band corners were last built for (0 before the first fast pass).
    float bandWidth() const { return mBandWidth; }

    // ---- State, XML, SVG and conversions (ShardDrawer_state.cpp)
    void saveState(Util::ByteWriter& out) override;
    bool loadData(const char* data, int& offset, int length) override;
    TiXmlElement* toXML() override;
    std::string getFavelBodySVG(Favel* favel, RenderData rd, ExportSettings settings) override;
    // Takes over a document drawn in the Zuravos Classic mode, as one undo step.
    Util::Result convertFromZuravos(FavelApp& app);
    void fileWasLoaded() override { convertLines(); }
    // Renumbers the custom outlines of documents older than state version 6 once.
    void convertLines();
    void convertFromXels() {}

    // The tile triangle of a cell (any coordinates).
    int tileTri(int x, int y) const { return mTileTriIndex[size_t(mod12(y))][size_t(mod12(x))]; }
    // A cell's own shard mode; a byte outside 0..8 counts as the current mode.
    int cellMode(const Favel& f) const { return f.shardShape < kShardModes ? f.shardShape : mShardMode; }
    static int mod12(int v) { return ((v % kTileSide) + kTileSide) % kTileSide; }

    // Settings.
    float mColumnWidth = kDefaultWidth;
    float mNumerator = 1.0f;
    float mDenominator = 1.0f;
    int mShardMode = 1;
    bool mSciFiOutlines = false;
    bool mReservedFlag = false;
    bool mPreserveSuperGrid = false;
    bool mSuperGrid = false;
    bool mConvertOutlines = false;
    bool mCustomWidth = false;

    // Geometry: per tile triangle its corners relative to its centre, then the
    // centre; per edge the inward unit normal and the miter of its start corner.
    std::array<std::array<QMath::Vec3, 4>, kTileTris> mTriPoints{};
    std::array<std::array<std::array<QMath::Vec3, 2>, 3>, kTileTris> mTriEdgeVectors{};
    // The 24 block triangles' absolute corners in the corner order of older documents.
    std::array<std::array<QMath::Vec3, 3>, kBlockTris> mLegacyTriPoints{};
    std::array<std::array<QMath::Vec3, 3>, kBlockTris> mLegacyTriPointsFlipped{};

    // Indexing.
    int mTileTriIndex[kTileSide][kTileSide] = {};
    int mNeighborDirs[kTileTris][3] = {};

    // Super-shapes by shard mode.
    int mNumGroups[kShardModes] = {};
    std::array<std::vector<ShardGroup>, kShardModes> mGroups;
    int mTriGroup[kShardModes][kTileTris] = {};
    QMath::IVec2 mTriOffset[kShardModes][kTileTris];
    uint8_t mOutlineEdgeFlags[kShardModes][kTileTris][3] = {};
    QMath::Vec3 mGroupCentreOffset[kShardModes][kTileTris];
    float mOutlineSelectionRadius[kShardModes] = {};
    std::vector<QMath::Vec3> mModeSnapAngles[kShardModes];

    // Merged runs: cells of one colour drawn as one large triangle. A cell's slot is
    // the slot at (x mod 12, y mod 12); a slot names the run triangle (its index in
    // the merged-run table) anchored at its cell unless a flag turns merging off
    // there; a shape lists its member cells as offsets from the anchor.
    static constexpr int kPatternSide = kTileSide;
    struct ShapeSlot {
        bool disabled[2] = {false, false};
        int shape = 0;
    };
    std::array<ShapeSlot, kPatternSide * kPatternSide> mSlots{};
    std::vector<std::vector<QMath::IVec2>> mShapes;

    const ShapeSlot& slotAt(int x, int y) const { return mSlots[size_t(mod12(y) * kPatternSide + mod12(x))]; }

private:
    // The lattice cell nearest to a pointer-space point within one tile pair, untiled.
    QMath::IVec2 latticeIndexAt(QMath::Vec3 p) const;
    void fillGroups();
    void fillRunSlots();
    // The document's cell rectangle as a cell context sees it.
    QMath::IVec2 wrapIntoCanvas(QMath::IVec2 cell);
    // Grid-sized marks, sized for the grid current now.
    std::vector<uint8_t>& marks(std::vector<uint8_t>& bytes);

    // The three corners of every cell of the first 12 rows (x, y pairs) that the fast
    // passes replay for every tile row, and the width and grid columns they hold.
    void emitBandCell(int x, int y);
    std::vector<float> mBandCorners;
    float mBandWidth = 0.0f;
    int mBandColumns = 0;
    std::array<std::array<QMath::Vec3, 3>, kRunTriangles> mRunTriangles{};
    float mRunWidth = 0.0f;

    // getFavelgon's visited cells and the index range it marked last.
    std::vector<uint8_t> mCheckList;
    int mListMin = 0;
    int mListMax = -1;
    // getFavelsInRect's collected cells.
    std::vector<uint8_t> mHazLookup;
};
