#pragma once
// The retired Plus mode: the hexagon lattice of the base with every cell drawn as a
// plus sign, a crossbar across the column and an upright bar reaching into the gaps
// between the neighbouring rows' crossbars, so that the signs interlock. Hit tests
// and the selection outline follow the sign. No mode list holds it.
#include "geometry/FavelDrawer.h"

class Settings;

class PlusDrawer : public FavelDrawer {
public:
    static constexpr int kPoints = 14;
    // The hexagon direction beyond each outline edge.
    static const int naze[kPoints];

    PlusDrawer();

    std::string getName() override { return "Plus"; }
    void drawFavelBody(TileDrawRef ref) override;
    bool bodiesFromCornerTable() override { return false; }
    void drawFavelLines(TileDrawRef ref) override { FavelDrawer::drawFavelLines(ref); }
    int getFavelIndex(QMath::Vec3 p) override;
    void saveState(Util::ByteWriter& out) override;
    bool loadData(const char* data, int& offset, int length) override;
    TiXmlElement* toXML() override;
    void calcSelectionOutline() override;
    int getNeighborForLine(int x, int y, int line) override { return line >= 0 && line < kPoints ? naze[line] : -1; }
    int numLines() override { return kPoints; }
    int getNumPoints() override { return kPoints; }
    QMath::Vec3 getFavelPoint(int index, int x, int y) override;
    // The cell-line network is the one built at construction.
    void recalcLines() override {}
    void shuffle() override;
    bool isDeprecated() override { return true; }

    // The outline from the amount and shift, then the selection outline.
    virtual void recalc();
    // The amount and shift keys of the defaults; an absent or non-finite value keeps its setting.
    void applyDefaultSettings(Settings& settings);

    float mAmount = 0.0f;
    float mXShift = 0.0f;
    QMath::Vec3 mPoints[kPoints];
};
