#pragma once
// The older Zuravos Classic mode: every cell one triangle, the cells of a strip
// alternating between apex down and apex up, each strip one unit high. Its width,
// X-shift of odd strips, pitch (skew toward right triangles), alignment of pitched
// strips with its periodic de-skew, and a quarter-turn rotation shape the grid.
// Documents in it are converted to the Shards mode.
#include "geometry/FavelDrawer.h"

#include <utility>

class ZuravoDrawer : public FavelDrawer {
public:
    ZuravoDrawer();

    std::string getName() override { return "Zuravo"; }
    std::string getDisplayName() override { return "Zuravos Classic"; }
    bool isDeprecated() override { return true; }
    // Each triangle's kind and neighbours follow its place along its strip.
    bool cellsAlike() override { return false; }

    // ---- Geometry. Strips are rows, or columns when rotated; the kind of a cell is
    // the parity of its place along its strip.
    QMath::Vec3 calcPosForFavel(int x, int y) override;
    QMath::Vec3 getPosForFavel(int x, int y) override { return calcPosForFavel(x, y); }
    QMath::Vec3 getFavelPoint(int k, int x, int y) override;
    void getFavelLine(int x, int y, int slot, QMath::Vec3& start, QMath::Vec3& end, QMath::Vec3& startOffset,
                      QMath::Vec3& endOffset, int startKind, int endKind) override;
    // The cell under a pointer-space point, unbounded.
    ZizIndex getFavelIndices(QMath::Vec3 p);
    int getFavelIndex(QMath::Vec3 p) override;
    QMath::IVec2 indexAtPos(QMath::Vec3 p) override;
    int getNeighborForLine(int x, int y, int line) override;
    // The cell across a line in the current cel; null off the canvas or without cells.
    Favel* getNeighbor(Favel* cell, int line);
    int numLines() override { return 3; }
    int getNumPoints() override { return 3; }
    float getColumnWidth() override { return mRotated ? 1.0f : mWidth * 0.5f; }
    float getRowHeight() override { return mRotated ? mWidth * 0.5f : 1.0f; }
    float getRowOffset() override { return mRowOffset; }
    bool extraOddRowMovement() override { return true; }
    int getLayoutType() override { return mRotated ? 1 : 0; }
    int getPrimitiveType() override { return 4; }
    int getMaxBrushSize() override { return 3; }
    void recalcLines() override;
    QMath::Vec3 upMovement() override;
    QMath::Vec3 downMovement() override;
    QMath::Vec3 rightMovement() override;
    QMath::Vec3 leftMovement() override;

    // The top-left corner (world space) and size of the area the cells cover.
    std::pair<QMath::Vec3, QMath::Vec3> getExportOriginAndSize();
    QMath::Vec3 _getCanvasSize() override { return getExportOriginAndSize().second; }
    QMath::Vec3 getCanvasTopLeft() override { return getExportOriginAndSize().first; }

    // ---- Selection and brushes
    std::vector<ZizIndex> getFavelsInRect(QMath::Vec3 a, QMath::Vec3 b) override;
    // Mirrors the floating cells in place; a cell mirrored off the canvas leaves them.
    void flipSelection(bool horizontal, bool vertical) override;
    void getFavelgon(QMath::Vec3 p, int size, FavelList* list) override;
    std::vector<TileDrawRef> getWrappedFavels(bool forGlow) override;

    // ---- Drawing
    void drawFavelBody(TileDrawRef ref) override;
    bool bodiesFromCornerTable() override { return false; }
    void drawBodiesEnd(bool quality) override { FavelDrawer::drawBodiesEnd(quality); }
    void drawFavelLines(TileDrawRef ref) override;

    // ---- State
    void saveState(Util::ByteWriter& out) override;
    bool loadData(const char* data, int& offset, int length) override;
    TiXmlElement* toXML() override;
    void shuffle() override;

    // Corner k (0..2) of kind p (0 apex down, 1 apex up) is entry 2k + p.
    QMath::Vec3 mPoints[6];
    // The width the settings pane's sliders and boxes show as 1: an equilateral triangle's.
    static constexpr float kUnitWidth = 1.1547f;
    // The widths and X-shifts the settings pane gives, which the defaults and a shuffle
    // lie within. A loaded setting past them is refused: strips shifted far apart make
    // every stroke step slow.
    static constexpr float kLeastWidth = 0.1f * kUnitWidth, kGreatestWidth = 2.0f * kUnitWidth;
    static constexpr float kLeastRowOffset = 0.0f, kGreatestRowOffset = 1.0f;

    float mRowOffset = 1.0f;
    float mWidth = kUnitWidth;
    float mPitch = 0.0f;
    float mRowShift = 0.0f;
    bool mPreserveAlignment = true;
    bool mDeskew = false;
    bool mRotated = true;
    int mDeskewPeriod = 1;

    // Per line slot 3p + i: [table 0 normals, 1 corner miters, 2 directions][slot][0 start, 1 end].
    QMath::Vec3 mLineTables[3][kLineSlots][2];

private:
    int kindOf(int x, int y) const { return (mRotated ? y : x) & 1; }
    QMath::Vec3 corner(int kind, int k) const { return mPoints[2 * (k % 3) + kind]; }
    // The alignment shift of even strip tE, de-skewed when asked.
    float stripShift(int tE);
    bool insideCanvas(int x, int y);
};
