// The frame tool driven by the pointer at zoom 16 (a screen pixel is 1/16 of a cell
// row), with the modifiers set by the test: which part of the frame a press takes,
// new frames with Shift, a crop aspect and Option, edge snapping, aspect-keeping
// resizes, pixel snapping and the undo step of a drag.
#include "PaintingFixture.h"

#include "tools/FrameTool.h"

#include <gtest/gtest.h>

#include <cmath>

using QMath::Vec3;
using QMath::Vec4;

namespace {

constexpr float kPixel = 1.0f / 16.0f;

class FrameToolTest : public PaintingFixture {
protected:
    void SetUp() override
    {
        PaintingFixture::SetUp();
        app().setTool(FavelApp::FRAMING);
        app().addUndoState(UndoField::Stroke, "Baseline");
        app().finishUndoState();
    }

    void TearDown() override
    {
        modifiers(false, false);
        PaintingFixture::TearDown();
    }

    static FrameTool& tool() { return *dynamic_cast<FrameTool*>(app().getTool(FavelApp::FRAMING, false)); }
    static DocData& doc() { return app().getDocData(); }
    static void modifiers(bool shift, bool option)
    {
        app().input().setShiftDown(shift);
        app().input().setOptionDown(option);
    }
    // The pointer over a canvas point given with y up, as the frame is.
    static void pointAt(float x, float yUp)
    {
        const QMath::IVec2 w = app().view().canvasToWindow(Vec3(x, -yUp, 0));
        app().mouseMotion(w.x, app().getWindowHeight() - w.y);
    }
    static void press() { app().mouseClick(FavelApp::LEFT_BUTTON, true); }
    static void release() { app().mouseClick(FavelApp::LEFT_BUTTON, false); }
    // A frame from x 2 to 6 and y -6 to -2, well inside the canvas.
    static void setFrame(float x0, float x1, float y0, float y1)
    {
        doc().focusFrame = DocData::FocusFrame{x0, x1, y0, y1};
        app().updateUnsnappedFocusFrame();
    }
    static float width() { return std::fabs(doc().focusFrame.x1 - doc().focusFrame.x0); }
    static float height() { return std::fabs(doc().focusFrame.y1 - doc().focusFrame.y0); }
};

} // namespace

TEST_F(FrameToolTest, APressTakesTheCornerOrEdgeWithinFiveScreenPixels)
{
    setFrame(2, 6, -6, -2);
    struct Case {
        float x, y; // screen pixels from the frame's left-top corner, y up
        int mode;
    };
    const float w = 4 * 16, h = 4 * 16;
    const Case cases[] = {
        {3, -4, FrameTool::DragTopLeft},  // near both edges: the corner beats the edge
        {-4, -32, FrameTool::DragLeft},   // four pixels outside still grabs the edge
        {-7, -32, FrameTool::DragNew},    // farther out draws a new frame
        {32, 4, FrameTool::DragTop},      //
        {32, 7, FrameTool::DragNew},      //
        {w - 2, -3, FrameTool::DragTopRight},
        {w + 3, -32, FrameTool::DragRight},
        {w - 1, -h + 1, FrameTool::DragBottomRight},
        {32, -h - 4, FrameTool::DragBottom},
        {-2, -h, FrameTool::DragBottomLeft},
        {32, -32, FrameTool::DragMove},
    };
    struct Cursor {
        int mode, id;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        pointAt(2 + c.x * kPixel, -2 + c.y * kPixel);
        EXPECT_EQ(tool().getDragModeAtMouse(), c.mode);
    }
    for (const Cursor c : {Cursor{FrameTool::DragMove, 21}, Cursor{FrameTool::DragLeft, 27},
                           Cursor{FrameTool::DragTopLeft, 25}, Cursor{FrameTool::DragNew, 2}}) {
        const Case* at = nullptr;
        for (const Case& k : cases)
            if (k.mode == c.mode)
                at = &k;
        pointAt(2 + at->x * kPixel, -2 + at->y * kPixel);
        EXPECT_EQ(tool().getCursor(false), c.id) << c.mode;
    }
    // No frame: every press draws a new one.
    setFrame(0, 0, 0, 0);
    pointAt(4, -4);
    EXPECT_EQ(tool().getDragModeAtMouse(), FrameTool::DragNew);
}

TEST_F(FrameToolTest, ANewFrameIsSquareWithShiftAtTheExportAspectInACropModeAndCentredWithOption)
{
    struct Case {
        bool shift, option;
        int cropMode;
        float aspect; // width / height; 0 free
        bool centred;
    };
    const Case cases[] = {
        {false, false, 0, 0.0f, false},
        {true, false, 0, 1.0f, false},
        {false, false, 1, 2.0f, false}, // the export size is 2 x 1
        {true, false, 2, 2.0f, false},  // the crop aspect wins over Shift
        {false, true, 0, 0.0f, true},
        {true, true, 0, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shift << c.option << c.cropMode);
        setFrame(0, 0, 0, 0);
        doc().exportCropMode = uint8_t(c.cropMode);
        doc().exportWidth = 2, doc().exportHeight = 1;
        modifiers(c.shift, c.option);
        pointAt(3, -3);
        const Vec3 start = app().getRawMousePos();
        press();
        pointAt(4.5f, -3.5f);
        pointAt(5, -3.75f);
        const DocData::FocusFrame f = doc().focusFrame;
        release();
        EXPECT_GT(width(), 0.5f);
        // A centred frame mirrors the snapped corner about the unsnapped press: a pixel off at most.
        if (c.aspect > 0)
            EXPECT_NEAR(width() / height(), c.aspect, c.centred ? 2 * kPixel / height() : 1e-4f);
        else
            EXPECT_NEAR(width() / height(), 2.0f / 0.75f, 0.1f);
        const float cx = (f.x0 + f.x1) / 2, cy = (f.y0 + f.y1) / 2;
        if (c.centred) {
            EXPECT_NEAR(cx, start.x, 1e-4f);
            EXPECT_NEAR(cy, -start.y, 1e-4f);
        } else {
            EXPECT_NEAR(std::min(f.x0, f.x1), start.x, kPixel);
            EXPECT_NEAR(std::max(f.y0, f.y1), -start.y, kPixel);
        }
    }
}

TEST_F(FrameToolTest, OptionPressedMidDragCentresTheNewFrameAtOnce)
{
    setFrame(0, 0, 0, 0);
    pointAt(3, -3);
    const Vec3 start = app().getRawMousePos();
    press();
    pointAt(5, -4);
    EXPECT_NEAR(std::min(doc().focusFrame.x0, doc().focusFrame.x1), start.x, kPixel);
    modifiers(false, true);
    tool().interrupt(ToolBase::InterruptOption);
    const DocData::FocusFrame& f = doc().focusFrame;
    EXPECT_NEAR((f.x0 + f.x1) / 2, start.x, 1e-4f);
    EXPECT_NEAR((f.y0 + f.y1) / 2, -start.y, 1e-4f);
    modifiers(false, false);
    tool().interrupt(ToolBase::InterruptOption);
    EXPECT_NEAR(std::min(f.x0, f.x1), start.x, kPixel);
    release();
}

TEST_F(FrameToolTest, AMovedFrameSnapsFlushWithACanvasEdgeWithinTenScreenPixels)
{
    doc().vectorMode = 1; // no pixel snapping: the edge lands exactly
    const Vec4 canvas = app().getCanvasArea();
    struct Case {
        float gap; // screen pixels from the canvas's left edge the drag would leave
        bool snaps;
    };
    for (const Case c : {Case{6, true}, Case{9, true}, Case{14, false}}) {
        SCOPED_TRACE(c.gap);
        setFrame(2, 4, -5, -3);
        pointAt(3, -4);
        press();
        // The frame's left edge is one cell left of the press.
        const float left = canvas.x + c.gap * kPixel;
        pointAt(left + 1.0f, -4);
        const float got = doc().focusFrame.x0;
        release();
        if (c.snaps)
            EXPECT_FLOAT_EQ(got, canvas.x);
        else
            EXPECT_NEAR(got, left, kPixel);
        EXPECT_NEAR(width(), 2.0f, 1e-4f);
    }
}

TEST_F(FrameToolTest, ShiftOnTheRightEdgeKeepsTheAspectAndOptionMirrorsTheLeftEdge)
{
    struct Case {
        bool option;
        float x0, x1; // expected after dragging the right edge one cell right
    };
    for (const Case c : {Case{false, 2, 7}, Case{true, 1, 7}}) {
        SCOPED_TRACE(c.option);
        setFrame(2, 6, -5, -3); // 4 x 2
        pointAt(6, -4);
        press();
        modifiers(true, c.option);
        pointAt(7, -4);
        const DocData::FocusFrame f = doc().focusFrame;
        release();
        modifiers(false, false);
        EXPECT_NEAR(f.x0, c.x0, kPixel);
        EXPECT_NEAR(f.x1, c.x1, kPixel);
        EXPECT_NEAR(std::fabs(f.x1 - f.x0) / std::fabs(f.y1 - f.y0), 2.0f, 1e-3f);
        // The height grows evenly about the middle.
        EXPECT_NEAR((f.y0 + f.y1) / 2, -4.0f, 1e-3f);
    }
}

TEST_F(FrameToolTest, ManySmallMovesEqualOneMove)
{
    const auto dragRightEdge = [](int steps) {
        setFrame(2, 6, -5, -3);
        pointAt(6, -4);
        press();
        for (int i = 0; i < steps; ++i)
            tool().dragFocusFrame(Vec3(0.6f / float(steps), 0, 0));
        const DocData::FocusFrame f = doc().focusFrame;
        release();
        return f.x1;
    };
    const float once = dragRightEdge(1);
    EXPECT_FLOAT_EQ(dragRightEdge(20), once); // each step is under half a pixel
    EXPECT_FLOAT_EQ(once, std::floor(6.6f * 16 + 0.5f) / 16);
}

TEST_F(FrameToolTest, SnappingToPixelsNeedsAPixelScaleOutsideVectorMode)
{
    struct Case {
        int perCell, multiplier, vector;
        float out;
    };
    const Case cases[] = {
        {16, 1, 0, 2.0625f}, {4, 2, 0, 2.0f}, {0, 1, 0, 2.07f}, {16, 0, 0, 2.07f}, {16, 1, 1, 2.07f},
    };
    for (const Case& c : cases) {
        doc().pixelsPerCell = int8_t(c.perCell);
        doc().pixelScale = int8_t(c.multiplier);
        doc().vectorMode = uint8_t(c.vector);
        float v = 2.07f;
        snapToPixel(v);
        EXPECT_FLOAT_EQ(v, c.out) << c.perCell << " " << c.multiplier << " " << c.vector;
    }
}

TEST_F(FrameToolTest, OneDragIsOneDocumentSettingsStep)
{
    setFrame(2, 6, -6, -2);
    const size_t before = records().size();
    pointAt(4, -4);
    press();
    for (float x : {4.25f, 4.5f, 5.0f})
        pointAt(x, -4);
    release();
    const std::vector<Record> after = records();
    ASSERT_EQ(after.size(), before + 1);
    EXPECT_EQ(after.back().name, "Change Document Settings");
    EXPECT_NEAR(doc().focusFrame.x0, 3.0f, kPixel);
    app().undo(true);
    EXPECT_FLOAT_EQ(doc().focusFrame.x0, 2.0f);
}

TEST_F(FrameToolTest, TheExportAreaTakesTheCropAspectAboutTheFrameCentreAndItsPixelSize)
{
    struct Case {
        int cropMode;
        Vec4 area; // left, top, width, height
    };
    // The frame is 4 x 2 about (4, -4); the export size asks for 1 x 1.
    const Case cases[] = {
        {0, Vec4(2, -3, 4, 2)}, // free
        {1, Vec4(3, -3, 2, 2)}, // the long side shortened
        {2, Vec4(2, -2, 4, 4)}, // the short side lengthened
        {3, Vec4(2, -3, 4, 2)}, // free
    };
    for (const Case& c : cases) {
        setFrame(2, 6, -5, -3);
        doc().exportCropMode = uint8_t(c.cropMode);
        doc().exportWidth = doc().exportHeight = 1;
        const Vec4 a = app().getCroppedExportArea();
        EXPECT_EQ(a, c.area) << c.cropMode;
    }
    doc().exportCropMode = 0;
    doc().pixelsPerCell = 16;
    doc().pixelScale = 2;
    EXPECT_EQ(app().getExportPixelSize(false, false), QMath::IVec2(64, 32));
    EXPECT_EQ(app().getExportPixelSize(true, false), QMath::IVec2(128, 64));
    doc().vectorMode = 1;
    EXPECT_EQ(app().getExportPixelSize(true, false), QMath::IVec2(64, 32));
    doc().pixelsPerCell = 0;
    EXPECT_EQ(app().getExportPixelSize(true, false), QMath::IVec2(0, 0));
}
