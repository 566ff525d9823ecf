// The timeline's layer controls, thumbnail-size slider, frame-count box and row check
// boxes on a small document offscreen: what each changes and how it is undone.
#include "animation/TimelinePanelFixture.h"

#include "document/Cel.h"
#include "foundation/Prefs.h"
#include "layers/ShaderProperties.h"
#include "panels/ZwLabeledSlider.h"
#include "panels/ZwSnappingSlider.h"
#include "support/ModalAnswerer.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QSpinBox>

#include <set>
#include <string>

using testsupport::ModalAnswerer;

namespace {

// Shows the panel before a test begins, so the widgets reached through ui() are live and their
// signals run the panel's own handlers. Preparations go through withoutRecords(), which keeps them
// out of the records and undo counts that the tests check afterwards.
class TimelineControls : public TimelinePanel {
protected:
    void SetUp() override
    {
        TimelinePanel::SetUp();
        showIn(true);
    }
    static float opacityAt(int layer, int frame) { return app().getLayer(layer)->dynamicData(frame, true).opacity; }
    // The names of the records since the set-up; one step when all carry one name.
    static std::set<std::string> recordNames()
    {
        std::set<std::string> names;
        // A linked record counts under its linkName, so records of different names joined by one
        // link give a single entry. The set says nothing of how many records there were.
        for (const Record& r : records())
            names.insert(r.linkName.empty() ? r.name : r.linkName);
        return names;
    }
    // A check box of a layer-tree row, sending to the panel as the rows' boxes do.
    std::unique_ptr<QCheckBox> rowBox(const char* what, int layer, int property, bool checked, bool byState)
    {
        auto box = std::make_unique<QCheckBox>();
        box->setWhatsThis(what);
        box->setProperty("LayerID", layer);
        box->setProperty("PropertyID", property);
        // Set before the connection is made, so the starting state sends nothing to the panel.
        box->setChecked(checked);
        // The two signals differ in what they carry: stateChanged sends a Qt::CheckState number, 0
        // or 2 here, while toggled sends a bool. The slots are looked up by their text at run
        // time, so renaming one in the panel still compiles and merely leaves the box unconnected.
        if (byState)
            QObject::connect(box.get(), SIGNAL(stateChanged(int)), line, SLOT(checkboxHit(int)));
        else
            QObject::connect(box.get(), SIGNAL(toggled(bool)), line, SLOT(boolHit(bool)));
        return box;
    }
};

TEST_F(TimelineControls, AnOpacityDragIsOneStepKeyedAtTheFrameItsRowUses)
{
    struct Case {
        bool animated;
        int keyedFrame; // where the drag at frame 5 stores the value
    };
    // The current frame is 5 in both cases. A row that is not animated has one value for the whole
    // timeline and stores it at frame 0; an animated row gets a key at frame 5.
    for (const Case& c : {Case{false, 0}, Case{true, 5}}) {
        SCOPED_TRACE(c.animated ? "animated" : "unanimated");
        restart();
        withoutRecords([&] {
            app().getLayer(1)->mBuiltIn[Layer::OpacityRow].animated = c.animated;
            app().setCel(1, 5);
        });
        line->updateUI();
        ASSERT_EQ(ui().mOpacitySlider->value(), 255);
        // Two values before the release stand for a drag through 200 to 128. Both changes have to
        // end up in one undo step holding the last value.
        ui().mOpacitySlider->setValue(200);
        ui().mOpacitySlider->setValue(128);
        emit ui().mOpacitySlider->sliderReleased();

        EXPECT_EQ(app().getUndoCount(), 1);
        EXPECT_EQ(recordNames().size(), 1u);
        // 128 of the slider's 255 is 128 / 255 = 0.50196.
        EXPECT_NEAR(opacityAt(1, c.keyedFrame), 0.50196f, 1e-5);
        const ShaderProperties& row = app().getLayer(1)->mBuiltIn[Layer::OpacityRow];
        EXPECT_TRUE(row.hasKeyAtFrame(c.keyedFrame));
        // The key at frame 5 must leave the value at frame 0 alone. Without animation frame 0 is
        // itself the changed frame, so the check makes sense for the animated row alone.
        if (c.animated) {
            EXPECT_FLOAT_EQ(opacityAt(1, 0), 1.0f);
        }
        // The neighbouring layer keeps its opacity: the slider acts on the current layer, which is
        // 1.
        EXPECT_FLOAT_EQ(opacityAt(0, c.keyedFrame), 1.0f);
        EXPECT_EQ(ui().mOpacitySlider->value(), 128);

        app().undo(false);
        EXPECT_FLOAT_EQ(opacityAt(1, c.keyedFrame), 1.0f);
    }
}

TEST_F(TimelineControls, TheGlowSliderStoresItsAdjustedValueAndTheSpinBoxesTheirOwn)
{
    ZwSnappingSlider& glow = *ui().mGlowSlider;
    const int raw = glow.minimum() + (glow.maximum() - glow.minimum()) / 3;
    // The slider is asked what it makes of the raw position while its signals are blocked, so the
    // panel stores nothing during the probe.
    glow.blockSignals(true);
    const int before = glow.value();
    glow.setValue(raw);
    const float adjusted = glow.adjustedValue();
    // Back to the old position, because a slider emits valueChanged only when its value differs.
    // Left at raw, the setValue below would send nothing.
    glow.setValue(before);
    glow.blockSignals(false);
    // If both values were equal, the check below could not tell which of them was stored.
    ASSERT_NE(adjusted, float(raw));

    glow.setValue(raw);
    emit glow.sliderReleased();
    EXPECT_FLOAT_EQ(app().getLayer(0)->dynamicData(0, true).glow, adjusted);

    ui().mOpacitySpinner->setValue(0.25);
    EXPECT_FLOAT_EQ(opacityAt(0, 0), 0.25f);
    // The slider position is cut, not rounded: 0.25 * 255 = 63.75 gives 63.
    EXPECT_EQ(ui().mOpacitySlider->value(), int(0.25f * 255));
}

TEST_F(TimelineControls, TheFrameCountBoxAddsOrRemovesTheLastFramesAsOneStep)
{
    // One entry typed into the box: the count, the answer given to a question if one comes, the
    // frames the document then has and the question expected, empty for none.
    struct Case {
        const char* what;
        int count;
        QMessageBox::StandardButton answer;
        int frames;
        const char* question;
    };
    // The document starts with 24 frames and has cels at frames 10 and 20. A count of 21 keeps
    // frames 0 to 20 and loses no cel, 20 drops the cel at frame 20, and 10 would drop both.
    const Case cases[] = {
        {"same value", 24, QMessageBox::Yes, 24, ""},
        {"zero", 0, QMessageBox::Yes, 24, ""},
        {"beyond the limit", 2049, QMessageBox::Yes, 24, ""},
        {"plus three", 27, QMessageBox::Yes, 27, ""},
        {"no cel lost", 21, QMessageBox::Yes, 21, ""},
        {"one cel lost, No", 20, QMessageBox::No, 24, "Deleting these frames will remove 1 cel. Continue?"},
        {"one cel lost, Yes", 20, QMessageBox::Yes, 20, "Deleting these frames will remove 1 cel. Continue?"},
        // The document keeps the frame of its only cel: the box shows the count it kept.
        {"two cels lost, one kept", 10, QMessageBox::Yes, 11, "Deleting these frames will remove 2 cels. Continue?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        withoutRecords([] {
            app().addCel(1, 10, Cel::FavelCel);
            app().addCel(2, 20, Cel::FavelCel);
            app().setCel(0, 3);
        });
        line->updateUI();
        // Taken before the change, to prove below that undo brings back the lost cels as well as
        // the frames.
        const int cels = app().getCelCount();
        // The handler refuses what the box cannot hold even when it would.
        ui().mFrameCountBox->setRange(0, 4096);
        // Has to exist before the box is changed, since the question is modal and is answered
        // while the handler is still running.
        ModalAnswerer answerer(c.answer);
        ui().mFrameCountBox->setValue(c.count);
        // setValue alone does not emit editingFinished, so the end of typing is signalled by hand.
        emit ui().mFrameCountBox->editingFinished();

        EXPECT_EQ(answerer.texts().isEmpty() ? "" : answerer.texts().back().toStdString(), c.question);
        EXPECT_EQ(app().getNumAnimationFrames(), c.frames);
        // For 0 and 2049 the handler refuses the count, and what the box shows afterwards is left
        // unchecked.
        if (c.count >= 1 && c.count <= 2048) {
            EXPECT_EQ(ui().mFrameCountBox->value(), c.frames);
        }
        // 24 frames mean that nothing happened, be it the same value, a refused count or the
        // answer No. None of these may leave an undo step.
        if (c.frames == 24) {
            EXPECT_EQ(app().getUndoCount(), 0);
        } else {
            // Removing frames and cels may take several records, but they share one name and a
            // single undo reverts them all.
            EXPECT_EQ(recordNames(), std::set<std::string>{"Change Frame Count"});
            app().undo(false);
            EXPECT_EQ(app().getNumAnimationFrames(), 24);
            EXPECT_EQ(app().getCelCount(), cels);
        }
    }
}

TEST_F(TimelineControls, TheSizeSlidersReleaseKeepsPreviewsWhenSmallerAndRebuildsThemWhenLarger)
{
    // The size is a preference, which outlives the panel: later tests draw at the stored one.
    struct KeptPreviewSize {
        const int size = Prefs::instance().TimelinePreviewSize;
        // Being a destructor, it also restores and writes the size when the test body is left
        // early.
        ~KeptPreviewSize()
        {
            Prefs& prefs = Prefs::instance();
            prefs.TimelinePreviewSize = size;
            prefs.write();
        }
    } kept;
    withoutRecords([] { app().addCel(0, 0, Cel::FavelCel); });
    Cel& cel = *app().getCelAtIndex(0);
    ZwLabeledSlider& size = *ui().mScaleSlider;
    struct Case {
        float to;
        bool rebuilt;
    };
    // Each size is compared with the one before it, so the order matters: 40 is smaller than the
    // starting size, 96 is larger than 40, and 64 is smaller than 96 although larger than 40. The
    // first case needs a starting size that is not below 40.
    for (const Case& c : {Case{40.0f, false}, Case{96.0f, true}, Case{64.0f, false}}) {
        SCOPED_TRACE(c.to);
        // Emptied so that a note from the previous case cannot pass for a rebuild in this one; an
        // empty note afterwards means the preview was kept.
        cel.mPreviewNote.clear();
        size.setAdjustedValue(c.to);
        emit size.sliderReleased();
        // Compared with what the slider settled on, cut to a whole number, and not with c.to,
        // which the slider may adjust.
        EXPECT_EQ(Prefs::instance().TimelinePreviewSize, int(size.adjustedValue()));
        EXPECT_EQ(cel.mPreviewNote, c.rebuilt ? "Preview size changed" : "");
        EXPECT_EQ(line->celIconSize().height(), int(size.adjustedValue()));
    }
}

TEST_F(TimelineControls, TheLayerSwitchesActOnTheLayerTheirBoxNames)
{
    struct Case {
        const char* what;
        int layer;
        bool checked; // the box's state before the click
        // A pointer to the member, so that one loop can read a different switch of the layer in
        // each case.
        bool Layer::StaticProps::*flag;
    };
    const Case cases[] = {
        {"MasterViz", 2, true, &Layer::StaticProps::visible},
        {"MasterLock", 1, false, &Layer::StaticProps::locked},
        {"MasterOnionSkin", 2, false, &Layer::StaticProps::onionSkin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app().clearUndo();
        const auto box = rowBox(c.what, c.layer, -1, c.checked, false);
        // A click flips the box and sends the new state: MasterViz starts checked, so layer 2
        // receives false and is hidden.
        box->click();
        EXPECT_EQ(app().getLayer(c.layer)->mStatic.*c.flag, !c.checked);
        // Layer 0 must keep its defaults, visible but neither locked nor onion-skinned. The
        // comparison is true for the visible flag alone, which is just the value expected of each.
        EXPECT_EQ(app().getLayer(0)->mStatic.*c.flag, c.flag == &Layer::StaticProps::visible);
        EXPECT_EQ(recordNames(), std::set<std::string>{"Set Layer Data"});
        app().undo(false);
        EXPECT_EQ(app().getLayer(c.layer)->mStatic.*c.flag, c.checked);
    }
    app().clearUndo();
    // No layer has the number 7, so the click must be dropped without a record.
    const auto nowhere = rowBox("MasterLock", 7, -1, false, false);
    nowhere->click();
    EXPECT_EQ(app().getUndoCount(), 0);
}

TEST_F(TimelineControls, ThePropertySwitchesRecordOnlyAChange)
{
    // The reference is held across undo, so these checks also need the undo to restore the row in
    // place.
    ShaderProperties& glow = app().getLayer(1)->mBuiltIn[Layer::GlowRow];
    // This box reports through stateChanged to checkboxHit, while the PropertyAnimated boxes below
    // go through toggled to boolHit.
    const auto viz = rowBox("PropertyViz", 1, Layer::GlowRow, true, true);
    viz->click();
    EXPECT_FALSE(glow.enabled);
    EXPECT_EQ(app().getUndoCount(), 1);
    app().undo(false);
    EXPECT_TRUE(glow.enabled);

    struct Case {
        const char* what;
        int property;
    };
    // Already so, or naming no row: nothing is recorded.
    for (const Case& c : {Case{"PropertyAnimated", Layer::GlowRow}, Case{"PropertyAnimated", 99}}) {
        SCOPED_TRACE(c.property);
        app().clearUndo();
        const auto box = rowBox(c.what, 1, c.property, true, false);
        // Written straight into the row so that it already holds what the box is about to send.
        // The box was made checked, so unchecking it does emit toggled(false).
        glow.animated = false;
        box->setChecked(false);
        EXPECT_EQ(app().getUndoCount(), 0);
        EXPECT_FALSE(glow.animated);
    }
    const auto animated = rowBox("PropertyAnimated", 1, Layer::GlowRow, false, false);
    animated->click();
    EXPECT_TRUE(glow.animated);
    EXPECT_EQ(app().getUndoCount(), 1);
    app().undo(false);
    EXPECT_FALSE(glow.animated);
}

} // namespace
