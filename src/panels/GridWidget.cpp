/*
 * Binds the document's canvas, grid and pixel settings to one page of controls. updateUI and its
 * show helpers copy the document into the controls; the slots copy a changed control back, telling
 * them apart by sender(). The updating flag stops a control set by updateUI from being taken for
 * an edit. The canvas size is counted in cells or in pixels, as sizeInPixels says, and the stored
 * pixel size already includes pixelScale, which is divided out for display. readjustSize fixes the
 * page's height, which depends on pixel or vector mode.
 */
#include "panels/GridWidget.h"

#include "document/Favels.h"
#include "foundation/UtilFileDialogs.h"
#include "foundation/UtilFileTypes.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilMath.h"
#include "foundation/UtilWidgets.h"
#include "geometry/FavelDrawer.h"
#include "panels/PanelHost.h"
#include "panels/ZwFloatingWindow.h"

#include "ui_GridWidget.h"
#include "ui_PixelOptions.h"

#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

using QMath::IVec2;

namespace {

constexpr int kPageHeight = 374;
constexpr int kHidden26Height = 140;
constexpr int kMaskSteps = 3;
constexpr const char* kNoBackground = "background:none;";

FavelApp& app() { return FavelApp::instance(); }
DocData& doc() { return app().getDocData(); }

// Scales of 1 or below, 0 included, count as 1, so the result can be used as a divisor.
int scaleOrOne(int scale) { return scale < 2 ? 1 : scale; }

// The lowest byte is red and the highest alpha: 0x80FF0000 gives blue 1.0 and an alpha of 128 /
// 255, about 0.5.
QMath::Vec4 colourOf(uint32_t rgba)
{
    return QMath::Vec4(float(rgba & 0xFF) / 255.0f, float(rgba >> 8 & 0xFF) / 255.0f,
                       float(rgba >> 16 & 0xFF) / 255.0f, float(rgba >> 24 & 0xFF) / 255.0f);
}

// Hundredths, with two decimals only where there is a fraction.
QString favelDimension(float size)
{
    // A size of 21.333 becomes 2133.8, is floored to 2133 and shows as 21.33; 16 shows as 16.
    const double rounded = std::floor(double(size) * 100.0 + 0.5) * 0.01;
    const int decimals = rounded == std::floor(rounded) ? 0 : 2;
    return QString::asprintf("%.*f", decimals, rounded);
}

} // namespace

GridWidget::GridWidget(PanelHost& host, QWidget* parent)
    : FFGItem(parent)
    , mHost(host)
    , ui(new Ui::GridWidget)
    , pixelUi(new Ui::PixelOptions)
{
    ui->setupUi(this);
    // The frame is the parent and so deletes this widget; pixelUi only points at the controls
    // inside it. The frame's form has to provide the layout used below.
    auto* options = new QWidget(ui->mPixelFrame);
    pixelUi->setupUi(options);
    ui->mPixelFrame->layout()->addWidget(options);
    connectControls();
    setMinimumHeight(height());
    resize(width(), minimumHeight());
    Util::dewheelWidgetContents(this);
    updateUI();
    readjustSize();
}

GridWidget::~GridWidget() = default;

// Change signals go to the editing slots, release and editing-finished signals to addUndoState.
// Setting a value from code emits no release signal, so refreshing the page records no undo state
// through these connections.
void GridWidget::connectControls()
{
    using Slider = ZwLabeledSlider;
    using Box = QCheckBox;
    using Spin = QSpinBox;
    connect(ui->mOutlineWidthSlider, &Slider::valueChanged, this, &GridWidget::sliderMoved);
    connect(ui->mOutlineWidthSlider, &Slider::sliderReleased, this, &GridWidget::addUndoState);
    connect(ui->mOutlineWidthSpinner, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &GridWidget::spinner);
    connect(ui->mOutlineWidthSpinner, &QDoubleSpinBox::editingFinished, this, &GridWidget::addUndoState);
    for (QToolButton* button : {ui->mColorPickButton, ui->mCanvasColorButton})
        connect(button, &QToolButton::clicked, this, &GridWidget::buttonHit);
    for (Box* box : {ui->mShowGridButton, ui->mShowPixelGridButton, ui->mAABox, ui->mPointGridBox})
        connect(box, &Box::stateChanged, this, &GridWidget::checkBoxHit);
    for (Box* box : {ui->mTransparentCanvasBox, ui->mHDRBox, ui->mPreMultBox, ui->mBorderBox}) {
        connect(box, &Box::stateChanged, this, &GridWidget::checkBoxHit);
        connect(box, &Box::released, this, &GridWidget::addUndoState);
    }
    for (Spin* box : {ui->mWidthBox, ui->mHeightBox}) {
        connect(box, qOverload<int>(&Spin::valueChanged), this, &GridWidget::sliderMoved);
        connect(box, &Spin::editingFinished, this, &GridWidget::addUndoState);
    }
    connect(ui->mMaskSlider, &Slider::valueChanged, this, &GridWidget::sliderMoved);
    connect(ui->mMaskSlider, &Slider::sliderReleased, this, &GridWidget::addUndoState);
    for (QRadioButton* radio : {ui->mPixelRadio, ui->mVectorRadio})
        connect(radio, &QRadioButton::clicked, this, &GridWidget::radioClicked);
    // A combo box has no release signal; changeSizeUnits records the undo state itself.
    connect(ui->mSizeModeBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &GridWidget::sliderMoved);
    connect(pixelUi->mVectorPreviewBox, &Box::stateChanged, this, &GridWidget::checkBoxHit);
    for (Spin* box : {pixelUi->mResolutionBox, pixelUi->mScaleBox}) {
        connect(box, qOverload<int>(&Spin::valueChanged), this, &GridWidget::sliderMoved);
        connect(box, &Spin::editingFinished, this, &GridWidget::addUndoState);
    }
}

// Leaves updating false even when a slot had set it, so a slot that calls this must not set
// further controls afterwards.
void GridWidget::updateUI()
{
    updating = true;
    const DocData& d = doc();
    ui->mOutlineWidthSpinner->setValue(std::isfinite(d.outlineWidth) ? double(d.outlineWidth) : 0.0);
    // gridDisabled, antiAliasOff and exportBorders are stored as the opposite of what their boxes
    // show.
    ui->mShowGridButton->setChecked(d.gridDisabled == 0);
    ui->mShowPixelGridButton->setChecked(d.showPixelGrid != 0);
    ui->mAABox->setChecked(d.antiAliasOff == 0);
    ui->mBorderBox->setChecked(d.exportBorders == 0);
    ui->mPointGridBox->setChecked(d.pointGrid != 0);
    ui->mPreMultBox->setChecked(d.premultiplied != 0);
    ui->mHDRBox->setChecked(app().useHDR());
    ui->mSizeModeBox->setCurrentIndex(d.sizeInPixels);
    const bool pixelMode = d.vectorMode == 0;
    ui->mPixelRadio->setChecked(pixelMode);
    ui->mVectorRadio->setChecked(!pixelMode);
    pixelUi->mVectorPreviewBox->setChecked(!pixelMode);
    ui->mPixelWidget->setVisible(pixelMode);
    QWidget* options = ui->mPixelFrame->findChild<QWidget*>("PixelStuff");
    for (QWidget* control : std::initializer_list<QWidget*>{ui->mSizeModeBox, pixelUi->mResolutionBox,
                                                            pixelUi->mScaleBox, options})
        control->setEnabled(pixelMode);
    // Must come before showTrimming, which tests the width and height boxes for odd numbers. The
    // resolution box is likewise filled before sizeOverview reads it.
    showCanvasSize();
    pixelUi->mScaleBox->setValue(d.pixelScale);
    if (pixelMode)
        pixelUi->mResolutionBox->setValue(d.pixelsPerCell);
    pixelUi->mImageInfoBox->setText(sizeOverview());
    showGridControls();
    showTrimming();
    showBackground();
    // Rounding up undoes the truncation in sliderMoved: step 1 is stored as 42, and 3 * 42 / 127 =
    // 0.99 goes back to 1.
    ui->mMaskSlider->setValue(int(std::ceil(kMaskSteps * (d.wrapPreview / 127.0))));
    updating = false;
    readjustSize();
}

void GridWidget::showCanvasSize()
{
    const DocData& d = doc();
    IVec2 size = app().getApparentCanvasSize();
    // The stored pixel size includes the scale: 640 at a scale of 2 shows as 320.
    if (d.sizeInPixels != 0) {
        const unsigned scale = unsigned(scaleOrOne(d.pixelScale));
        size = IVec2(int(unsigned(d.pixelWidth) / scale), int(unsigned(d.pixelHeight) / scale));
    }
    ui->mWidthBox->setValue(size.x);
    ui->mHeightBox->setValue(size.y);
}

// The grid colour and opacity only count while some guide grid shows.
void GridWidget::showGridControls()
{
    const DocData& d = doc();
    const bool grid = d.showPixelGrid != 0 || d.gridDisabled == 0;
    for (QWidget* control : std::initializer_list<QWidget*>{ui->mSetGridColorLabel, ui->mOutlineWidthSlider,
                                                            ui->gridStuff})
        control->setEnabled(grid);
    ui->mOutlineWidthSpinner->hide();
    ui->mOutlineWidthSlider->setStatusTip("Grid Opacity");
    // The alpha byte is spread over 0 to 500: 128 gives 250, which sliderMoved turns back into an
    // opacity of 0.5.
    ui->mOutlineWidthSlider->setValue(int(float(d.gridColor >> 24) / 255.0f * 500.0f));
    if (grid)
        Util::setWidgetBG(ui->mColorPickButton, colourOf(d.gridColor));
    else
        ui->mColorPickButton->setStyleSheet(kNoBackground);
}

// Wrapped layers need even sizes where the mode trims the border.
void GridWidget::showTrimming()
{
    // Without a drawer nothing is trimmed. The box is then cleared on screen only: updating is set
    // while this runs, so checkBoxHit returns before storing anything.
    FavelDrawer* drawer = app().getCurrentDrawer();
    const bool trims = drawer && drawer->supportsCanvasTrimming();
    ui->mBorderBox->setEnabled(trims);
    if (!trims)
        ui->mBorderBox->setChecked(false);
    // One odd side is enough: with trimming and wrapping on, 15 x 16 warns and 16 x 16 does not.
    const bool odd = ui->mWidthBox->value() % 2 != 0 || ui->mHeightBox->value() % 2 != 0;
    const bool warn = trims && app().shouldDoTileableImageThings() && odd;
    ui->mEvenWarning->setVisible(warn);
    ui->mEvenPlaceholder->setVisible(warn);
}

// The transparency bit of the canvas mode; the canvas image bit stays as it is.
void GridWidget::showBackground()
{
    const bool transparent = (doc().canvasMode & 1) != 0;
    ui->mTransparentCanvasBox->setChecked(transparent);
    ui->mCanvasColorButton->setEnabled(!transparent);
    ui->mSetCanvasColorLabel->setEnabled(!transparent);
    if (transparent)
        ui->mCanvasColorButton->setStyleSheet(kNoBackground);
    else
        Util::setWidgetBG(ui->mCanvasColorButton, colourOf(doc().canvasColor));
}

QString GridWidget::sizeOverview() const
{
    FavelApp& a = app();
    const DocData& d = doc();
    const IVec2 exported = a.getExportPixelSize(false, false);
    if (exported.x == 0 && exported.y == 0)
        return QString();
    const float r = float(pixelUi->mResolutionBox->value());
    FavelDrawer* drawer = a.getCurrentDrawer();
    float width = r, height = r;
    if (drawer) {
        // A cell is as wide as the drawer's column-to-row ratio times the resolution. Two modes,
        // recognised by their display name, change that: at a ratio of 1 and a resolution of 12,
        // Classic gives 12 x 16 and Zuravo 18 x 24. A mode with another name gets the plain case.
        width = drawer->getColumnWidth() / drawer->getRowHeight() * r;
        const std::string name = drawer->getDisplayName();
        if (name == "Classic")
            height = r * 1.3333334f;
        else if (name == "Zuravo") {
            width *= 1.5f;
            height = r * 2.0f;
        }
    }
    const IVec2 cells = a.getApparentCanvasSize();
    QString image = QString::asprintf("%i x %i", exported.x, exported.y);
    if (d.pixelScale >= 2) {
        const IVec2 scaled = a.getExportPixelSize(true, false);
        image = QString::asprintf("%i x %i @ %ix =<BR>%i x %i", exported.x, exported.y, int(d.pixelScale), scaled.x,
                                  scaled.y);
    }
    return "<span style=\"color:#999\">" + favelDimension(width) + " x " + favelDimension(height) +
           QString::asprintf(" pixels<br>%i x %i favels<br>", cells.x, cells.y) + image + " pixels</span>";
}

// Takes whole-number changes from sliders, spin boxes and the unit box. updating is held while a
// change is carried out, so controls written on the way do not call back in.
void GridWidget::sliderMoved(const int& value)
{
    if (updating)
        return;
    updating = true;
    QObject* caller = sender();
    DocData& d = doc();
    if (caller == ui->mOutlineWidthSlider) {
        QMath::Vec4 colour = colourOf(d.gridColor);
        colour.w = float(value) * 0.002f;
        app().setGridColor(colour);
    } else if (caller == ui->mWidthBox || caller == ui->mHeightBox) {
        changeCanvasSize(caller, value);
    } else if (caller == pixelUi->mScaleBox || caller == pixelUi->mResolutionBox) {
        changePixelFactors();
    } else if (caller == ui->mSizeModeBox) {
        // Returns early, since changeSizeUnits does its own redraw and undo state.
        changeSizeUnits(value);
        updating = false;
        return;
    } else if (caller == ui->mMaskSlider) {
        // Step 2 of 3 gives 84.67, stored as 84; the cap keeps the value within 127.
        d.wrapPreview = uint8_t(std::min(127, int(127.0f / kMaskSteps * float(value))));
        app().clearCache();
    }
    // The live edit refreshes the previews; the release records the undo state.
    Util::redrawMainViewport("GridWidget slider moved", true, false);
    app().createDocDataUndoState(false, true);
    updating = false;
}

// The typed number means pixels or cells, depending on sizeInPixels. Pixels are passed on
// unscaled, along with both factors. updateUI then writes the resulting size back into the boxes,
// so a number that was cut down does not stay on show.
void GridWidget::changeCanvasSize(QObject* caller, int value)
{
    FavelApp& a = app();
    const DocData& d = doc();
    if (d.sizeInPixels == 1) {
        a.setCanvasPixelDimensions(IVec2(ui->mWidthBox->value(), ui->mHeightBox->value()), float(d.pixelsPerCell),
                                   d.pixelScale);
        a.updateAllFrames("Pixel mode changed");
        a.postRedraw("Pixel Mode Changed", false);
    } else {
        FavelDrawer* drawer = a.getCurrentDrawer();
        const IVec2 grid(FavelApp::FAVEL_WIDTH, FavelApp::FAVEL_HEIGHT);
        // The grid's limit is converted into the drawer's own cells, since the boxes count in
        // those. Only the edited side is replaced and limited; the other keeps its present size.
        const IVec2 largest = drawer ? drawer->convertFromInternalCanvasSize(grid) : grid;
        IVec2 size = a.getApparentCanvasSize();
        if (caller == ui->mWidthBox)
            size.x = std::min(value, largest.x);
        else
            size.y = std::min(value, largest.y);
        a.setApparentCanvasSize(size);
        a.pan(0, 0);
    }
    updateUI();
}

// With pixel units the unscaled pixel size is kept and only the factors are replaced; with cell
// units the pixel size is recomputed from the cells.
void GridWidget::changePixelFactors()
{
    FavelApp& a = app();
    DocData& d = doc();
    if (d.sizeInPixels == 1) {
        // The old scale is divided out before the new one is passed: 640 at 2 is handed on as 320.
        const int scale = scaleOrOne(d.pixelScale);
        a.setCanvasPixelDimensions(IVec2(d.pixelWidth / scale, d.pixelHeight / scale),
                                   float(pixelUi->mResolutionBox->value()), pixelUi->mScaleBox->value());
    } else {
        d.pixelScale = int8_t(pixelUi->mScaleBox->value());
        d.pixelsPerCell = int8_t(pixelUi->mResolutionBox->value());
        FavelDrawer* drawer = a.getCurrentDrawer();
        const QMath::Vec3 c = drawer ? drawer->_getCanvasSize() : QMath::Vec3();
        // Each side is cells times scale times pixels per cell: 20 cells at a scale of 2 and 16
        // pixels give 640. Both factors are stored first because these lines use them.
        d.pixelWidth = int32_t(std::floor(c.x + 0.5f)) * d.pixelScale * d.pixelsPerCell;
        d.pixelHeight = int32_t(std::floor(c.y + 0.5f)) * d.pixelScale * d.pixelsPerCell;
    }
    a.updateAllFrames("Pixel Scaling Changed");
    updateUI();
}

// Switching to pixels picks a resolution from the zoom when the document has none.
void GridWidget::changeSizeUnits(int index)
{
    FavelApp& a = app();
    DocData& d = doc();
    if (index == 1) {
        // The factors are settled before the size is worked out below; a 0 in either would give a
        // canvas of 0 pixels.
        if (d.pixelsPerCell == 0) {
            d.pixelsPerCell = int8_t(Util::truncatedInRange(d.zoom, 2, 32));
            d.pixelScale = 1;
        } else if (d.pixelScale <= 0) {
            d.pixelScale = 1;
        }
    }
    d.sizeInPixels = uint8_t(index);
    if (index == 1) {
        FavelDrawer* drawer = a.getCurrentDrawer();
        const QMath::Vec3 c = drawer ? drawer->_getCanvasSize() : QMath::Vec3();
        // Rounded down to whole pixels and then scaled; the division below takes the scale out
        // again. 20 cells of 16 pixels at a scale of 2 go 320, 640, 320.
        const int width = int(std::floor(c.x * d.pixelsPerCell)) * d.pixelScale;
        const int height = int(std::floor(c.y * d.pixelsPerCell)) * d.pixelScale;
        const int scale = scaleOrOne(d.pixelScale);
        a.setCanvasPixelDimensions(IVec2(width / scale, height / scale), float(d.pixelsPerCell), d.pixelScale);
    } else {
        a.setApparentCanvasSize(a.getApparentCanvasSize());
    }
    a.updateAllFrames("Pixel mode changed");
    a.postRedraw("Pixel Mode Changed", false);
    a.createDocDataUndoState(false, false);
    updateUI();
}

// updating stays clear here, so moving the slider runs sliderMoved as well: 0.25 moves it to 250,
// which sets the grid opacity to 0.5.
void GridWidget::spinner(const double& value)
{
    if (updating || sender() != ui->mOutlineWidthSpinner)
        return;
    doc().outlineWidth = float(value);
    ui->mOutlineWidthSlider->setValue(Util::truncatedInRange(value * 1000.0, 0, 500));
    Util::redrawMainViewport("GridWidget spinner changed", true, false);
    app().createDocDataUndoState(false, true);
}

// The plain boxes are all stored on every call, whichever was hit; the others are picked out by
// sender. state is nonzero for a ticked box.
void GridWidget::checkBoxHit(const int& state)
{
    if (updating)
        return;
    updating = true;
    QObject* caller = sender();
    FavelApp& a = app();
    DocData& d = doc();
    d.gridDisabled = !ui->mShowGridButton->isChecked();
    d.showPixelGrid = ui->mShowPixelGridButton->isChecked();
    if (caller == ui->mAABox) {
        d.antiAliasOff = !ui->mAABox->isChecked();
        a.clearCache();
    }
    // Only the Transparent box flips the transparency bit; a canvas image stays.
    if (caller == ui->mTransparentCanvasBox)
        a.setCanvasMode((d.canvasMode & 2) | (ui->mTransparentCanvasBox->isChecked() ? 1 : 0));
    d.exportBorders = !ui->mBorderBox->isChecked();
    d.pointGrid = ui->mPointGridBox->isChecked();
    // Stored before readjustSize below, which works out the page's height from it.
    d.vectorMode = pixelUi->mVectorPreviewBox->isChecked();
    if (caller == pixelUi->mVectorPreviewBox)
        a.updateAllFrames("Vector Preview Toggled");
    else if (caller == ui->mTransparentCanvasBox)
        updateUI();
    if (caller == ui->mHDRBox)
        a.setUseHDR(state != 0);
    else if (caller == ui->mPreMultBox)
        d.premultiplied = state != 0;
    if (caller == ui->mShowGridButton || caller == ui->mShowPixelGridButton)
        Util::updateGUIValues(false);
    readjustSize();
    Util::redrawMainViewport("Gridwidget checkbox hit", true, false);
    updating = false;
}

// setChecked does not emit clicked, so updateUI's changes to the radios never arrive here, and a
// switch arrives once instead of once for each radio.
void GridWidget::radioClicked()
{
    QObject* caller = sender();
    if (updating || (caller != ui->mPixelRadio && caller != ui->mVectorRadio))
        return;
    FavelApp& a = app();
    DocData& d = doc();
    d.vectorMode = caller == ui->mVectorRadio;
    // Vector art has no pixel units here, so the size is counted in cells again.
    if (d.vectorMode)
        d.sizeInPixels = 0;
    a.updateAllFrames("Pixel mode changed");
    a.postRedraw("Pixel Mode Changed", false);
    a.createDocDataUndoState(false, false);
    Util::updateGUIValues(true);
    readjustSize();
}

void GridWidget::buttonHit()
{
    if (updating)
        return;
    if (sender() == ui->mColorPickButton)
        mHost.changeGridColor();
    else if (sender() == ui->mCanvasColorButton)
        mHost.changeCanvasColor();
}

void GridWidget::chooseCanvasImage()
{
    const std::vector<std::string> paths =
        Util::openMultipleFiles("Import Pixel Layers", app().getDocumentDirectory(), Util::imageFiles());
    // An empty list, as after a cancelled dialog, imports nothing; the page is refreshed and focus
    // handed back either way.
    if (!paths.empty())
        mHost.importMultipleImages(paths);
    updateUI();
    mHost.focusOnFavels();
}

void GridWidget::addUndoState() { app().createDocDataUndoState(false, false); }

// With a pixel frame at least 120 high the page is 494 in pixel mode and 374 in vector mode. Equal
// minimum and maximum fix the height, and the early return spares the floating window a layout
// when nothing changed.
void GridWidget::readjustSize()
{
    const int height = kPageHeight + (doc().vectorMode == 0 ? ui->mPixelFrame->minimumHeight() : 0);
    if (height == minimumHeight() && height == maximumHeight())
        return;
    setMinimumHeight(height);
    setMaximumHeight(height);
    std::printf("set max gridwidget height to %i\n", height);
    if (mFloatingWindow) {
        mFloatingWindow->updateSize();
        mFloatingWindow->updateContainerSize();
    }
}

// The minimum has to drop before the resize, or Qt would hold the page at its old height; 494
// becomes 354. The maximum follows so that the height is fixed again.
void GridWidget::hide26Stuff()
{
    ui->mPixelWidget->hide();
    setMinimumHeight(height() - kHidden26Height);
    setMaximumHeight(minimumHeight());
    resize(width(), minimumHeight());
    setMinimumHeight(height());
}

// Leaves room for large pixel sizes; changeCanvasSize limits cell counts to what the grid can
// hold.
void GridWidget::updateInterfaceForCurrentVersion()
{
    ui->mWidthBox->setMaximum(999999);
    ui->mHeightBox->setMaximum(999999);
}

// Keys typed after the pointer leaves belong to the canvas's shortcuts.
void GridWidget::leaveEvent(QEvent* event)
{
    // Only direct children are searched, so the two size boxes are named as well. A spin box that
    // loses focus emits editingFinished, so a number still being edited gets its undo state here.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->clearFocus();
    ui->mWidthBox->clearFocus();
    ui->mHeightBox->clearFocus();
    mHost.focusOnFavels();
    FFGItem::leaveEvent(event);
}
