// The program in its own process on the X display: File > Open of a shape file makes
// the painted cells small triangles, which the screen shows, and the autosaved
// document holds the file's corners in the Custom mode's block.
#include "document/Favels.h"
#include "modes/CustomDrawer.h"
#include "support/CanvasScreen.h"
#include "support/ProgramDocument.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kZoom = 32;
const testsupport::Colour kRed{255, 0, 0};
// A triangle of area 0.28 in a cell of the hexagon's spacing.
const std::vector<QMath::Vec3> kTriangle{{0, 0.4f, 0}, {-0.4f, -0.3f, 0}, {0.4f, -0.3f, 0}};

class CustomProgram : public testsupport::AutosavedProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped())
            return;
        FavelApp& app = testsupport::setUpProgramDocument(kZoom, {});
        testsupport::paintCells(app, {{6, 5, kRed}, {7, 5, kRed}, {6, 6, kRed}, {7, 6, kRed}});
        saveDocument(app, "cells.fvd");
        std::string shape = "<shape><offset>0.5</offset><spacing>1</spacing>";
        for (const QMath::Vec3& p : kTriangle)
            shape += "<point><x>" + std::to_string(p.x) + "</x><y>" + std::to_string(p.y) + "</y></point>";
        mShapePath = testfiles::inHome("triangle.fvc");
        ASSERT_TRUE(testfiles::writeFile(mShapePath, shape + "</shape>"));
    }

    std::string mShapePath;
};

TEST_F(CustomProgram, OpeningAShapeFileTilesTheCellsWithItAndTheDocumentKeepsIt)
{
    mDisplay.setEnvironment("FAVELS_UNATTENDED_FILES", QString::fromStdString(mShapePath));
    ASSERT_NO_FATAL_FAILURE(startOnDocument());
    const QRect canvas = testsupport::findCanvas(x());
    ASSERT_FALSE(canvas.isNull());
    // Four hexagons cover about 4 x 1.15 zoom^2 pixels, four triangles 4 x 0.28.
    const int hexagons = int(4 * 1.1547 * kZoom * kZoom), triangles = int(4 * 0.28 * kZoom * kZoom);
    const QImage before = testsupport::settledScreen(mDisplay, [&](const QImage& shot) {
        return testsupport::countPixels(shot, canvas, kRed, 12) > hexagons / 2;
    });
    EXPECT_GT(testsupport::countPixels(before, canvas, kRed, 12), hexagons * 3 / 4);

    ASSERT_TRUE(mDisplay.pressUntil({"Control_L", "o"}, "Unattended file dialog answered:  Open Document")) << output();
    const QImage after = testsupport::settledScreen(mDisplay, [&](const QImage& shot) {
        return testsupport::countPixels(shot, canvas, kRed, 12) < triangles * 3 / 2;
    });
    const int shown = testsupport::countPixels(after, canvas, kRed, 12);
    EXPECT_GT(shown, triangles / 2) << "the cells are drawn as triangles";
    EXPECT_LT(shown, triangles * 3 / 2);

    const bool kept = autosavedWhere([&](FavelApp& app) {
        auto* custom = dynamic_cast<CustomDrawer*>(app.getCurrentDrawer());
        if (!custom || custom->mPoints.size() != kTriangle.size())
            return false;
        for (size_t i = 0; i < kTriangle.size(); ++i)
            if (std::fabs(custom->mPoints[i].x - kTriangle[i].x) > 1e-4f ||
                std::fabs(custom->mPoints[i].y - kTriangle[i].y) > 1e-4f)
                return false;
        return true;
    });
    EXPECT_TRUE(kept) << output();
}

} // namespace
