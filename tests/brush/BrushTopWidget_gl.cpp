// The brush options bar on its own: refreshes that never write back, the eraser's
// targets, the polygon shape items, the pen pressure mask, the shown percentages, the
// presets menu's reopening guard and the brush icon's colours.
#include "brush/BasicDrawingTool.h"
#include "brush/BrushTopWidget.h"
#include "document/Favels.h"
#include "support/GUIHookRecorder.h"
#include "support/SmallDocument.h"
#include "support/SteppingClock.h"
#include "ui_BrushToolWidget.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds a fresh options bar over the application for each test. A test either changes settings,
// calls updateUI and reads the controls, or works the controls and reads the settings, so each
// direction can be checked alone. Tool settings outlive the bar, so TearDown resets several of
// them for the next test.
class BrushTopWidgetTest : public SmallDocument {
protected:
    // One entry for each call of the window's refresh callback, holding the flag it was called
    // with.
    std::vector<bool> reloads;
    std::unique_ptr<testsupport::GUIHookRecorder> hooks;
    std::unique_ptr<BrushTopWidget> bar;

    void SetUp() override
    {
        setUpWithTools();
        app().setTool(FavelApp::PAINT);
        // The recorder is made before the bar and dropped after it, so it is in place for the
        // bar's whole life.
        hooks = std::make_unique<testsupport::GUIHookRecorder>();
        bar = std::make_unique<BrushTopWidget>(
            nullptr, app(), BrushTopWidget::Window{[this](bool full) { reloads.push_back(full); }, [] { return true; }, {}});
        savedSides = BasicDrawingTool::mPolygonSides;
    }
    void TearDown() override
    {
        // The bar goes first, so the resets below run with no live control showing those settings.
        bar.reset();
        hooks.reset();
        BasicDrawingTool::mPolygonSides = savedSides;
        app().mEraseFavels = app().mEraseOutlines = true;
        app().setPressureMode(FavelApp::PRESSURE_SIZE);
        app().setTool(FavelApp::PAINT);
        SmallDocument::TearDown();
    }
    Ui_BrushToolWidget& form() { return bar->form(); }

private:
    int savedSides = 5;
};

TEST_F(BrushTopWidgetTest, RefreshingShowsTheSettingsWithoutWritingThemBack)
{
    app().setTool(FavelApp::SIMPLE_POLYGON);
    app().mPaintBlendMode = 2;
    app().setAlpha(0.3f);
    app().setBrushSize(3, true);
    app().mEraseFavels = false;
    BasicDrawingTool::mPolygonSides = 7;
    bar->updateUI();

    // This is the check that catches a write-back. A box showing 30 that wrote its value back
    // would store 0.3 again, so the value comparisons further down could pass even then.
    EXPECT_TRUE(reloads.empty());
    EXPECT_EQ(form().mBlendingBox->currentIndex(), 2);
    EXPECT_EQ(form().mAlphaBox->value(), 30);
    EXPECT_EQ(form().mBrushSizeBox->value(), 3);
    EXPECT_FALSE(form().mEraseFavelsBox->isChecked());
    EXPECT_FALSE(form().mPolyShapeBox->isHidden());
    EXPECT_EQ(app().mPaintBlendMode, 2);
    EXPECT_FLOAT_EQ(app().getAlpha(), 0.3f);
    EXPECT_EQ(BasicDrawingTool::mPolygonSides, 7);

    // Outside a refresh the same controls do write, and ask the window for a refresh.
    form().mBlendingBox->setCurrentIndex(1);
    form().mAlphaBox->setValue(45);
    EXPECT_EQ(app().mPaintBlendMode, 1);
    EXPECT_FLOAT_EQ(app().getAlpha(), 0.45f);
    // Two edits give exactly two requests. Opacity has a slider as well as this box, so a third
    // entry would mean that one edit was reported twice.
    EXPECT_EQ(reloads, (std::vector<bool>{false, false}));
}

TEST_F(BrushTopWidgetTest, TheEraseTargetsNeverEndBothOff)
{
    // The two targets before the click, which box is clicked, and the targets expected afterwards.
    struct Case {
        const char* name;
        bool favels, outlines;
        bool clickFavels;
        bool favelsAfter, outlinesAfter;
    };
    // The third row is the forced case: only outlines is on and its box is clicked, so outlines
    // goes off and favels is switched on in its place. The fourth row is its mirror image.
    const Case cases[] = {
        {"favels off, outlines on", true, true, true, false, true},
        {"outlines off, favels on", true, true, false, true, false},
        {"outlines off while favels is off", false, true, false, true, false},
        {"favels off while outlines is off", true, false, true, false, true},
        {"favels back on", false, true, true, true, true},
    };
    app().setTool(FavelApp::ERASE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app().mEraseFavels = c.favels;
        app().mEraseOutlines = c.outlines;
        // click() toggles what the box shows, so the boxes must first be brought in line with the
        // targets set above.
        bar->updateUI();
        (c.clickFavels ? form().mEraseFavelsBox : form().mEraseOutlinesBox)->click();
        EXPECT_EQ(app().mEraseFavels, c.favelsAfter);
        EXPECT_EQ(app().mEraseOutlines, c.outlinesAfter);
        // The box that was not clicked must follow too, since its target may have been switched on
        // for it.
        EXPECT_EQ(form().mEraseFavelsBox->isChecked(), c.favelsAfter);
        EXPECT_EQ(form().mEraseOutlinesBox->isChecked(), c.outlinesAfter);
    }
}

TEST_F(BrushTopWidgetTest, PolygonItemsSetTheSidesAndOnlyTheLastShowsTheBox)
{
    app().setTool(FavelApp::SIMPLE_POLYGON);
    bar->updateUI();
    ASSERT_EQ(form().mPolyShapeBox->count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(form().mPolyShapeBox->itemIcon(i).isNull()) << i;

    // Items 1 and 2 stand for fixed counts of 3 and 4 sides, so the sides box has nothing to offer
    // and stays hidden.
    form().mPolyShapeBox->setCurrentIndex(1);
    EXPECT_EQ(BasicDrawingTool::mPolygonSides, 3);
    EXPECT_TRUE(form().mPolySidesBox->isHidden());
    form().mPolyShapeBox->setCurrentIndex(2);
    EXPECT_EQ(BasicDrawingTool::mPolygonSides, 4);

    // The box is set while a fixed item is still chosen. Picking the last item must then take the
    // 9 from the box instead of keeping the 4 of the item before.
    form().mPolySidesBox->setValue(9);
    form().mPolyShapeBox->setCurrentIndex(3);
    EXPECT_EQ(BasicDrawingTool::mPolygonSides, 9);
    EXPECT_FALSE(form().mPolySidesBox->isHidden());
    form().mPolySidesBox->setValue(6);
    EXPECT_EQ(BasicDrawingTool::mPolygonSides, 6);
    // Qt shows this text in place of the number when a spin box stands at its minimum.
    EXPECT_EQ(form().mPolySidesBox->specialValueText(), "Circle");

    form().mPolyShapeBox->setCurrentIndex(0);
    EXPECT_EQ(BasicDrawingTool::mPolygonSides, 2);
    EXPECT_TRUE(form().mPolySidesBox->isHidden());
}

TEST_F(BrushTopWidgetTest, ThePressureMenuSumsTheCheckedBitsAndNoneClearsThem)
{
    QMenu* menu = bar->pressureMenu();
    ASSERT_EQ(menu->actions().size(), 7);
    EXPECT_EQ(menu->actions().front()->text(), "None");
    EXPECT_EQ(form().mPressureMenu->menu(), menu);

    // Starting from an empty mask means that each trigger below adds exactly one bit.
    app().setPressureMode(0);
    bar->updateUI();
    form().actionPressure_Alpha->trigger();
    EXPECT_EQ(app().getPressureMode(), FavelApp::PRESSURE_OPACITY);
    form().actionPressure_Flow->trigger();
    // 36 is 32 + 4, one bit for each of the two checked entries: the second trigger adds to the
    // mask and does not replace it.
    EXPECT_EQ(app().getPressureMode(), 36);

    // None wins over the checked entries; a refresh then shows only None checked.
    form().actionPressure_None->trigger();
    EXPECT_EQ(app().getPressureMode(), 0);
    bar->updateUI();
    EXPECT_TRUE(form().actionPressure_None->isChecked());
    EXPECT_FALSE(form().actionPressure_Alpha->isChecked());
    EXPECT_FALSE(form().actionPressure_Flow->isChecked());
    EXPECT_EQ(form().mPressureMenu->text().toStdString(), FavelApp::nameForPressureMask(0));
}

TEST_F(BrushTopWidgetTest, OpacityAndFlowShowAsRoundedPercent)
{
    // 55.6 rounds up to 56 and 55.4 down to 55. 0.29f is stored slightly below 0.29, so cutting
    // off the fraction could show 28.
    const std::pair<float, int> cases[] = {{0.556f, 56}, {0.554f, 55}, {0.29f, 29}, {1.0f, 100}};
    for (const auto& [value, shown] : cases) {
        SCOPED_TRACE(value);
        app().setAlpha(value);
        app().setFlow(value);
        bar->updateUI();
        EXPECT_EQ(form().mAlphaSlider->value(), shown);
        EXPECT_EQ(form().mAlphaBox->value(), shown);
        EXPECT_EQ(form().mFlowSlider->value(), shown);
    }
}

TEST_F(BrushTopWidgetTest, APresetsMenuJustClosedIsNotReopened)
{
    testsupport::SteppingClock clock(10.0);
    auto* menu = new QMenu(bar.get());
    menu->addAction("Preset");
    form().mBrushPresetsButton->setMenu(menu);
    // The refresh takes the menu over from the button. With no menu of its own the button does not
    // pop one up itself, and the bar decides on each press whether to open it.
    bar->updateUI();
    ASSERT_EQ(bar->presetsMenu(), menu);
    EXPECT_EQ(form().mBrushPresetsButton->menu(), nullptr);

    bar->showPresetsMenu(false);
    ASSERT_TRUE(menu->isVisible());
    // The press on the button closes the menu first, then reaches the bar.
    menu->hide();
    clock.advance(0.05);
    emit form().mBrushPresetsButton->pressed();
    EXPECT_FALSE(menu->isVisible());

    // The press is now 0.05 + 0.06 = 0.11 s after the menu closed, which is past the guard; the
    // one at 0.05 s was still inside it.
    clock.advance(0.06);
    emit form().mBrushPresetsButton->pressed();
    EXPECT_TRUE(menu->isVisible());
    menu->hide();

    // A press on the brush icon opens it too, a double-click does not.
    clock.advance(0.2);
    QLabel* icon = form().mBrushPreviewIcon;
    // The events go straight to the bar, not to the label, so the position has to be in the bar's
    // coordinates.
    const QPoint onIcon = icon->mapTo(bar.get(), icon->rect().center());
    const auto press = [&](QEvent::Type type) {
        QMouseEvent event(type, onIcon, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar.get(), &event);
    };
    // The guard has already run out here, so the menu stays closed because of the event's type and
    // not because of the time.
    press(QEvent::MouseButtonDblClick);
    EXPECT_FALSE(menu->isVisible());
    press(QEvent::MouseButtonPress);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
}

TEST_F(BrushTopWidgetTest, TheBrushIconShowsItsColoursInPlace)
{
    ImageData preview = ImageData::blank(2, 1);
    // Bytes in the order red, green, blue, alpha. Pure red shows up a swap of channels, which
    // would turn the pixel blue.
    const unsigned char red[] = {255, 0, 0, 255};
    std::copy(red, red + 4, preview.pixels);
    bar->setBrushPreviewIcon(preview);
    const QPixmap* shown = form().mBrushPreviewIcon->pixmap();
    ASSERT_TRUE(shown && !shown->isNull());
    EXPECT_EQ(shown->size(), QSize(2, 1));
    EXPECT_EQ(shown->toImage().pixel(0, 0), qRgba(255, 0, 0, 255));

    // An empty image clears the icon. The label may then return no pixmap or a null one, and both
    // count as cleared.
    bar->setBrushPreviewIcon(ImageData());
    EXPECT_TRUE(!form().mBrushPreviewIcon->pixmap() || form().mBrushPreviewIcon->pixmap()->isNull());
}

} // namespace
