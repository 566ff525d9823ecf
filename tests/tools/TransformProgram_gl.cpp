// The program in its own process on the X display, opened on a saved document with
// two painted cells: Select All, the free transform from its key, a drag of the
// selection box's corner halfway toward the opposite one and Return; then the layer
// transform from its key and a drag of the layer. The screen shows the dashed box
// with its corner squares and the shrunk cells, and the document the program
// autosaves holds the cells where the transform put them and the layer's transform key.
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "geometry/FavelDrawer.h"
#include "support/CanvasScreen.h"
#include "support/ProgramDocument.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using QMath::Vec3;
using testsupport::Colour;
using testsupport::PaintedCell;

constexpr PaintedCell kRed{4, 4, {230, 30, 30}};
constexpr PaintedCell kGreen{9, 6, {30, 200, 40}};
constexpr int kZoom = 24;
// The selected cells' colours pulse a little.
constexpr int kPulse = 30;

// A world point (y up) on the screen, as the canvas shows it.
QPoint onScreen(QRect canvas, Vec3 world)
{
    const DocData& doc = FavelApp::instance().getDocData();
    const double x = canvas.width() / 2 + (world.x + doc.viewPanX) * doc.zoom;
    const double y = canvas.height() / 2 - (world.y + doc.viewPanY) * doc.zoom;
    return QPoint(canvas.left() + int(std::lround(x)), canvas.top() + int(std::lround(y)));
}

class TransformProgram : public testsupport::AutosavedProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped())
            return;
        FavelApp& app = testsupport::setUpProgramDocument(kZoom, {kRed, kGreen});
        mContent = app.getCurrentCel()->getPreciseBounds();
        saveDocument(app, "cells.fvd");
        // The box Select All gives, as this process finds it.
        app.selectAll(false, false);
        const auto [corner, size] = app.getCurrentDrawer()->getSelectionBounds(false);
        mAnchor = app.getCurrentDrawer()->snapToRotationAxis(corner);
        mCorner = Vec3(corner.x + size.x, corner.y - size.y, 0);
    }

    // Where the shrink about the anchor takes a world point.
    Vec3 shrunk(Vec3 p) const { return mAnchor + (p - mAnchor) * 0.5f; }

    void drag(QPoint from, QPoint to)
    {
        x().moveTo(from.x(), from.y());
        x().button(1, true);
        for (int i = 1; i <= 10; ++i)
            x().moveTo(from.x() + (to.x() - from.x()) * i / 10, from.y() + (to.y() - from.y()) * i / 10);
        x().button(1, false);
    }

    QMath::Vec4 mContent;
    Vec3 mAnchor, mCorner;
};

TEST_F(TransformProgram, ACornerDragShrinksTheSelectionInItsBoxAndALayerDragKeysTheLayersTransform)
{
    QRect canvas;
    QImage before;
    ASSERT_NO_FATAL_FAILURE(startOnDocumentShowing(kRed.colour, canvas, &before));

    ASSERT_TRUE(mDisplay.pressUntil("space", "Used Akt shortcut for pressing Space")) << output();
    x().key("Control_L", true);
    x().key("a", true);
    x().key("a", false);
    x().key("t", true);
    x().key("t", false);
    x().key("Control_L", false);
    ASSERT_TRUE(mDisplay.waitForOutput("do action FreeTransform")) << output();
    const QPoint corner = onScreen(canvas, mCorner);
    drag(corner, onScreen(canvas, shrunk(mCorner)));
    ASSERT_TRUE(mDisplay.waitForOutput("adding undo state (Free Transform)")) << output();

    // The box's light dashes and squares with their dark shadow, and the red cell
    // where the shrink takes it.
    const QPoint redThere = onScreen(canvas, shrunk(FavelApp::instance().getPosForFavel(kRed.x, kRed.y)));
    const QPoint anchor = onScreen(canvas, mAnchor);
    const QRect anchorBox(anchor - QPoint(12, 12), anchor + QPoint(12, 12));
    const Colour light{230, 230, 230}, dark{26, 26, 26};
    const QImage screen = testsupport::settledScreen(mDisplay, [&](const QImage& shot) {
        const testsupport::ScreenPoint red = testsupport::centroid(shot, canvas, kRed.colour, kPulse);
        return red.count > 0 && std::abs(red.x - redThere.x()) <= kZoom && std::abs(red.y - redThere.y()) <= kZoom;
    });
    EXPECT_GT(testsupport::countPixels(screen, anchorBox & canvas, light, 8),
              testsupport::countPixels(before, anchorBox & canvas, light, 8) + 40)
        << "the square on the anchor corner";
    EXPECT_GT(testsupport::countPixels(screen, canvas, light, 8), testsupport::countPixels(before, canvas, light, 8) + 300)
        << "the dashed box";
    EXPECT_GT(testsupport::countPixels(screen, canvas, dark, 8), testsupport::countPixels(before, canvas, dark, 8) + 100);

    x().key("Return", true);
    x().key("Return", false);
    x().key("t", true);
    x().key("t", false);
    ASSERT_TRUE(mDisplay.waitForOutput("do action LayerTransform")) << output();
    // Inside the handle box, beside the pivot the content's new centre bakes.
    const Vec3 pivot = shrunk(Vec3(mContent.x + mContent.z * 0.5f, mContent.y - mContent.w * 0.5f, 0));
    const QPoint grab = onScreen(canvas, pivot) + QPoint(50, 0);
    drag(grab, grab + QPoint(3 * kZoom, 0));
    ASSERT_TRUE(mDisplay.waitForOutput("Baking default pivot into layer before transforming")) << output();

    const bool saved = autosavedWhere([](FavelApp& app) {
        Cel* cel = app.getCurrentCel();
        const Layer* layer = app.getLayer(app.getCurrentLayer());
        if (!cel || !layer)
            return false;
        const Layer::DynamicProps d = layer->dynamicData(app.getCurrentFrame(), true);
        const auto red = [&](int x, int y) {
            const Favel f = cel->cellAt(QMath::IVec2(x, y));
            return f.color[3] == 255 && f.color[0] == kRed.colour.r && f.color[1] == kRed.colour.g;
        };
        bool movedRed = false;
        for (int y = 0; y < kRed.y; ++y)
            for (int x = 0; x < kRed.x; ++x)
                movedRed = movedRed || red(x, y);
        return !red(kRed.x, kRed.y) && movedRed && d.transformKey && d.x > 1.0f;
    });
    EXPECT_TRUE(saved) << output();
}

} // namespace
