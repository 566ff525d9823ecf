#pragma once
// The older Squares mode that documents may still use: every cell a unit square,
// painted with a square or circular brush. It offers to turn a document into
// pixel-image layers, after which the document goes on in the Shards mode.
#include "geometry/FavelDrawer.h"

class PixelDrawer : public FavelDrawer {
public:
    enum PixelBrush : int { Square = 0, Circle = 1 };

    PixelDrawer();

    static std::string nameForPixelBrush(int brush);

    std::string getName() override { return "Pixel"; }
    std::string getDisplayName() override { return "Square"; }
    bool isDeprecated() override { return true; }
    bool supportsCanvasTrimming() override { return false; }

    // ---- Geometry: column x, row y is the unit square with its top-left at (x, -y).
    QMath::Vec3 calcPosForFavel(int x, int y) override;
    float getColumnWidth() override { return 1.0f; }
    float getRowHeight() override { return 1.0f; }
    float getRowOffset() override { return 0.0f; }
    int getLayoutType() override { return 2; }
    int numLines() override { return 4; }
    int getNumPoints() override { return 4; }
    QMath::Vec3 getFavelPoint(int k, int x, int y) override;
    int getNeighborForLine(int x, int y, int edge) override;
    QMath::IVec2 indexAtPos(QMath::Vec3 p) override;
    int getFavelIndex(QMath::Vec3 p) override;
    CellMap cellMap() override { return closedFormOf<PixelDrawer>(CellMap::Square); }
    QMath::Vec3 _getCanvasSize() override;
    QMath::Vec3 getCanvasTopLeft() override;

    // ---- Drawing
    void drawFavelBody(TileDrawRef ref) override;
    bool bodiesFromCornerTable() override { return false; }
    bool canDrawFavelsAsTexture(RenderData rd) override;

    // ---- Brushes
    void getFavelgon(QMath::Vec3 p, int size, FavelList* list) override;
    void getFavelsBetween(QMath::Vec3 a, QMath::Vec3 b, FavelList* list) override;
    bool getRingIndicesBetween(QMath::Vec3, QMath::Vec3, std::vector<ZizIndex>&, std::vector<Favel*>*) override
    {
        return false;
    }
    bool allowMouseSnapping() override { return false; }
    int getMaxBrushSize() override { return 64; }
    float getBrushHardness() override { return mBrushHardness; }
    std::vector<QMath::Vec3> getSnapAngles(QMath::IVec2 cell, bool extended) override;

    // ---- State
    void saveState(Util::ByteWriter& out) override;
    bool loadData(const char* data, int& offset, int length) override;

    // Turns every cell cel into an image cel of the canvas rectangle, the layers into
    // pixel layers and the document to the Shards mode, as one undo step; refuses
    // whole, with a message, when an image would exceed what the image codec takes.
    void convertToPixelLayers();

    QMath::Vec3 mPoints[4];
    int mPixelBrush = Square;
    float mBrushHardness = 1.0f;
};
