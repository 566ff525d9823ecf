#pragma once
// The retired X-el mode: blocks 2a wide and 1 high, each cut along both diagonals
// into a left, a top, a bottom and a right triangle; every cell is one of them, so
// a 2 x 2 group of cells makes a block. No mode list holds it.
#include "geometry/FavelDrawer.h"

class ZuravoPlusDrawer : public FavelDrawer {
public:
    // The narrowest half block width: a block of the pane's smallest width, 0.1.
    static constexpr float kMinColumnWidth = 0.05f;

    ZuravoPlusDrawer();

    std::string getName() override { return "X-el"; }
    bool isDeprecated() override { return true; }
    bool supportsCanvasTrimming() override { return false; }
    // The four triangle types have their own corners and neighbours.
    bool cellsAlike() override { return false; }

    // ---- Geometry: cell (x, y) is type (x mod 2) + 2 (y mod 2) of block (x / 2, y / 2).
    QMath::Vec3 calcPosForFavel(int x, int y) override;
    QMath::Vec3 getPosForFavel(int x, int y) override { return calcPosForFavel(x, y); }
    QMath::Vec3 getFavelPoint(int k, int x, int y) override;
    void getFavelLine(int x, int y, int slot, QMath::Vec3& start, QMath::Vec3& end, QMath::Vec3& startOffset,
                      QMath::Vec3& endOffset, int startKind, int endKind) override;
    int getFavelIndex(QMath::Vec3 p) override;
    int getNeighborForLine(int x, int y, int line) override;
    float getColumnWidth() override { return mColumnWidth; }
    float getRowHeight() override { return 0.5f; }
    float getRowOffset() override { return 0.0f; }
    int numLines() override { return 3; }
    int getNumPoints() override { return 3; }
    int getPrimitiveType() override { return 4; }
    QMath::Vec3 _getCanvasSize() override;
    QMath::Vec3 getCanvasTopLeft() override;
    // Corners and miters for the current half width, then the base's line tables.
    void calcPoints();
    // Takes a half block width above kMinColumnWidth; false, keeping the current one, otherwise.
    bool setColumnWidth(float a);

    // ---- Drawing
    void drawFavelBody(TileDrawRef ref) override;
    bool bodiesFromCornerTable() override { return false; }
    void drawFavelLines(TileDrawRef ref) override;

    // ---- State: version 1, a as a big-endian float.
    void saveState(Util::ByteWriter& out) override;
    bool loadData(const char* data, int& offset, int length) override;
    TiXmlElement* toXML() override;
    void shuffle() override;

    // Per type: its corners about its centroid, then the centroid about the block centre.
    QMath::Vec3 mTypePoints[4][4];
    QMath::Vec3 mTypeMiters[4][3];
    float mColumnWidth = 0.75f;

private:
    static int typeOf(int x, int y) { return (x & 1) + 2 * (y & 1); }
};
