#pragma once
// An 8 x 8 hexagon document with one cell cel, the real tools, the Paint tool in
// use with opaque red, and a 256 x 256 window that shows every cell; helpers to
// drive the pointer to a cell and to read and write cells as RGBA words.
#include "document/Favels.h"
#include "foundation/Prefs.h"
#include "support/SmallDocument.h"

#include <cstdint>
#include <cstring>

class PaintingFixture : public SmallDocument {
protected:
    static constexpr uint32_t kRed = 0xFF0000FFu;
    static constexpr uint32_t kWhite = 0xFFFFFFFFu;
    static constexpr uint32_t kBlank = 0;

    void SetUp() override
    {
        setUpWithTools();
        app().getDocData().setCanvasRect(0, 0, kSide, kSide);
        app().setUndoSuspended(true);
        cel = app().justAddCel(0, 0, Cel::FavelCel);
        app().setCel(0, 0);
        app().setUndoSuspended(false);
        app().clearUndo();
        InputState& input = app().input();
        input.setShiftDown(false);
        input.setOptionDown(false);
        input.setCommandDown(false);
        input.setUsingTablet(false);
        input.setPenPressure(1.0f);
        input.setPreviousPenPressure(1.0f);
        app().setSelectionArea({}, true);
        app().setTool(FavelApp::PAINT);
        app().mForegroundColor = QMath::Vec4(1, 0, 0, 1);
        app().mBackgroundColor = QMath::Vec4(0, 0, 0, 1);
        app().mBrushOpacity = app().mEraserOpacity = 1.0f;
        app().mBrushScatter = app().mEraserScatter = 0.0f;
        app().mPressureMode = FavelApp::PRESSURE_SIZE;
        app().mPaintBlendMode = 0;
        app().mEraseFavels = app().mEraseOutlines = true;
        app().mFillTolerance = 0.0f;
        app().mFillContiguous = app().mSelectContiguous = true;
        app().setBrushSize(1, true);
        Prefs::instance().LinkedBrushes = false;
        app().setWindowSize(256, 256);
        app().setTargetZoom(16);
        app().getDocData().zoom = 16;
        const QMath::Vec3 middle = app().getPosForFavel(kSide / 2, kSide / 2);
        app().getDocData().viewPanX = -middle.x;
        app().getDocData().viewPanY = -middle.y;
    }

    void TearDown() override
    {
        if (app().doingStroke())
            app().finishStroke();
        app().setSelectionArea({}, true);
        app().setTool(FavelApp::PAINT);
        SmallDocument::TearDown();
    }

    // The cell's centre in the current layer's space (y down).
    static QMath::Vec3 centre(int x, int y)
    {
        const QMath::Vec3 world = app().getPosForFavel(x, y);
        return QMath::Vec3(world.x, -world.y, 0.0f);
    }

    // Moves the pointer over a cell, as the canvas reports it (y from the top).
    static void moveTo(int x, int y)
    {
        const QMath::IVec2 screen = app().localToScreen(centre(x, y));
        app().mouseMotion(screen.x, app().getWindowHeight() - screen.y);
    }

    static void press() { app().mouseClick(FavelApp::LEFT_BUTTON, true); }
    static void release() { app().mouseClick(FavelApp::LEFT_BUTTON, false); }

    uint32_t colour(int x, int y) const { return cel->cellAt(QMath::IVec2(x, y)).colorWord(); }
    // The cel becomes a cel of the kind, current, an image cel of 4 x 4 white pixels;
    // no undo record.
    void replaceCel(Cel::CelType type)
    {
        app().setUndoSuspended(true);
        app().justRemoveCel(cel->mIndex);
        cel = app().justAddCel(0, 0, type);
        if (type == Cel::ImageCel) {
            ImageData image = ImageData::blank(4, 4);
            image.valid = true;
            std::memset(image.pixels, 0xff, size_t(image.byteCount()));
            cel->setImage(image);
        }
        app().setCel(0, 0);
        app().setUndoSuspended(false);
    }
    void fill(uint32_t rgba)
    {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                paint(cel, x, y, rgba);
    }
    // A line of alpha 200 and width 40 on the cel's first outline slot of the cell.
    void outlineCell(int x, int y)
    {
        Outline line;
        line.color[3] = 200;
        line.width = 40;
        cel->outlines.cells[QMath::IVec2(x, y)].key = QMath::IVec2(x, y);
        cel->outlines.cells[QMath::IVec2(x, y)].lines.edit(0) = line;
    }
    static ZizIndex cellAt(int x, int y, float weight)
    {
        ZizIndex z(x + y * FavelApp::FAVEL_WIDTH);
        z.weight = weight;
        return z;
    }

    Cel* cel = nullptr;
};
