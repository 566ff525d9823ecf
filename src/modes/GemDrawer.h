#pragma once
// The retired Starburst mode: the hexagon grid of the base with every cell drawn as
// three rings of six trapezoids, an outer ring fading from the outer colour at the
// edge to the cell colour, a band of the plain cell colour, and an inner part fading
// to the inner colour at the centre. Band and width place the band between the
// edge (0) and the centre (1). No mode list holds it.
#include "geometry/FavelDrawer.h"

class Settings;

class GemDrawer : public FavelDrawer {
public:
    // The hexagon of the base: its geometry has the closed form.
    CellMap cellMap() override { return closedFormOf<GemDrawer>(CellMap::Hexagon); }
    static constexpr int kRings = 3;

    GemDrawer();

    std::string getName() override { return "Starburst"; }
    void drawFavelBody(TileDrawRef ref) override;
    bool bodiesFromCornerTable() override { return false; }
    void saveState(Util::ByteWriter& out) override;
    bool loadData(const char* data, int& offset, int length) override;
    TiXmlElement* toXML() override;
    void colorChanged(QMath::Vec4 color) override;
    bool supportsSVG() override { return false; }
    void shuffle() override;
    bool isDeprecated() override { return true; }

    virtual float getBand() { return mBand; }
    // Band and width are held to 0..1; a value that is not a number keeps the setting.
    virtual void setBand(float band);
    virtual float getWidth() { return mWidth; }
    virtual void setWidth(float width);
    virtual QMath::Vec4 getInnerColor() { return mInnerColor; }
    virtual QMath::Vec4 getOuterColor() { return mOuterColor; }

    // The band and width keys and the inner colour of the defaults; an absent or
    // non-finite value keeps its setting.
    void applyDefaultSettings(Settings& settings);
    // The rings' trapezoids from band and width.
    void recalcPoints();
    // Where ring i starts and ends, measured from the hexagon's edge (0) to its centre (1).
    float ringStart(int ring) const { return mRingEdges[ring]; }
    float ringEnd(int ring) const { return mRingEdges[ring + 1]; }

    // Per ring and sector (hexagon edge 0..5): the trapezoid's corners relative to the
    // centre, the two on the ring's outer edge first.
    QMath::Vec3 mGemPoints[kRings][6][4];
    float mBand = 0.35f;
    float mWidth = 0.1f;
    bool mPickingOuterColor = false;
    QMath::Vec4 mInnerColor;
    QMath::Vec4 mOuterColor;

private:
    float mRingEdges[kRings + 1] = {};
};
