// The built program's colour boxes: a click opens the floating picker, a drag in its
// saturation and value field recolours the box, and Cancel gives the box its colour back.
#include "support/ProgramOnDisplay.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

namespace {

class ColorBoxesProgram : public testsupport::ProgramTest {
protected:
    // The foreground box's middle, below the tool column's buttons.
    QPoint foregroundBox() { return {x().windowX() + 22, x().windowY() + 655}; }
    QColor boxColor() { return mDisplay.screenshot().pixelColor(foregroundBox()); }
    // The floating picker opens at the top left of the screen, over the window's corner.
    QImage pickerCorner() { return mDisplay.screenshot().copy(0, 0, 640, 410); }
};

TEST_F(ColorBoxesProgram, TheForegroundBoxOpensThePickerWhichRecoloursItLiveUntilCancel)
{
    start();
    const QColor opening = boxColor();
    const QImage closed = pickerCorner();
    click(foregroundBox());
    ASSERT_TRUE(testsupport::waitUntil([&] { return pickerCorner() != closed; })) << output();
    // The picker shows the box's colour as its opening colour.
    EXPECT_EQ(mDisplay.screenshot().pixelColor(480, 75), opening);

    // A drag towards the dark, grey corner of the saturation and value field.
    x().moveTo(300, 100);
    x().button(1, true);
    for (int step = 1; step <= 10; ++step)
        x().moveTo(300 - step * 25, 100 + step * 25);
    x().button(1, false);
    ASSERT_TRUE(testsupport::waitUntil([&] { return boxColor() != opening; }));
    const QColor dragged = boxColor();
    EXPECT_LT(dragged.value(), opening.value());
    EXPECT_LT(dragged.saturation(), opening.saturation());

    // Cancel.
    click({590, 366});
    EXPECT_TRUE(testsupport::waitUntil([&] { return boxColor() == opening; }))
        << "the box stays " << dragged.name().toStdString();
    EXPECT_TRUE(mDisplay.waitForOutput("Color Rejected!"));
}

} // namespace
