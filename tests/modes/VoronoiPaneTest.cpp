// The Voronoi settings pane: slider and box pairs that set the lattice at once,
// each finished edit one undo point, the preset list and the reseed button.
#include "foundation/Prefs.h"
#include "modes/VoronoiDrawerWidget.h"
#include "modes/VoronoiFixture.h"
#include "support/LogTail.h"

#include "ui_VoronoiDrawer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class VoronoiPaneTest : public VoronoiTest {
protected:
    void SetUp() override
    {
        VoronoiTest::SetUp();
        pane = dynamic_cast<VoronoiDrawerWidget*>(voronoi->getUIWidget());
        ASSERT_NE(pane, nullptr);
        pane->updateUI();
        // The count is taken after this state is made, so newRecords() sees only what the test
        // itself adds.
        app().createRenderModeUndoState(true, false);
        records = app().getUndoCount();
    }

    Ui_VoronoiDrawer& ui() { return *pane->mUi; }
    int newRecords() const { return app().getUndoCount() - records; }
    // A drag that ends at position, then the release.
    static void drag(QSlider* slider, int position)
    {
        // setValue alone emits valueChanged but not sliderReleased, so the release is emitted by
        // hand. The same holds for editingFinished in type().
        slider->setValue(position);
        emit slider->sliderReleased();
    }
    static void type(QDoubleSpinBox* box, double value)
    {
        box->setValue(value);
        emit box->editingFinished();
    }

    VoronoiDrawerWidget* pane = nullptr;
    int records = 0;
};

TEST_F(VoronoiPaneTest, TheControlsShowTheModesDefaultsRounded)
{
    // 2/sqrt(3) = 1.1547...
    EXPECT_EQ(ui().mWidthSlider->value(), 1155);
    // The sliders hold whole thousandths, so a row offset of 0.5 is 500 and a jitter of 0.2 is
    // 200.
    EXPECT_EQ(ui().mRowOffsetSlider->value(), 500);
    EXPECT_EQ(ui().mJitterSlider->value(), 200);
    EXPECT_DOUBLE_EQ(ui().mRowOffsetBox->value(), 0.5);
    // Just below a thousandth shows that thousandth, not the one under it.
    voronoi->mWidth.jumpTo(std::nextafter(1.153f, 0.0f));
    // jumpTo changes the mode behind the pane's back, so the controls show the new width only
    // after this call. Cutting off 1152.9999 would give 1152, which is why the value has to be
    // rounded.
    pane->updateUI();
    EXPECT_EQ(ui().mWidthSlider->value(), 1153);
    EXPECT_EQ(ui().mWidthBox->text(), "1.153");
}

TEST_F(VoronoiPaneTest, AWidthSliderMoveSetsTheWidthAtOnceAndItsReleaseOneUndoPoint)
{
    // Without jitter the seeds lie exactly on the lattice, so the distance between two neighbours
    // in a row can be compared with the width below.
    voronoi->mJitter = 0;
    ui().mWidthSlider->setValue(1154);
    EXPECT_FLOAT_EQ(voronoi->mWidth.current, 1.154f);
    // The target moves along with the current value. If it stayed behind, the width would glide
    // back to it.
    EXPECT_FLOAT_EQ(voronoi->mWidth.target, 1.154f);
    EXPECT_EQ(ui().mWidthBox->text(), "1.154");
    EXPECT_EQ(newRecords(), 0) << "a move is live, not an undo point";
    emit ui().mWidthSlider->sliderReleased();
    EXPECT_EQ(newRecords(), 1);
    voronoi->generatePoints(false);
    EXPECT_NEAR(voronoi->cellAt(3, 2)->position.x - voronoi->cellAt(2, 2)->position.x, 1.154f, 1e-5f);
    app().undo(true);
    EXPECT_FLOAT_EQ(voronoi->mWidth.current, 1.1547005f);
    EXPECT_EQ(ui().mWidthSlider->value(), 1155);
}

TEST_F(VoronoiPaneTest, ATypedRowOffsetSurvivesOtherControlsEdits)
{
    type(ui().mRowOffsetBox, -0.5);
    EXPECT_FLOAT_EQ(voronoi->mRowOffset.current, -0.5f);
    // The box can hold -0.5 but the slider ends at 0, so the slider no longer tells the true
    // setting.
    EXPECT_EQ(ui().mRowOffsetSlider->value(), 0) << "the slider stops at its end";
    drag(ui().mDiagOffsetSlider, 333);
    drag(ui().mJitterSlider, 100);
    type(ui().mWidthBox, 0.8);
    // An edit that wrote all the controls back to the mode would replace -0.5 by the slider's 0.
    // Each edit may set only its own value.
    EXPECT_FLOAT_EQ(voronoi->mRowOffset.current, -0.5f);
    EXPECT_DOUBLE_EQ(ui().mRowOffsetBox->value(), -0.5);
    EXPECT_FLOAT_EQ(voronoi->mDiagonalOffset.current, 0.333f);
    EXPECT_FLOAT_EQ(voronoi->mJitter, 0.1f);
    EXPECT_FLOAT_EQ(voronoi->mWidth.current, 0.8f);
    // One record for each finished edit: row offset, diagonal offset, jitter and width.
    EXPECT_EQ(newRecords(), 4);
}

TEST_F(VoronoiPaneTest, TwentyEditsOfOtherSettingsLeaveAnUnevenWidthAlone)
{
    // One float step below 1.153, a width that neither the slider nor the box can express.
    const float width = std::nextafter(1.153f, 0.0f);
    voronoi->mWidth.jumpTo(width);
    pane->updateUI();
    for (int i = 0; i < 20; ++i) {
        QSlider* slider = i % 2 ? static_cast<QSlider*>(ui().mJitterSlider) : ui().mDiagOffsetSlider;
        drag(slider, 100 + i);
        type(i % 2 ? ui().mJitterBox : ui().mRowOffsetBox, 0.01 * i);
    }
    // The comparison is exact on purpose. EXPECT_FLOAT_EQ allows four float steps, so it would
    // accept a width that had been rounded to 1.153.
    EXPECT_EQ(voronoi->mWidth.current, width);
    EXPECT_EQ(voronoi->mWidth.target, width);
}

TEST_F(VoronoiPaneTest, APresetStartsItsGlideAndTheBoxShowsPresetAgain)
{
    const LogTail log;
    // Choosing the entry starts the glide, and the pane then sets the box back to its first text,
    // which runs the same handler again. That is why two lines are logged.
    ui().mPresetBox->setCurrentIndex(ui().mPresetBox->findText("Pixel"));
    EXPECT_EQ(ui().mPresetBox->currentText(), "Preset...");
    EXPECT_EQ(log.count("Animating to Pixel\n"), 1);
    EXPECT_EQ(log.count("Animating to Preset...\n"), 1) << "going back names no preset and only logs";
    EXPECT_FLOAT_EQ(voronoi->mJitter, 0.0f) << "the jitter is set at once";
    EXPECT_FLOAT_EQ(voronoi->mWidth.target, 1.0f);
    EXPECT_FLOAT_EQ(voronoi->mRowOffset.target, 0.0f);
    EXPECT_FLOAT_EQ(voronoi->mRowOffset.current, 0.5f) << "the lattice glides";
    EXPECT_EQ(newRecords(), 0) << "the glide records its own step when it ends";
}

TEST_F(VoronoiPaneTest, RandomizeReseedsTheJitterInOneUndoPoint)
{
    const uint32_t seed = voronoi->mSeed;
    // Fills the jitter table from the old seed, so that the value read next is a real one to
    // compare with.
    voronoi->generatePoints(false);
    const float before = voronoi->cellAt(4, 4)->jitter[0];
    ui().mReseedButton->click();
    EXPECT_NE(voronoi->mSeed, seed);
    EXPECT_NE(voronoi->cellAt(4, 4)->jitter[0], before);
    EXPECT_FLOAT_EQ(voronoi->mWidth.current, 1.1547005f);
    EXPECT_FLOAT_EQ(voronoi->mRowOffset.current, 0.5f);
    EXPECT_EQ(newRecords(), 1);
    app().undo(true);
    EXPECT_EQ(voronoi->mSeed, seed);
}

// The style shows in a custom line's ends: square ones plain, the corners' miters trippy.
TEST_F(VoronoiPaneTest, TheOutlineStyleShowsOnlyInTheExperimentalModeAndReachesTheMode)
{
    // The order matters: the last pass leaves the experimental mode on for the clicks below.
    // isHidden() reads the widget's own flag, so the result does not depend on whether the pane's
    // window is shown.
    for (bool experimental : {false, true}) {
        Prefs::instance().ExpOn = experimental;
        pane->updateUI();
        EXPECT_EQ(!ui().mTeskOutlinesBox->isHidden(), experimental);
        EXPECT_EQ(!ui().mFavpIcon->isHidden(), experimental);
    }
    lattice(1.1547005f, 0.5f, 0.0f);
    const VoronoiCell& cell = *voronoi->cellAt(6, 6);
    QMath::Vec3 start, end, startOffset, endOffset;
    // The box starts unchecked, so the first click turns the style on and the second turns it off.
    for (bool trippy : {true, false}) {
        ui().mTeskOutlinesBox->click();
        EXPECT_EQ(ui().mTeskOutlinesBox->isChecked(), trippy);
        voronoi->getFavelLine(6, 6, 2, start, end, startOffset, endOffset, 0, 0);
        EXPECT_EQ(startOffset, trippy ? cell.miters[2] : cell.normals[2]);
    }
    // Prefs is one object for the whole process, so the setting would otherwise carry over into
    // later tests.
    Prefs::instance().ExpOn = false;
}

} // namespace
