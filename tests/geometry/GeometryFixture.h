#pragma once
// A 32 x 32 grid whose whole area is the canvas, one plain layer showing one empty
// cell cel at frame 0, nothing selected; the classic mode is current. Put back
// afterwards.
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "geometry/FavelDrawer.h"
#include "support/GridSize.h"
#include "support/OneCelLayer.h"

#include <gtest/gtest.h>

#include <cmath>

class GeometryTest : public ::testing::Test {
protected:
    static constexpr int kSide = 32;
    static constexpr float kW = FavelDrawer::kColumnWidth;

    void SetUp() override
    {
        mGrid.set(kSide);
        useGrid(kSide);
        testsupport::addOneCelLayer(layer, cel);
    }

    void TearDown() override
    {
        reset();
        mGrid.restore();
    }

    static FavelApp& app() { return FavelApp::instance(); }
    static FavelDrawer& drawer() { return *app().getCurrentDrawer(); }

    static void setCanvas(int x0, int y0, int x1, int y1) { testsupport::setCanvas(x0, y0, x1, y1); }

    // World centre of a cell, and the same point in pointer space.
    static QMath::Vec3 centre(int x, int y) { return QMath::Vec3((float(x) + 0.5f * float(std::abs(y % 2))) * kW, -float(y), 0); }
    static QMath::Vec3 pointerCentre(int x, int y)
    {
        const QMath::Vec3 c = centre(x, y);
        return QMath::Vec3(c.x, -c.y, 0);
    }

    Favel& cellAt(int x, int y) { return cel->favels()[x + y * FavelApp::FAVEL_WIDTH]; }
    void setWrap(int mode) { layer->mStatic.tilingMode = mode; }

    Layer* layer = nullptr;
    Cel* cel = nullptr;

private:
    static void reset()
    {
        app().clearCels();
        app().clearLayers();
        app().resetDocumentSettings();
        app().setSelectionArea({}, false);
        app().clearStrokeMask(true);
        app().clearStrokeMask(false);
        app().setBrushSize(1);
    }

    static void useGrid(int side)
    {
        FavelApp::FAVEL_WIDTH = side;
        FavelApp::FAVEL_HEIGHT = side;
        reset();
        setCanvas(0, 0, side, side);
    }

    testsupport::GridSize mGrid;
};
