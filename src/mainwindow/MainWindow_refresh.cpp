// The refresh of every control from the model: the window keeps no copy of the model's
// values, it re-reads them after each change. Controls emit their value-changed signals
// meanwhile; the window's slots ignore them because mRefreshing is set.
#include "mainwindow/MainWindow.h"

#include "animation/PreviewWindow.h"
#include "animation/Timeline.h"
#include "brush/BrushEditorWidget.h"
#include "brush/BrushTopWidget.h"
#include "brush/PixelBrush.h"
#include "color/ColorPicker.h"
#include "color/PaletteWindow.h"
#include "color/RGBPicker.h"
#include "commands/Akt.h"
#include "commands/RadialMenu.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "document/RenderData.h"
#include "foundation/Prefs.h"
#include "foundation/Loggin.h"
#include "geometry/FavelDrawer.h"
#include "layers/LayerPicker.h"
#include "mainwindow/ToolOptionsStrip.h"
#include "modes/FavelDrawerWidget.h"
#include "modes/RenderOptions.h"
#include "panels/FloaterContainer.h"
#include "panels/GlowWidget.h"
#include "panels/GridWidget.h"
#include "panels/InfoTab.h"
#include "render/GLWidget.h"
#include "textures/TextureTab.h"
#include "tools/ToolBase.h"
#include "ui_CropToolWidget.h"
#include "ui_FreeTransformToolWidget.h"
#include "ui_GradientToolWidget.h"
#include "ui_GridToolWidget.h"
#include "ui_LayerTransformToolWidget.h"
#include "ui_MainWindow.h"

#include <QMenu>
#include <QScrollBar>

#include <vector>

namespace {

// Sets the value only when it differs, so that an unchanged control emits nothing.
template <typename Control>
void setIfDifferent(Control* control, int value)
{
    if (control->value() != value)
        control->setValue(value);
}

// The four mode buttons are compared with the same value, so at most one of them is told to be
// checked.
void refreshToolForms(ToolOptionsStrip& strip, FavelApp& app)
{
    Ui_GridToolWidget& grid = strip.gridForm();
    grid.mNormalButton->setChecked(app.mGridToolMode == FavelApp::GRID_MODE_NORMAL);
    grid.mEraseButton->setChecked(app.mGridToolMode == FavelApp::GRID_MODE_ERASE);
    grid.mFillButton->setChecked(app.mGridToolMode == FavelApp::GRID_MODE_FILL);
    grid.mFillEraseButton->setChecked(app.mGridToolMode == FavelApp::GRID_MODE_FILL_ERASE);
    // The width is read as a signed byte, so a stored byte of 255 shows as -1. Slider and spinner
    // get the same number.
    grid.mLineWidthSlider->setValue(int(int8_t(app.mOutlineWidth)));
    grid.mLineWidthSpinner->setValue(int(int8_t(app.mOutlineWidth)));

    Ui_GradientToolWidget& fill = strip.gradientForm();
    // The model keeps a fraction and the controls show a percentage with the rest cut off: 0.5
    // gives 50.
    const int tolerance = int(app.mFillTolerance * 100.0f);
    fill.mTolBox->setValue(tolerance);
    fill.mTolerance->setValue(tolerance);
    // Selection and fill tools share these two boxes, and the tool in use decides which pair of
    // model flags they show. A slot that writes the boxes back has to make the same choice.
    const bool selecting = app.usingSelectionTool();
    fill.mContiguousBox->setChecked(selecting ? app.mSelectContiguous : app.mFillContiguous);
    fill.mAllLayersBox->setChecked(selecting ? app.mSelectAllLayers : app.mFillAllLayers);
    fill.mReverseBox->setChecked(app.mGradientReversed);
    fill.mReverseBox->setVisible(app.getCurrentToolSlot() == FavelApp::GRADIENT);
    fill.mAllLayersBox->setVisible(app.imageCelSelected());
}

// The current display mode's settings panel, or null.
FavelDrawerWidget* modePanel(FavelApp& app)
{
    // Null both when no mode is current and when the mode has no panel, so callers need only one
    // check.
    FavelDrawer* mode = app.getCurrentDrawer();
    return mode ? mode->getUIWidget() : nullptr;
}

// The display mode's brush bar gives way to a tool that hides it, unless it is empty anyway.
void refreshModeBrushSpot(Ui_MainWindow& ui, FavelApp& app)
{
    const FavelDrawerWidget* panel = modePanel(app);
    const QWidget* bar = panel ? panel->getBrushOptionsWidget() : nullptr;
    // Only direct child widgets count, so a bar that holds nothing but a layout is empty.
    const bool empty = !bar || bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty();
    ToolBase* tool = app.getActiveTool();
    // With a hiding tool and a bar that holds one button this is false or false, and the spot
    // disappears. With the same tool and no bar it is false or true, and the spot stays. Without
    // an active tool it is shown in either case.
    ui.mModeBrushSpot->setVisible(!(tool && tool->hideTopLeftToolbar()) || empty);
}

// The brush bar gets the brush's icon whenever its pixels change.
void refreshBrushPreview(BrushTopWidget& bar, unsigned int& lastHash)
{
    ImageData& preview = PixelBrush::brushPreview;
    // A preview without pixels counts as hash 0, so going from a picture to none is a change too
    // and reaches the bar. The last hash belongs to the caller and has to survive between calls,
    // or the icon would be rebuilt each time.
    const unsigned int hash = preview.hasPixels() ? preview.getHash() : 0;
    if (hash == lastHash)
        return;
    lastHash = hash;
    bar.setBrushPreviewIcon(preview);
}

// An image cel has no Grid Paint: the tool falls back to Paint.
void refreshGridPaint(Ui_MainWindow& ui, FavelApp& app)
{
    // Back on another kind of cel the button is enabled again, but the tool stays at Paint until
    // it is chosen anew.
    if (!app.imageCelSelected()) {
        ui.mGridPaintButton->setEnabled(true);
        return;
    }
    // The checked button stands for the current tool here, so it is read before the button is
    // disabled.
    if (ui.mGridPaintButton->isChecked())
        app.setTool(FavelApp::PAINT);
    ui.mGridPaintButton->setEnabled(false);
}

void refreshUndo(Ui_MainWindow& ui, FavelApp& app)
{
    ui.actionUndoo->setText(QString::fromStdString("Undo " + app.getUndoName()));
    // A null redo field means there is nothing to redo. Both redo actions follow this one flag so
    // that they can't disagree.
    const bool canRedo = app.getCurrentRedoField() != nullptr;
    ui.actionRedoo->setEnabled(canRedo);
    ui.actionAlt_Redo->setEnabled(canRedo);
    ui.actionRedoo->setText(QString::fromStdString("Redo " + app.getRedoName()));
    ui.actionApply_Clip_Mask->setEnabled(app.canBakeClip());
    ui.actionApply_Layer_Mask->setEnabled(app.canBakeMask());
    ui.actionShow_Timeline->setText(app.getDocData().showTimeline ? "Timeline" : "Layers");
}

void refreshCelActions(Ui_MainWindow& ui, FavelApp& app)
{
    const int layer = app.getCurrentLayer();
    // Filled by getCel through the reference. Starting at false keeps the key-cel state defined
    // even if the call leaves it untouched.
    bool isKey = false;
    Cel* shown = app.getCel(layer, app.getCurrentFrame(), isKey);
    // Layer -1 means that no layer is chosen, and then no cel counts, whatever getCel returned.
    const bool cel = layer != -1 && shown != nullptr;
    const bool anim = app.getDocData().showTimeline != 0;
    // On a key cel Make Empty is enabled and Make Key is not; on a frame that shows a cel without
    // being its key it is the other way round. With the timeline off, both are disabled.
    ui.actionMake_Empty_Cel->setEnabled(anim && isKey);
    ui.actionMake_Key_Cel->setEnabled(anim && cel && !isKey);
    for (QAction* action : {ui.actionInsert_Empty_Cel, ui.actionInsert_Key_Cel, ui.actionAdd_Next_Key_Cel,
                            ui.actionRemove_Cel_and_Shift})
        action->setEnabled(anim && cel);
    ui.actionInsert_Multiple_Frames->setEnabled(anim);
    // Disabled while the preference already turns caching off for the whole program.
    ui.actionDisable_Caching->setEnabled(!Prefs::instance().DisableCaching);
    ui.actionAdd_Key_Cel_To_Next_Frame->setEnabled(app.canAddCelToRight());
}

// The current layer, or the root while none is chosen.
Layer* currentLayer(FavelApp& app)
{
    // Index -1 asks getLayer for the root. It is also used when the document has no layers, so
    // that a leftover index is not looked up.
    const int index = app.getCurrentLayer();
    return app.getLayer(app.getLayerCount() > 0 && index != -1 ? index : -1);
}

// The texts follow the kind of layer: the root offers to flatten, a group to merge itself, and any
// other layer, or none, to merge down.
void refreshLayerActions(Ui_MainWindow& ui, FavelApp& app, const Layer* layer)
{
    const char* merge = "Merge Down";
    if (layer && layer->mType == Layer::LayerRoot)
        merge = "Flatten Document";
    else if (layer && layer->mType == Layer::LayerGroup)
        merge = "Merge Group";
    ui.actionMerge_Current_Layer_Down->setText(merge);
    ui.actionRasterize_to_Pixel_Layer->setText(app.imageCelSelected() ? "Vectorize To Favel Layer"
                                                                      : "Rasterize To Pixel Layer");
    // Without a layer the blend marks and the name entry keep their last state, while the texts
    // above have already been set.
    if (!layer)
        return;
    const QString blend = QString::fromStdString(layer->mStatic.blendMode);
    // The mark is found by the visible text, so the menu entries must read exactly like the blend
    // names stored in the layer. A name without an entry leaves them all unchecked.
    for (QAction* action : ui.menuSet_Blend_Effect->actions())
        action->setChecked(action->text() == blend);
    ui.actionLayerInfo->setText(QString::fromStdString(layer->mStatic.name));
}

// A bar is left alone while its own range or the pan range along it is empty: its page
// step and position would divide by zero. The horizontal bar runs against the pan.
void placeScrollBars(Ui_MainWindow& ui, FavelApp& app)
{
    // x and z bound the pan horizontally, y and w vertically.
    const QMath::Vec4 bounds = app.getScrollBounds();
    const RenderData view = app.getCurrentRenderData();
    const DocData& doc = app.getDocData();
    QScrollBar* horizontal = ui.mScrollbarX;
    QScrollBar* vertical = ui.mScrollbarY;
    const float rangeH = float(horizontal->maximum() - horizontal->minimum());
    const float rangeV = float(vertical->maximum() - vertical->minimum());
    const float panW = bounds.z - bounds.x;
    const float panH = bounds.w - bounds.y;
    if (rangeH != 0.0f && panW != 0.0f) {
        // The page step is the visible share of the pan range. With a bar range of 1000, a view
        // 800 wide at zoom 2 and a pan range of 1600, it is 1000 * 400 / 1600 = 250.
        horizontal->setPageStep(int(rangeH * (float(view.width) / view.zoom) / panW));
        // With a maximum of 1000, bounds.x at -100, a pan range of 400 and a pan of 0, the share
        // is 100 / 400 and the bar goes to 1000 * (1 - 0.25) = 750.
        setIfDifferent(horizontal, int(float(horizontal->maximum()) * (1.0f - (doc.viewPanX - bounds.x) / panW)));
    }
    if (rangeV != 0.0f && panH != 0.0f) {
        vertical->setPageStep(int(rangeV * (float(view.height) / view.zoom) / panH));
        // Not reversed, so the same numbers as in the horizontal case would put this bar at 250.
        setIfDifferent(vertical, int(float(vertical->maximum()) * (doc.viewPanY - bounds.y) / panH));
    }
    app.pan(0, 0);
}

// Whether the pixel selection tools select whole cells or single pixels: the main
// form's boxes show the choice on an image cel, except for the Magic Wand.
void refreshSelectionKind(Ui_MainWindow& ui, Ui_FreeTransformToolWidget& free, FavelApp& app)
{
    // A tool that is not a pixel brush gives null here and counts as selecting whole cells.
    const PixelBrush* brush = app.getCurrentToolAsPixelBrush();
    const bool favelsSelector = brush ? brush->isFavelsSelector() : true;
    const bool pixels = app.imageCelSelected();
    const bool showKind = pixels && app.getCurrentToolSlot() != FavelApp::MAGIC_WAND;
    ui.mSelectionTypeBox->setVisible(showKind);
    free.mSelectionTypeBox->setVisible(showKind);
    free.mSampleMethodBox->setVisible(pixels);
    free.mSampleModeLabel->setVisible(pixels);
    ui.mSelectPixelsBox->setChecked(!favelsSelector);
    ui.mSelectFavelsBox->setChecked(favelsSelector);
    // While the choice is offered, the shared selectFavels setting replaces what the brush
    // reported above. The second box is set to the opposite of the first, so exactly one of them
    // is meant to be on.
    if (showKind) {
        ui.mSelectPixelsBox->setVisible(true);
        ui.mSelectFavelsBox->setVisible(true);
        ui.mSelectFavelsBox->setChecked(PixelBrush::selectFavels);
        ui.mSelectPixelsBox->setChecked(!ui.mSelectFavelsBox->isChecked());
    }
    free.mSelectPixelsBox->setChecked(false);
    free.mSelectFavelsBox->setChecked(false);
}

// The Framing tool's options and the frame entry, from the document settings.
void refreshFraming(Ui_MainWindow& ui, ToolOptionsStrip& strip, FavelApp& app)
{
    const DocData& doc = app.getDocData();
    const bool selection = PixelBrush::hasPixelSelection() || app.hasFavelSelection();
    const DocData::FocusFrame& frame = doc.focusFrame;
    // A frame needs extent in both directions: with x0 and x1 both at 10 there is none, however
    // tall it is.
    const bool framed = frame.x0 != frame.x1 && frame.y0 != frame.y1;
    Ui_CropToolWidget& crop = strip.cropForm();
    crop.mCroptionsBox->setVisible(doc.exportCropMode != 0);
    crop.mMaskOpacitySlider->setValue(int(Prefs::instance().FrameMaskOpacity * 100.0f));
    // In Vector Mode the export size is a ratio, stored with the document; in Pixel Mode
    // it is the frame's size in pixels.
    const bool ratio = doc.vectorMode != 0;
    const QMath::IVec2 size =
        ratio ? QMath::IVec2(int(doc.exportWidth), int(doc.exportHeight)) : app.getExportPixelSize(true, false);
    crop.mWidthBox->setValue(size.x);
    crop.mHeightBox->setValue(size.y);
    crop.mImageCropModeBox->setCurrentIndex(doc.exportCropMode);
    crop.mRatioLabel->setText(ratio ? "Ratio:" : "Pixel Size:");
    crop.mColon->setText(ratio ? ":" : "X");
    crop.mUpdateFocusButton->setEnabled(selection);
    crop.mClearFocusButton->setEnabled(framed);
    crop.mCenterOnSelectionButton->setEnabled(selection);
    // One action serves two purposes. With a selection it frames it; without one it clears the
    // frame, and so it is enabled only if a frame exists. With neither, it reads Clear Frame and
    // is disabled.
    ui.actionFocus_on_Selection->setText(selection ? "Frame Current Selection" : "Clear Frame");
    ui.actionFocus_on_Selection->setEnabled(framed || selection);
}

// The Layer Transform tool's page: locked layers can't be moved.
void refreshLayerTransform(ToolOptionsStrip& strip, FavelApp& app)
{
    // The fields are filled only while this tool is current, so they may be out of date behind
    // another tool and are renewed by the refresh after switching back.
    if (app.getCurrentToolSlot() != FavelApp::LAYER_TRANSFORM)
        return;
    strip.page(FavelApp::LAYER_TRANSFORM)->setEnabled(!app.currentLayerLocked());
    const Layer::DynamicProps props = app.getCurrentLayerDynamicProperties();
    Ui_LayerTransformToolWidget& form = strip.layerTransformForm();
    form.itsmyxbox->setValue(double(props.x));
    form.itsyourybox->setValue(double(props.y));
    form.mAngleBox->setValue(double(props.angle));
    form.mScaleXBox->setValue(double(props.scaleX));
    form.mScaleYBox->setValue(double(props.scaleY));
}

// A null page counts as hidden. Qt reports a widget as visible only if its ancestors are shown
// too, so a page in a hidden container is unmarked.
void checkIfShown(QAction* action, const QWidget* page) { action->setChecked(page && page->isVisible()); }

} // namespace

// Called from the tick as well as from the full refresh, so it does its own check for the tool
// strip. Off an image cel the last icon stays in place.
void MainWindow::handBrushPreview()
{
    if (mToolStrip && FavelApp::instance().imageCelSelected())
        refreshBrushPreview(mToolStrip->brushBar(), lastBrushHash);
}

// Re-reads the model into the controls. The timeline and the colours are included only when full
// is set, so a caller that changed either of them must ask for the full refresh.
void MainWindow::reloadGUIValues(bool full)
{
    ScopedBlock block("reloadGUIValues");
    // A refresh requested from inside a refresh is dropped, which prevents endless recursion, for
    // instance when refreshGridPaint changes the tool. Calls made before the render options and
    // the tool strip exist are dropped too; the timeline, layer picker and menus are tested one by
    // one below, because the refresh can do without them.
    if (mRefreshing || !mRenderOptions || !mToolStrip)
        return;
    // Cleared only on the last line. A return added in between would leave it set, and from then
    // on every refresh would be dropped and the slots that test it would ignore the user.
    mRefreshing = true;
    FavelApp& app = FavelApp::instance();
    if (RadialMenu* menu = RadialMenu::instance())
        menu->updateEnabledness();
    if (mTimeline && full) {
        mTimeline->updateUI();
        // Without a canvas selection Copy takes the timeline's selection, and its name.
        std::string label;
        const bool timelineCopies = mTimeline->copySelection(true, label);
        const bool canvasSelection = PixelBrush::hasPixelSelection() || app.hasFavelSelection();
        ui->actionCopy->setText(timelineCopies && !canvasSelection ? QString::fromStdString(label) : "&Copy");
    }
    if (mLayerPicker)
        mLayerPicker->updateUI();
    ui->mSelectionBar->setVisible(app.usingSelectionTool());
    refreshModeBrushSpot(*ui, app);
    Layer* layer = currentLayer(app);
    mToolStrip->brushBar().updateUI();
    handBrushPreview();
    refreshGridPaint(*ui, app);
    refreshToolForms(*mToolStrip, app);
    if (full)
        refreshColors();
    if (FavelDrawerWidget* panel = modePanel(app)) {
        panel->updateUI();
        panel->repaint();
    }
    ui->mGridButton->setChecked(app.getDocData().gridDisabled == 0);
    ui->mPixelGridButton->setChecked(app.getDocData().showPixelGrid != 0);
    ui->mExportOptionsButton->setChecked(app.getCurrentToolSlot() == FavelApp::FRAMING);
    ui->mGlowButton->setChecked(app.getDocData().glowOff == 0);
    refreshSelectionKind(*ui, mToolStrip->freeTransformForm(), app);
    // Writes to the tool strip without testing it, relying on the check at the top.
    updateAlphaSliders(app.getAlpha());
    placeScrollBars(*ui, app);
    app.pan(0, 0);
    refreshUndo(*ui, app);
    refreshCelActions(*ui, app);
    refreshLayerActions(*ui, app, layer);
    refreshFraming(*ui, *mToolStrip, app);
    refreshPanelMarks();
    refreshLayerTransform(*mToolStrip, app);
    if (mMenus) {
        // Comes after the single refresh steps on purpose: for an action bound to an Akt, the
        // Akt's answer replaces any enabled or checked state set above. A rule for such an action
        // therefore belongs in the Akt, as one added earlier in this method would be overwritten.
        for (const auto& [action, akt] : mMenus->binding().bound()) {
            if (akt == Akt::None)
                continue;
            action->setEnabled(Akt::actionIsAvailable(akt));
            if (action->isCheckable())
                action->setChecked(Akt::actionIsChecked(akt));
        }
    }
    // The flag marks the canvas content as stale, and update() asks Qt for a paint event.
    mGLWidget->setNeedsRepaint();
    mGLWidget->update();
    mRefreshing = false;
}

void MainWindow::refreshPanelMarks()
{
    // The containers are updated before the marks are read, so the marks describe the pages as
    // they stand afterwards.
    for (FloaterContainer* container : mFloatingWindows)
        container->updateUI();
    checkIfShown(ui->actionShow_Color_Palette, mPaletteWindow);
    checkIfShown(ui->actionColorPicker, mRGBPicker);
    checkIfShown(ui->actionModes, mRenderOptions);
    checkIfShown(ui->actionDocSettings, mGridWidget);
    if (mTimeline)
        checkIfShown(ui->actionShow_Timeline, mTimeline);
    checkIfShown(ui->actionGlow, mGlowWidget);
    checkIfShown(ui->actionPixel_Brush_Editor, mBrushEditor);
    checkIfShown(ui->actionPreview, mPreviewWindow);
    checkIfShown(ui->actionTexturing, mTextureTab);
    ui->actionShow_Shader_Errors->setChecked(Prefs::instance().ShowShaderErrors);
}

// Places the scroll bars alone, without a whole refresh. The flag is set here as well, because
// moving a bar emits its value-changed signal, which would otherwise come back as a scroll by the
// user.
void MainWindow::updateScrollBars()
{
    if (mRefreshing)
        return;
    mRefreshing = true;
    placeScrollBars(*ui, FavelApp::instance());
    mRefreshing = false;
}

void MainWindow::updateAlphaSliders(float alpha)
{
    // Rounded to the nearest percent: 0.296 gives int(30.1) = 30. The rounding also lets a
    // percentage survive the trip through the model, as 37 becomes 0.37 and then int(37.5) = 37.
    const int percent = int(alpha * 100.0f + 0.5f);
    // A control that already shows the percentage is not touched, so the one the user is moving is
    // left alone while the others follow.
    setIfDifferent(mToolStrip->gridForm().mAlphaSlider, percent);
    setIfDifferent(mToolStrip->gridForm().mAlphaBox, percent);
    setIfDifferent(mToolStrip->gradientForm().mAlphaBox, percent);
    setIfDifferent(mToolStrip->gradientForm().mAlphaSlider, percent);
}

// The flag is not set while the other controls are brought into line. Should their signals lead
// back here, the chain ends by itself, since the controls then agree and setIfDifferent changes
// nothing more.
void MainWindow::alphaValueChanged(const int& percent)
{
    if (mRefreshing)
        return;
    updateAlphaSliders(float(percent) / 100.0f);
    FavelApp::instance().setAlpha(float(percent) / 100.0f);
}

void MainWindow::setOutlines(const int& state)
{
    if (mRefreshing)
        return;
    // Any state other than 0 counts as on, so a partly checked box would show the outlines too.
    FavelApp::instance().setShowOutlines(state != 0);
    setViewOption();
}

// Only asks for a redraw of the canvas; the option itself must have been stored in the model
// beforehand. Without a canvas it does nothing.
void MainWindow::setViewOption()
{
    if (mRefreshing || !mGLWidget)
        return;
    mGLWidget->setNeedsRepaint();
    mGLWidget->update();
}
