// The settings pane base: control wiring and the undo points it makes, the shared
// colour picker, the preview's mouse coordinates and what it forwards to its mode.
#include "color/ColorPicker.h"
#include "color/ColorPickerHost.h"
#include "foundation/Loggin.h"
#include "modes/FavelDrawerWidget.h"
#include "modes/ShardFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A pane whose controls write the shard mode's aspect-ratio numerator.
class RatioPane : public FavelDrawerWidget {
public:
    // Records the value before looking at the mode, so a pane whose mode is not a ShardDrawer
    // still shows what its controls sent; the cast then gives null and nothing else happens.
    void controlChanged(const int& value) override
    {
        values.push_back(value);
        if (auto* shards = dynamic_cast<ShardDrawer*>(mDrawer))
            shards->mNumerator = float(value);
    }
    // The cut to int lets both kinds of control share one list: 9.0 is recorded as 9.
    void controlChanged(const double& value) override { controlChanged(int(value)); }

    using FavelDrawerWidget::mSavedColor;
    using FavelDrawerWidget::mUpdatingUI;
    std::vector<int> values;
};

// A mode that remembers the colours its pane hands it and the presses it gets.
class ColourMode : public FavelDrawer {
public:
    std::string getName() override { return "ColourMode"; }
    void colorChanged(QMath::Vec4 color) override { colours.push_back(color); }
    void mousePressEvent(float x, float y, bool right, bool doubleClick) override
    {
        // The base handler still runs, so the override only adds a record of the two flags.
        FavelDrawer::mousePressEvent(x, y, right, doubleClick);
        lastRight = right;
        lastDouble = doubleClick;
    }
    std::vector<QMath::Vec4> colours;
    bool lastRight = false, lastDouble = false;
};

class DrawerPaneTest : public ShardTest {
protected:
    void SetUp() override
    {
        ShardTest::SetUp();
        pane = std::make_unique<RatioPane>();
        pane->setDrawer(shards);
        // Records the starting state before the count is read, so newUndoPoints() holds only what
        // the test body adds.
        app().createRenderModeUndoState(true, false);
        undoCount = app().getUndoCount();
    }
    int newUndoPoints() const { return app().getUndoCount() - undoCount; }

    std::unique_ptr<RatioPane> pane;
    int undoCount = 0;
};

TEST_F(DrawerPaneTest, ASliderDragChangesLiveAndMakesOneUndoPointOnRelease)
{
    QSlider slider;
    slider.setRange(0, 100);
    // Set before the hook-up, so the 10 is not among the recorded values.
    slider.setValue(10);
    pane->hookUpControl(&slider, true);
    // Puts the slider in its dragging state without a mouse. Tracking is on by default in Qt, so
    // each setValue still emits valueChanged while the slider is down.
    slider.setSliderDown(true);
    for (int v = 20; v <= 60; v += 10)
        slider.setValue(v);
    EXPECT_EQ(pane->values, (std::vector<int>{20, 30, 40, 50, 60}));
    EXPECT_EQ(newUndoPoints(), 0) << "nothing while dragging";
    slider.setSliderDown(false);
    EXPECT_EQ(newUndoPoints(), 1);
    EXPECT_FLOAT_EQ(shards->mNumerator, 60.0f);
}

TEST_F(DrawerPaneTest, ACheckBoxChangesAndMakesItsUndoPointOnRelease)
{
    QCheckBox box;
    pane->hookUpControl(&box);
    // click() changes the check state before it emits released, so the new value has reached the
    // mode by the time the undo point is made.
    box.click();
    EXPECT_EQ(pane->values, (std::vector<int>{Qt::Checked}));
    EXPECT_EQ(newUndoPoints(), 1);
}

TEST_F(DrawerPaneTest, SpinBoxesMakeTheirUndoPointWhenEditingFinishes)
{
    QSpinBox spin;
    spin.setRange(0, 50);
    QDoubleSpinBox doubleSpin;
    doubleSpin.setRange(0, 50);
    pane->hookUpControl(&spin);
    pane->hookUpControl(&doubleSpin);
    spin.setValue(7);
    doubleSpin.setValue(9.0);
    EXPECT_EQ(pane->values, (std::vector<int>{7, 9}));
    EXPECT_EQ(newUndoPoints(), 0);
    // setValue does not emit editingFinished, which Qt sends on Return or loss of focus, so the
    // test emits it by hand. Both boxes have changed, but only one finishes, hence one undo point.
    emit doubleSpin.editingFinished();
    EXPECT_EQ(newUndoPoints(), 1);
}

TEST_F(DrawerPaneTest, NoUndoPointWhileTheControlsAreBeingFilled)
{
    QSlider slider;
    pane->hookUpControl(&slider, true);
    // The flag stays up through press, change and release, the same sequence that makes one undo
    // point in the drag test.
    pane->mUpdatingUI = true;
    slider.setSliderDown(true);
    slider.setValue(42);
    slider.setSliderDown(false);
    EXPECT_EQ(newUndoPoints(), 0);
    pane->mUpdatingUI = false;
}

TEST_F(DrawerPaneTest, AComboBoxIsLoggedAndLeftUnconnected)
{
    const std::string line = "Don't know how to hook up a QComboBox\n";
    // The log belongs to the whole process and may already hold this line, so the test compares
    // counts from before and after instead of looking for the text alone.
    const auto mentions = [&] {
        const std::string log = Loggin::instance().fullLog();
        int n = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            ++n;
        return n;
    };
    const int before = mentions();
    QComboBox combo;
    // Adding the first item makes index 0 current, so setCurrentIndex(1) below is a real change
    // that a connected pane would have recorded.
    combo.addItems({"a", "b"});
    pane->hookUpControl(&combo, true);
    combo.setCurrentIndex(1);
    EXPECT_TRUE(pane->values.empty());
    EXPECT_EQ(mentions(), before + 1);
    pane->hookUpControl(nullptr, true); // only a console line
}

class DrawerPaneColourTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pane.setDrawer(&mode);
        pane.attachColorPickers(&pickers);
    }
    ColorPicker& picker() { return *pickers.getColorPicker(); }

    // Members are destroyed in reverse order, so the pane, which is handed pointers to the pickers
    // and the mode in SetUp, goes first.
    ColorPickerHost pickers{nullptr};
    ColourMode mode;
    RatioPane pane;
};

TEST_F(DrawerPaneColourTest, TheModeTakesColoursOnlyWhileThePaneIsTheClient)
{
    // The client is compared as a bare pointer, so the address of an int can stand for another
    // client.
    int other = 0;
    pickers.mColorPickerClient = &other;
    emit picker().currentColorChanged(QColor(255, 0, 0));
    EXPECT_TRUE(mode.colours.empty()) << "another client's colour";
    pickers.mColorPickerClient = &pane;
    emit picker().currentColorChanged(QColor(0, 255, 0));
    ASSERT_EQ(mode.colours.size(), 1u);
    EXPECT_EQ(mode.colours[0], QMath::Vec4(0, 1, 0, 1));
}

TEST_F(DrawerPaneColourTest, CancellingGivesBackTheSavedColour)
{
    pickers.mColorPickerClient = &pane;
    pane.mSavedColor = QColor(0, 0, 255);
    emit picker().currentColorChanged(QColor(255, 255, 0));
    // Yellow has already reached the mode as a live change. Rejecting does not take it back but
    // sends mSavedColor after it, so blue is the second entry.
    emit picker().rejected();
    ASSERT_EQ(mode.colours.size(), 2u);
    EXPECT_EQ(mode.colours.back(), QMath::Vec4(0, 0, 1, 1));
}

TEST_F(DrawerPaneColourTest, WithoutAPickerTheColourCallsDoNothing)
{
    RatioPane alone;
    // With a mode set, an empty colour list shows that the missing picker stops the calls, not a
    // missing mode.
    alone.setDrawer(&mode);
    alone.showColorPicker();
    alone.cancelColor();
    alone.colorChanged(QColor(1, 2, 3));
    EXPECT_TRUE(mode.colours.empty());
}

TEST_F(DrawerPaneColourTest, ARightDoubleClickReachesTheModeWithItsModifier)
{
    QMouseEvent press(QEvent::MouseButtonDblClick, QPointF(7, 9), Qt::RightButton, Qt::RightButton,
                      Qt::ControlModifier);
    QCoreApplication::sendEvent(&pane, &press);
    EXPECT_TRUE(mode.lastRight);
    EXPECT_TRUE(mode.lastDouble);
    // Control held during the press arrives in the mode as mMoveWholeShape.
    EXPECT_TRUE(mode.mMoveWholeShape);
    EXPECT_EQ(mode.getMousePos(), QMath::Vec3(7, 9, 0));
}

TEST_F(DrawerPaneColourTest, OnlyShiftAndSpaceReachTheCanvasKeys)
{
    FavelApp& app = FavelApp::instance();
    QKeyEvent alt(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(&pane, &alt);
    EXPECT_FALSE(app.optionDown()) << "Alt stays with the pane";
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QCoreApplication::sendEvent(&pane, &shift);
    EXPECT_TRUE(app.shiftDown());
    // The app remembers Shift between events, so the release has to get through as well. It also
    // leaves the shared app with Shift up for later tests.
    QKeyEvent shiftUp(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    QCoreApplication::sendEvent(&pane, &shiftUp);
    EXPECT_FALSE(app.shiftDown());
}

} // namespace
