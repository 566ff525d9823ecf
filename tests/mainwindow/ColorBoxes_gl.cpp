// The colour boxes and the document colours edited live in the window's real picker:
// what a change writes into the model, what Cancel restores, and when the window
// leaves the model alone.
#include "color/ColorPicker.h"
#include "ui_MainWindow.h"

#include "LiveWindow.h"

#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using QMath::Vec4;

// Edits colours through the window's own picker and checks the model after each step. A test opens
// the picker by a box or by one of the change methods, sends it colours with drag, and ends with
// accept, which keeps the last colour, or reject, which brings back the opening one. SetUp gives
// both painting colours known values, and TearDown undoes what an edit may leave in the window.
class ColorBoxesTest : public LiveWindow {
protected:
    void SetUp() override
    {
        LiveWindow::SetUp();
        makeDocument(1, 1);
        // Half opaque, so that a picker's opacity slipping into the model would show.
        app().mForegroundColor = Vec4(0.2f, 0.4f, 0.6f, 0.5f);
        app().mBackgroundColor = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    }
    void TearDown() override
    {
        window().mColorPicker->hide();
        // One test leaves the target at a local variable that is gone by now.
        window().mColorTarget = &window();
        window().mEditingGridColor = window().mEditingCanvasColor = false;
        LiveWindow::TearDown();
    }

    ColorPicker& picker() { return *window().mColorPicker; }
    // A drag in the picker: the colour it reports as it changes.
    void drag(QColor c) { emit picker().currentColorChanged(c); }

    // The tolerance of 0.001 is finer than one step of an 8-bit channel, about 0.004, so a colour
    // off by one step fails.
    static void expectColor(Vec4 actual, Vec4 expected)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-3f);
        EXPECT_NEAR(actual.y, expected.y, 1e-3f);
        EXPECT_NEAR(actual.z, expected.z, 1e-3f);
        EXPECT_NEAR(actual.w, expected.w, 1e-3f);
    }
    // Red is the lowest byte and alpha the highest: 10, 20, 30, 40 gives 0x281E140A.
    static uint32_t bytes(int r, int g, int b, int a) { return uint32_t(r | g << 8 | b << 16 | a << 24); }
};

TEST_F(ColorBoxesTest, AClickOpensThePickerOnTheBoxAndCancelRestoresIt)
{
    window().form().mColorButton->click();
    ASSERT_TRUE(picker().isVisible());
    EXPECT_EQ(window().mCurrentColorBox, window().mColorButton);
    expectColor(picker().mInitialColor, Vec4(0.2f, 0.4f, 0.6f, 1.0f));

    // The painting colour follows at once; the picker's opacity is not the box's.
    drag(QColor(255, 0, 0, 40));
    // The drag's alpha of 40 is dropped and the stored 0.5 kept.
    expectColor(app().mForegroundColor, Vec4(1.0f, 0.0f, 0.0f, 0.5f));
    expectColor(app().mBackgroundColor, Vec4(0.0f, 0.0f, 0.0f, 1.0f));

    picker().reject();
    expectColor(app().mForegroundColor, Vec4(0.2f, 0.4f, 0.6f, 0.5f));
}

TEST_F(ColorBoxesTest, TheBackgroundBoxEditsTheBackgroundColour)
{
    window().form().mBGColorButton->click();
    drag(QColor(0, 255, 0));
    expectColor(app().mBackgroundColor, Vec4(0.0f, 1.0f, 0.0f, 1.0f));
    expectColor(app().mForegroundColor, Vec4(0.2f, 0.4f, 0.6f, 0.5f));
    picker().accept();
    expectColor(app().mBackgroundColor, Vec4(0.0f, 1.0f, 0.0f, 1.0f));
}

TEST_F(ColorBoxesTest, OnAMaskLayerAColourBecomesItsGrey)
{
    app().getLayer(0)->mType = Layer::LayerMask;
    ASSERT_TRUE(app().usingMonoChannelColors());
    window().form().mColorButton->click();
    EXPECT_TRUE(picker().mMonoChannel);
    drag(QColor(255, 0, 0));
    // The plain mean of the channels: (1 + 0 + 0) / 3.
    EXPECT_NEAR(app().mForegroundGrey, 1.0f / 3.0f, 1e-4f);
    expectColor(app().mForegroundColor, Vec4(0.2f, 0.4f, 0.6f, 0.5f));
}

TEST_F(ColorBoxesTest, TheGridColourKeepsThePickersOpacityAndTheCanvasColourIsOpaque)
{
    window().changeGridColor();
    EXPECT_TRUE(picker().mShowAlpha);
    drag(QColor(10, 20, 30, 40));
    EXPECT_EQ(app().getDocData().gridColor, bytes(10, 20, 30, 40));

    window().changeCanvasColor();
    EXPECT_FALSE(picker().mShowAlpha);
    drag(QColor(10, 20, 30, 40));
    // The same drag as for the grid, but its alpha of 40 becomes 255.
    EXPECT_EQ(app().getDocData().canvasColor, bytes(10, 20, 30, 255));
    // Neither touched the painting colours.
    expectColor(app().mForegroundColor, Vec4(0.2f, 0.4f, 0.6f, 0.5f));

    // OK records the changed settings as one step; Cancel puts the opening colour back.
    const int steps = app().getUndoCount();
    picker().accept();
    EXPECT_EQ(app().getUndoCount(), steps + 1);
    window().changeCanvasColor();
    drag(QColor(200, 100, 0));
    picker().reject();
    // Back to the colour this edit opened with, which is the one accepted just before.
    EXPECT_EQ(app().getDocData().canvasColor, bytes(10, 20, 30, 255));
}

TEST_F(ColorBoxesTest, AnUnchangedCanvasColourCausesNoRedraw)
{
    app().getDocData().canvasColor = bytes(63, 63, 63, 255);
    window().changeCanvasColor();
    // Clears any redraw asked for by opening the picker, so that only the drags count.
    app().redrawDone();
    drag(QColor(63, 63, 63));
    EXPECT_FALSE(app().needsRedraw());
    drag(QColor(64, 63, 63));
    EXPECT_EQ(app().getDocData().canvasColor, bytes(64, 63, 63, 255));
    EXPECT_TRUE(app().needsRedraw());
    EXPECT_EQ(app().getRedrawReason(), "Canvas color changed");
}

TEST_F(ColorBoxesTest, ABorrowedPickerChangesNothingOfTheWindows)
{
    window().form().mColorButton->click();
    // The target is told by its address alone, so any object other than the window will do as
    // borrower.
    const int borrower = 0;
    window().mColorTarget = &borrower;
    drag(QColor(255, 255, 0));
    // Cancel must leave the model alone as well: the opening colour is not the window's to put
    // back.
    picker().reject();
    expectColor(app().mForegroundColor, Vec4(0.2f, 0.4f, 0.6f, 0.5f));
}

TEST_F(ColorBoxesTest, ReleasingTheDropperHoldWithoutADropperDoesNothing)
{
    const Vec4 before = app().mForegroundColor;
    // The hold ends without having begun, so there is no picked colour to take over.
    window().deactivateScreenPicker(true);
    expectColor(app().mForegroundColor, before);
}

} // namespace
