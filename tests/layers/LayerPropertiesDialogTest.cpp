// The layer properties dialog's form and General page, offscreen: the pages and
// controls each layer type shows, the values it writes, and the grid colour picker.
#include "color/ColorPicker.h"
#include "foundation/Settings.h"
#include "panels/HelpButton.h"

#include "LayerPropertiesFixture.h"

#include <QTest>

namespace {

// Opens the layer properties dialog for different current layers and checks what its form shows
// and what its controls write into the document. The first test holds a table of layer types, with
// one Shown per type naming the pages and boxes expected. The others set a spinner, slider or
// check box as a user would, then read the layer's static or per-frame values back. Values per
// frame go to the current frame only where their row is animated; otherwise they count for every
// frame. The colour picker and help button tests come last.
struct Shown {
    bool blending, animation, opacity, glow, blockGlow, wrap, grid, image, halftone;
};

// isHidden tells whether the widget itself was hidden. isVisible would be false for each one here,
// as it also needs the dialog to be on screen.
bool shown(const QWidget* w) { return !w->isHidden(); }

} // namespace

TEST_F(LayerProperties, EachLayerTypeShowsItsPagesAndControls)
{
    struct Case {
        const char* what;
        std::function<int()> make;
        Shown expected;
    } cases[] = {
        {"favel layer", [] { return 0; }, {true, true, true, true, true, true, true, false, true}},
        {"pixel layer", [] { return app().addPixelLayer(false)->mNumber; },
         {true, true, true, true, true, true, false, true, false}},
        {"adjustment layer", [] { return app().addLayer(Layer::LayerAdjustment)->mNumber; },
         {false, false, true, false, false, false, false, false, false}},
        {"group", [] { return app().addLayer(Layer::LayerGroup)->mNumber; },
         {true, false, true, true, false, false, false, false, false}},
        {"root", [] { return -1; }, {false, false, false, false, false, false, false, false, false}},
        {"favel mask", [] { return app().addMaskForLayer(1)->mNumber; },
         {false, true, true, false, false, true, true, false, true}},
    };
    // The cases share one document, which grows as they run. Each one makes its layer, makes it
    // current and only then opens the dialog, because the dialog shows the current layer.
    for (const Case& c : cases) {
        const int n = c.make();
        app().setLayerAndFrameDirectly(n, 0);
        open();
        const Shown& e = c.expected;
        // Items 1 and 2 of the top list are the Blending and Animation pages. Item 0, General, is
        // the one selected after opening.
        EXPECT_EQ(!ui().mTopList->item(1)->isHidden(), e.blending) << c.what;
        EXPECT_EQ(!ui().mTopList->item(2)->isHidden(), e.animation) << c.what;
        EXPECT_EQ(shown(ui().mOpacityGroup), e.opacity) << c.what;
        EXPECT_EQ(shown(ui().mGlowGroup), e.glow) << c.what;
        EXPECT_EQ(shown(ui().mBlockGlowBox), e.blockGlow) << c.what;
        EXPECT_EQ(shown(ui().mWrapRow), e.wrap) << c.what;
        EXPECT_EQ(shown(ui().mGridGroup), e.grid) << c.what;
        EXPECT_EQ(shown(ui().ImageBox), e.image) << c.what;
        // The halftone box is checked for being enabled, not for being shown, unlike the other
        // controls.
        EXPECT_EQ(ui().mHalftoneBox->isEnabled(), e.halftone) << c.what;
        EXPECT_EQ(ui().mTopList->currentRow(), 0) << c.what;
        EXPECT_TRUE(shown(ui().mGeneralBox) && !shown(ui().mBlendWidget) && !shown(ui().mShaderArea)) << c.what;
        // The root has number -1 and shows a fixed title in its name box, so its name is not
        // looked up with getLayer.
        const bool root = n == -1;
        EXPECT_EQ(ui().mNameBox->isEnabled(), !root) << c.what;
        EXPECT_EQ(ui().mNameBox->text().toStdString(), root ? "Document Properties" : app().getLayer(n)->mStatic.name)
            << c.what;
    }
    EXPECT_EQ(dialog->windowTitle(), "Layer Properties");
    EXPECT_EQ(dialog->size(), QSize(520, 520));
}

TEST_F(LayerProperties, CustomResolutionDerivesPixelsPerFavelFromTheCel)
{
    Layer* pixels = app().addPixelLayer(false);
    const int n = pixels->mNumber;
    app().setLayerAndFrameDirectly(n, 0);
    Cel* cel = pixels->getCelAtFrame(0);
    ASSERT_TRUE(cel);
    // The first entry of the image transform is its scale, and the dialog is expected to store the
    // inverse: a scale of 0.5 would give 2 pixels per cell.
    const float scale = cel->getImageTransform(0)[0];
    // Guards the division below, as a scale near 0 would make the expected value meaningless.
    ASSERT_GT(scale, 0.01f);
    struct Case {
        const char* what;
        int layer, frame;
        float expected;
    } cases[] = {{"a cel", n, 0, 1.0f / scale}, {"the root", -1, 0, 0.0f}};
    for (const Case& c : cases) {
        app().setLayerAndFrameDirectly(c.layer, c.frame);
        // Cleared before opening, so a value left from before cannot pass for a derived one. The
        // root has no cel to derive from and keeps 0, though its mode still becomes 1.
        app().document().currentLayerOrRoot()->mStatic.pixelsPerCell = 0.0f;
        open();
        ui().mImageSizeModeBox->setCurrentIndex(1);
        EXPECT_FLOAT_EQ(app().document().currentLayerOrRoot()->mStatic.pixelsPerCell, c.expected) << c.what;
        EXPECT_EQ(app().document().currentLayerOrRoot()->mStatic.imageSizeMode, 1) << c.what;
        EXPECT_TRUE(ui().mPixelSizeSpinner->isEnabled()) << c.what;
    }
    // Without a cel at the current frame the value stays 0.
    app().setLayerAndFrameDirectly(0, 0);
    layer(0).mStatic.pixelsPerCell = 0.0f;
    // Layer 0 loses its cel at the current frame, so there is no scale to start from.
    app().removeCel(layer(0).getCelAtFrame(0)->mIndex);
    open();
    ui().mImageSizeModeBox->setCurrentIndex(2);
    EXPECT_EQ(layer(0).mStatic.pixelsPerCell, 0.0f);
    EXPECT_EQ(layer(0).mStatic.imageSizeMode, 0);
}

TEST_F(LayerProperties, TypedValuesWriteFrameZeroUnlessTheRowIsAnimated)
{
    open();
    ui().mOpacitySpinner->setValue(0.5);
    // The opacity row is not animated, so the value typed at the current frame holds at each of
    // the four frames.
    for (int f = 0; f < 4; ++f)
        EXPECT_FLOAT_EQ(layer().dynamicData(f, false).opacity, 0.5f) << f;
    // The slider counts 200 steps per unit, so 0.5 lands on 100.
    EXPECT_EQ(ui().mOpacitySlider->value(), 100);
    ui().mKeyOpecityBox->setChecked(true);
    ASSERT_TRUE(layer().getProperty(Layer::OpacityRow)->animated);
    // The row is animated now, so the same spinner writes a key at the current frame, 2, and frame
    // 0 keeps its 0.5.
    ui().mOpacitySpinner->setValue(0.25);
    EXPECT_FLOAT_EQ(layer().dynamicData(2, false).opacity, 0.25f);
    EXPECT_TRUE(layer().dynamicData(2, false).opacityKey);
    EXPECT_FLOAT_EQ(layer().dynamicData(0, false).opacity, 0.5f);
    // This slider counts 1000 steps per unit, so 250 is 0.25. The grid row is still not animated,
    // so the value reads the same at frame 3.
    ui().mGridWidthSlider->setValue(250);
    EXPECT_DOUBLE_EQ(ui().mGridWidthSpinner->value(), 0.25);
    EXPECT_FLOAT_EQ(layer().dynamicData(3, false).gridWidth, 0.25f);
}

TEST_F(LayerProperties, TheGlowBoxTakesTenWhileItsSliderPinsAtTwo)
{
    open();
    // Shown, the slider is wide enough that only positions near its stop snap.
    dialog->show();
    // Ten is beyond the slider's range. Moving the slider to its stop must not feed that stop's
    // value back into the spinner or the layer.
    ui().mGlowSpinner->setValue(10.0);
    EXPECT_FLOAT_EQ(layer().dynamicData(2, false).glow, 10.0f);
    EXPECT_DOUBLE_EQ(ui().mGlowSpinner->value(), 10.0);
    EXPECT_EQ(ui().mGlowSlider->value(), ui().mGlowSlider->maximum());
    // At 100 steps per unit this is a glow of 1.0, so the slider still writes when it is the
    // control that moves.
    ui().mGlowSlider->setValue(100);
    EXPECT_FLOAT_EQ(layer().dynamicData(2, false).glow, 1.0f);
}

TEST_F(LayerProperties, StaticBoxesGoThroughOneRecordEach)
{
    open();
    ui().mHalftoneBox->setChecked(true);
    // The box is the inverse of the stored value: unchecking "block glow" sets passGlow.
    ui().mBlockGlowBox->setChecked(false);
    ui().mWrapBox->setCurrentIndex(2);
    EXPECT_TRUE(layer().mStatic.halftone);
    EXPECT_TRUE(layer().mStatic.passGlow);
    EXPECT_EQ(layer().mStatic.tilingMode, 2);
    // Three controls were changed, so there are three undo records, and likewise three dialog
    // snapshots.
    ASSERT_EQ(app().getUndoCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(app().getUndoState(i)->name, "Set Layer Data") << i;
    EXPECT_EQ(dialog->snapshots().size(), 3u);
}

TEST_F(LayerProperties, ReturnAndEscapeWithThePickerShownCloseOnlyThePicker)
{
    // An unchecked grid group disables its colour button.
    layer().getProperty(Layer::GridRow)->enabled = true;
    // A copy taken before the picker opens, used to check that Escape brings back both the colour
    // and the key flag.
    const Layer::DynamicProps before = layer().dynamicData(2, false);
    open();
    dialog->show();
    const QColor red(255, 0, 0);
    // Escape comes first because it restores the starting values, so the Return pass begins from
    // the same state.
    for (int key : {Qt::Key_Escape, Qt::Key_Return}) {
        ui().mGridColorButton->click();
        ASSERT_TRUE(dialog->colorPicker()->isVisible());
        EXPECT_FALSE(ui().Everything->isVisible());
        // Emitted directly in place of a click in the picker. The colour reaches the layer at
        // once, before the picker is closed, so Escape has something to take back.
        emit dialog->colorPicker()->currentColorChanged(red);
        EXPECT_EQ(layer().dynamicData(2, false).gridColor, QMath::Vec4(1, 0, 0, 1));
        EXPECT_TRUE(layer().dynamicData(2, false).gridKey);
        // The key goes to the dialog and not to the picker. While the picker is up, the dialog
        // must close that alone and bring its form back at the old size.
        QTest::keyClick(dialog.get(), Qt::Key(key));
        EXPECT_FALSE(dialog->colorPicker()->isVisible()) << key;
        EXPECT_TRUE(dialog->isVisible()) << key;
        EXPECT_TRUE(ui().Everything->isVisible()) << key;
        EXPECT_EQ(dialog->size(), QSize(520, 520)) << key;
        const Layer::DynamicProps now = layer().dynamicData(2, false);
        if (key == Qt::Key_Escape) {
            EXPECT_EQ(now.gridColor, before.gridColor);
            EXPECT_EQ(now.gridKey, before.gridKey);
        } else {
            EXPECT_EQ(now.gridColor, QMath::Vec4(1, 0, 0, 1));
        }
    }
    EXPECT_FALSE(dialog->accepted());
}

TEST_F(LayerProperties, TheHelpButtonOpensOurPage)
{
    const std::string settings = testfiles::inHome("defaults.txt");
    testfiles::writeFile(settings, "helpServer = https://help.example\n");
    Settings::load(settings);
    open();
    EXPECT_EQ(ui().mHelpButton->helpAddress(), "https://help.example/wiki/Reference/Layer_Properties");
    // Loads the file again without the address, so it does not stay set for tests that run later.
    testfiles::writeFile(settings, "helpServer =\n");
    Settings::load(settings);
}
