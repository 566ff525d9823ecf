// The dialog's construction, its pages, the General page and the colour picker.
#include "layers/LayerPropertiesDialog.h"

#include "color/ColorPicker.h"
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "files/UndoField.h"
#include "files/UndoLinker.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilIcons.h"
#include "foundation/UtilWidgets.h"
#include "layers/GenericShaderPropertiesWidget.h"
#include "layers/ShaderPropertiesWidget.h"
#include "ui_LayerPropertiesDialog.h"

#include <QMenu>

#include <cstdio>

namespace {

FavelApp& app() { return FavelApp::instance(); }

// The test behind the Animation page, the grid group, the wrap row and the halftone box.
bool showsCels(int type) { return type == Layer::LayerPlain || type == Layer::LayerMask; }

// The image size mode's row in the box: Match Document, Custom Resolution, Fit to Canvas.
int imageModeRow(int mode) { return mode == 1 ? 1 : mode == 2 ? 0 : 2; }
// Inverse of imageModeRow: mode 2 is shown in row 0 and read back as 2. A mode other than 1 or 2
// is shown in row 2 and comes back as 0.
int imageModeOfRow(int row) { return row == 0 ? 2 : row == 1 ? 1 : 0; }

} // namespace

// Builds the dialog for the current layer, or the root when there is none. The order matters:
// controls are connected before they are filled, the normal size is noted before the colour picker
// joins the layout, and the layer's snapshot is taken last, as the state the dialog opened with.
LayerPropertiesDialog::LayerPropertiesDialog(QWidget* parent)
    : ZwSlottedDialog(parent), ui(new Ui_LayerPropertiesDialog)
{
    mUndoLinker = std::make_unique<UndoLinker>(app(), "Adjust Layer Properties", false);
    // Read before the controls are connected, so no edit made through them can have moved it yet.
    if (const UndoField* newest = app().getCurrentUndoField())
        mSerialAtOpen = newest->serial;
    ui->setupUi(this);
    resize(520, 520);
    setFixedSize(size());
    Layer& layer = *app().document().currentLayerOrRoot();
    hookUpControls();
    fillPageList(layer);
    const bool pixels = layer.mStatic.pixelLayer == 1;
    ui->ImageBox->setVisible(pixels);
    ui->mHalftoneBox->setEnabled(showsCels(layer.mType) && !pixels);
    buildAddEffectMenu();
    // The controls are already connected, so without the guard filling the blend box and the
    // effect list would be taken for user edits.
    mUpdating = true;
    fillBlendModeBox(layer);
    redoShaderList();
    mUpdating = false;
    updateUI();
    // Showing the colour picker replaces the fixed size; cancelColor and acceptColor return to
    // this one.
    mFixedSize = size();
    makeColorPicker();
    mInitialSnapshot = layer.toData();
    // Drops whatever was gathered while the controls were being filled, so the list starts from
    // the initial snapshot.
    mSnapshots.clear();
    const bool root = layer.mType == Layer::LayerRoot;
    ui->mNameBox->setText(root ? QString("Document Properties") : QString::fromStdString(layer.mStatic.name));
    ui->mNameBox->setEnabled(!root);
    // Taken from the box, not the layer, so for the root it is the "Document Properties" label.
    mNameAtOpen = ui->mNameBox->text().toStdString();
}

LayerPropertiesDialog::~LayerPropertiesDialog() { endUndoLinker(); }

void LayerPropertiesDialog::hookUpControls()
{
    for (QObject* control : std::initializer_list<QObject*>{
             ui->mHalftoneBox, ui->mBlockGlowBox, ui->mEmptyGridBox, ui->mGridWidthSlider, ui->mGridWidthSpinner,
             ui->mGlowSpinner, ui->mGlowSlider, ui->mOpacitySpinner, ui->mOpacitySlider, ui->mBlendModeBox,
             ui->mGridColorButton, ui->mWrapBox, ui->mPixelSizeSpinner, ui->mImageSizeModeBox, ui->mKeyOpecityBox,
             ui->mKeyGlowBox, ui->mImageFilterCheckbox, ui->mMinusButton})
        hookup(control);
    LoopletTable* loops = ui->mLoopletTable;
    connect(ui->mAddLoopletButton, &QToolButton::clicked, loops, &LoopletTable::buttonHit);
    connect(ui->mLoopTrashButton, &ZwDropButton::somethingWasDeleted, loops, &LoopletTable::buttonHit);
    connect(ui->mLoopTrashButton, &QToolButton::clicked, loops, &LoopletTable::trashButtonHit);
    // Sub-loop edits are stored in the layer by the list; the stack keeps them too.
    connect(loops, &LoopletTable::valuesChanged, this, &LayerPropertiesDialog::addUndoState);
    for (ZwDropButton* button : {ui->mLoopTrashButton, ui->mMinusButton})
        button->fixIconColors();
    Util::recolorIconsInStylesheet(ui->mKeyOpecityBox, {"./Resources/ui/key_press.png"});
    Util::recolorIconsInStylesheet(ui->mKeyGlowBox, {"./Resources/ui/key_press.png"});
    Util::recolorIconsInStylesheet(ui->mPlusButton, {"./Resources/ui/add_press.png"});
    Util::recolorIconsInStylesheet(ui->mAddLoopletButton, {"./Resources/ui/add_press.png"});
    // An effect dropped on the minus button arrives in buttonHit with the button as sender and so
    // runs removeEffect.
    connect(ui->mMinusButton, &ZwDropButton::somethingWasDeleted, this, &LayerPropertiesDialog::buttonHit);
    connect(ui->mPostEffectList, &QListWidget::itemChanged, this,
            qOverload<QListWidgetItem*>(&LayerPropertiesDialog::itemChanged));
    // A drag inside the list moves its rows; the new order is read once the drop is over.
    QAbstractItemModel* rows = ui->mPostEffectList->model();
    // sender() still gives the model in a queued call, and buttonHit needs it to pick
    // orderChanged. The mUpdating test is likewise made at delivery, not at the moment the rows
    // move.
    connect(rows, &QAbstractItemModel::layoutChanged, this, &LayerPropertiesDialog::buttonHit, Qt::QueuedConnection);
    connect(rows, &QAbstractItemModel::rowsMoved, this, &LayerPropertiesDialog::buttonHit, Qt::QueuedConnection);
    connect(ui->mBlendPropertiesWidget, &GenericShaderPropertiesWidget::valuesChanged, this,
            &LayerPropertiesDialog::buttonHit);
    connect(ui->mBlendPropertiesWidget, &GenericShaderPropertiesWidget::editingWasFinished, this,
            &LayerPropertiesDialog::editingFinished);
    // The cast gives both list entries one type. The two lists share a slot, and valueChanged
    // tells them apart by sender.
    for (QListWidget* list : {static_cast<QListWidget*>(ui->mPostEffectList), ui->mTopList})
        connect(list, &QListWidget::currentRowChanged, this, qOverload<const int&>(&LayerPropertiesDialog::valueChanged));
    // clicked comes only from the user, unlike toggled, so the setChecked in updateUI does not
    // come back as an edit.
    connect(ui->mGridGroup, &QGroupBox::clicked, this, &LayerPropertiesDialog::buttonHit);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &LayerPropertiesDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &LayerPropertiesDialog::reject);
    mEffectEditor = ui->mShaderPropertiesWidget;
    ui->mHelpButton->show();
}

void LayerPropertiesDialog::fillPageList(const Layer& layer)
{
    QListWidget& pages = *ui->mTopList;
    pages.clear();
    pages.addItems({"General", "Blending", "Animation"});
    const int t = layer.mType;
    // Pages that do not apply are hidden, not removed, so row numbers keep matching the page
    // constants that selectPage compares with.
    pages.item(BlendingPage)->setHidden(t != Layer::LayerPlain && t != Layer::LayerGroup);
    pages.item(AnimationPage)->setHidden(!showsCels(t));
    pages.setCurrentRow(GeneralPage);
    ui->mBlendWidget->hide();
    ui->mGeneralBox->show();
    ui->mShaderArea->hide();
    ui->mAnimationWidget->hide();
}

void LayerPropertiesDialog::makeColorPicker()
{
    // Created without a parent; adding it to the dialog's layout makes the dialog its parent,
    // which then frees it.
    mColorPicker = new ColorPicker(nullptr, &app().screenPickers());
    ui->mDialogLayout->insertWidget(0, mColorPicker);
    mColorPicker->hide();
    if (parentWidget())
        mColorPicker->setStyleSheet(parentWidget()->window()->styleSheet());
    // An empty widget in place of the title bar hides the dock's own title and buttons.
    mColorPicker->setTitleBarWidget(new QWidget(mColorPicker));
    connect(mColorPicker, &ColorPicker::currentColorChanged, this, &LayerPropertiesDialog::colorChanged);
    connect(mColorPicker, &ColorPicker::rejected, this, &LayerPropertiesDialog::cancelColor);
    connect(mColorPicker, &ColorPicker::accepted, this, &LayerPropertiesDialog::acceptColor);
}

void LayerPropertiesDialog::update(float dt)
{
    if (mColorPicker && mColorPicker->isVisible())
        mColorPicker->update(dt);
}

void LayerPropertiesDialog::jumpToPostShader(int i)
{
    // An index out of range leaves the page as it is. A valid one needs no page code here: the row
    // change reaches selectPage through valueChanged.
    if (i >= 0 && i < ui->mPostEffectList->count())
        ui->mPostEffectList->setCurrentRow(i);
}

void LayerPropertiesDialog::jumpToBlendMode() { ui->mTopList->setCurrentRow(BlendingPage); }

// Copies the layer's state at the current frame into the controls and decides which of them its
// type may use. applyStaticControls later reads all static controls at once, so a static property
// added there must be filled here too, or an unrelated click would overwrite it with a stale
// value.
void LayerPropertiesDialog::updateUI()
{
    Layer* layer = app().document().currentLayerOrRoot();
    if (!layer)
        return;
    // The setters below emit the same signals as the user's edits. The flag is cleared at the end,
    // not restored, so a caller that holds the guard no longer has it after this call.
    mUpdating = true;
    const int t = layer->mType;
    const bool pixels = layer->mStatic.pixelLayer == 1;
    const Layer::StaticProps& s = layer->mStatic;
    const Layer::DynamicProps d = layer->dynamicData(app().getCurrentFrame(), false);
    const bool plainOrGroup = t == Layer::LayerPlain || t == Layer::LayerGroup;
    ui->mGlowGroup->setVisible(plainOrGroup);
    ui->mGlowSlider->setAdjustedValue(d.glow);
    ui->mGlowSpinner->setValue(d.glow);
    ui->mOpacityGroup->setVisible(t != Layer::LayerRoot);
    ui->mOpacitySlider->setAdjustedValue(d.opacity);
    ui->mOpacitySpinner->setValue(d.opacity);
    // In mode 2 the size shown is the document's and the spinner is disabled below; only mode 1
    // lets the layer's own value be edited.
    ui->mPixelSizeSpinner->setValue(s.imageSizeMode == 2 ? app().getDocData().pixelScale : s.pixelsPerCell);
    ui->mImageSizeModeBox->setCurrentIndex(imageModeRow(s.imageSizeMode));
    ui->mImageFilterCheckbox->setChecked(s.imageFilter != 0);
    ui->mGridGroup->setVisible(showsCels(t) && !pixels);
    ui->mGridGroup->setChecked(layer->getProperty(Layer::GridRow)->enabled);
    ui->mGridWidthSlider->setAdjustedValue(d.gridWidth);
    ui->mGridWidthSpinner->setValue(d.gridWidth);
    ui->mEmptyGridBox->setChecked(s.hideGridOnEmpty);
    // The box says the opposite of the stored flag, and applyStaticControls negates it again on
    // the way back.
    ui->mBlockGlowBox->setChecked(!s.passGlow);
    ui->mBlockGlowBox->setVisible(t == Layer::LayerPlain);
    ui->mWrapRow->setVisible(showsCels(t));
    ui->mWrapBox->setCurrentIndex(s.tilingMode);
    Util::setWidgetBG(ui->mGridColorButton, d.gridColor);
    ui->mBlendModeBox->setVisible(plainOrGroup);
    ui->mBlendModeLabel->setVisible(plainOrGroup);
    ui->mBlendOptionsArea->setVisible(plainOrGroup);
    ui->mHalftoneBox->setChecked(s.halftone);
    ui->mKeyOpecityBox->setChecked(layer->getProperty(Layer::OpacityRow)->animated);
    ui->mKeyGlowBox->setChecked(layer->getProperty(Layer::GlowRow)->animated);
    ui->mPixelSizeSpinner->setEnabled(s.imageSizeMode == 1);
    ui->mLoopletTable->updateFromLayer(layer->mNumber);
    refreshBlendPage(*layer);
    refreshEffectPage(*layer);
    mUpdating = false;
}

void LayerPropertiesDialog::valueChanged(const int& value)
{
    if (mUpdating)
        return;
    QObject* from = sender();
    const std::pair<ZwLabeledSlider*, QDoubleSpinBox*> pairs[] = {{ui->mOpacitySlider, ui->mOpacitySpinner},
                                                                  {ui->mGlowSlider, ui->mGlowSpinner},
                                                                  {ui->mGridWidthSlider, ui->mGridWidthSpinner}};
    // A slider writes nothing itself: it moves its spinner, whose own change carries the value to
    // applyValue. This must stay ahead of setting mUpdating, or the spinner's signal would be
    // ignored.
    for (const auto& [slider, spinner] : pairs)
        if (from == slider) {
            spinner->setValue(slider->adjustedValue());
            return;
        }
    mUpdating = true;
    if (from == ui->mKeyOpecityBox || from == ui->mKeyGlowBox)
        toggleAnimated(from == ui->mKeyOpecityBox ? Layer::OpacityRow : Layer::GlowRow, value != 0);
    else if (from == ui->mTopList || from == ui->mPostEffectList)
        selectPage(from, value);
    else
        applyStaticControls(from);
    // Cleared before updateUI, which sets and clears the flag itself.
    mUpdating = false;
    updateUI();
}

void LayerPropertiesDialog::toggleAnimated(int row, bool animated)
{
    Layer& layer = *app().document().currentLayerOrRoot();
    ShaderProperties& set = *layer.getProperty(row);
    std::printf("%s checkbox for %s set to %i\n", "Animated", set.name.c_str(), animated ? 1 : 0);
    // An unchanged state skips the refresh of all frames, though the undo state below is still
    // added.
    if (set.animated != animated) {
        set.animated = animated;
        app().updateAllFrames("Property State Toggled");
    }
    addUndoState();
}

void LayerPropertiesDialog::applyStaticControls(QObject* from)
{
    Layer& layer = *app().document().currentLayerOrRoot();
    // The controls are read into a copy and handed over as one set, so whichever control fired,
    // all static properties are written together.
    Layer::StaticProps s = layer.mStatic;
    s.passGlow = !ui->mBlockGlowBox->isChecked();
    // While the box stands on the entry for a missing blend mode, its text is not written and the
    // layer keeps the mode it has.
    if (ui->mBlendModeBox->currentIndex() != missingBlendEntry())
        s.setBlendMode(ui->mBlendModeBox->currentText().toStdString());
    s.hideGridOnEmpty = ui->mEmptyGridBox->isChecked();
    s.halftone = ui->mHalftoneBox->isChecked();
    s.imageFilter = ui->mImageFilterCheckbox->isChecked() ? 1 : 0;
    s.tilingMode = ui->mWrapBox->currentIndex();
    s.imageSizeMode = imageModeOfRow(ui->mImageSizeModeBox->currentIndex());
    // Row 0 is Match Document. The first time the user leaves it with no cell size set, one is
    // derived from the cel at the current frame; a size already set is left alone.
    if (from == ui->mImageSizeModeBox && ui->mImageSizeModeBox->currentIndex() != 0 && s.pixelsPerCell == 0.0f &&
        layer.mType != Layer::LayerRoot)
        if (Cel* cel = layer.getCelAtFrame(app().getCurrentFrame())) {
            // The transform's first element serves as the scale: 0.25 gives 1 / 0.25 = 4 pixels
            // per cell. At 0.01 or less the size stays 0, which avoids a huge value or a division
            // by zero.
            const float scale = cel->getImageTransform(0)[0];
            if (scale > 0.01f)
                s.pixelsPerCell = 1.0f / scale;
        }
    app().setStaticLayerProperties(layer.mNumber, s, true);
    addUndoState();
}

// Makes the page list and the effect list act as one selection: choosing in one clears the other.
// valueChanged holds mUpdating meanwhile, so the signal from the cleared list is ignored. The
// colour slots rely on this too, taking a page list without a current row to mean that an effect
// is shown.
void LayerPropertiesDialog::selectPage(QObject* list, int row)
{
    const bool effect = list == ui->mPostEffectList;
    ui->mGeneralBox->setVisible(!effect && row == GeneralPage);
    ui->mBlendWidget->setVisible(!effect && row == BlendingPage);
    ui->mAnimationWidget->setVisible(!effect && row == AnimationPage);
    ui->mShaderArea->setVisible(effect);
    if (!effect) {
        ui->mPostEffectList->setCurrentRow(-1);
        setOverlayShaderName("");
        return;
    }
    ui->mTopList->setCurrentRow(-1);
    if (const QListWidgetItem* item = ui->mPostEffectList->currentItem()) {
        const std::string name = item->text().toStdString();
        std::printf("Shader list changed text to %s!\n", name.c_str());
        // Effects are found by the row's text. If the name is unknown, setShader is not called and
        // the editor keeps what it had.
        if (TykShader* shader = app().getPostShader(name))
            setShader(shader);
        else
            std::printf("...but it wasn't found\n");
    }
}

// Handles each step of a spinner or slider movement: the value is written and redrawn at once but
// no undo state is added. editingFinished adds one when the edit ends, so a whole drag counts as a
// single step.
void LayerPropertiesDialog::valueChanged(const double& value)
{
    if (mUpdating)
        return;
    mUpdating = true;
    applyValue(sender(), value);
    mUpdating = false;
    app().postRedraw("Layer Properties Changed", true);
    app().postCelUpdate();
    Util::forceOccasionalRedraw("Layer Properties Changed");
    updateUI();
}

void LayerPropertiesDialog::applyValue(QObject* from, double value)
{
    Layer& layer = *app().document().currentLayerOrRoot();
    if (from == ui->mPixelSizeSpinner) {
        app().clearCache();
        layer.mStatic.pixelsPerCell = float(value);
        return;
    }
    const int row = from == ui->mOpacitySpinner ? Layer::OpacityRow
                    : from == ui->mGlowSpinner  ? Layer::GlowRow
                    : from == ui->mGridWidthSpinner ? Layer::GridRow
                                                    : -1;
    if (row < 0)
        return;
    // A property that is not animated keeps its value at frame 0. On frame 12 an animated opacity
    // is written at 12, any other at 0.
    const int frame = layer.getProperty(row)->animated ? app().getCurrentFrame() : 0;
    // Read at the frame that will be written, so the values not being edited go back unchanged.
    Layer::DynamicProps d = layer.dynamicData(frame, false);
    if (row == Layer::OpacityRow) {
        d.opacity = float(value);
        // Marks the value as a key on that frame; the glow and grid branches do the same with
        // their own flags.
        d.opacityKey = true;
    } else if (row == Layer::GlowRow) {
        d.glow = float(value);
        d.glowKey = true;
    } else {
        d.gridWidth = float(value);
        d.gridKey = true;
    }
    layer.setTimeData(d, frame, false, false);
}

void LayerPropertiesDialog::editingFinished()
{
    QObject* from = sender();
    const bool value = from == ui->mOpacitySlider || from == ui->mGlowSlider || from == ui->mOpacitySpinner ||
                       from == ui->mGlowSpinner || from == ui->mGridWidthSpinner || from == ui->mGridWidthSlider;
    // The blend editor's values are snapshotted as they change.
    if (value || (from && from == mEffectEditor))
        addUndoState();
}

// One slot for many signals, told apart by sender. The guard drops those caused by the dialog's
// own filling, and a sender that matches no branch does nothing.
void LayerPropertiesDialog::buttonHit()
{
    if (mUpdating)
        return;
    QObject* from = sender();
    Layer& layer = *app().document().currentLayerOrRoot();
    if (from == ui->mGridGroup) {
        std::printf("toggled layer grid\n");
        layer.getProperty(Layer::GridRow)->enabled = ui->mGridGroup->isChecked();
        addUndoState();
        app().postRedraw("Grid Changed", true);
    } else if (from == ui->mGridColorButton) {
        pickGridColor();
    } else if (from == ui->mBlendPropertiesWidget) {
        blendValuesChanged();
    } else if (from && from == mEffectEditor) {
        effectValuesChanged();
    } else if (from == ui->mMinusButton) {
        removeEffect();
    } else if (from == ui->mPostEffectList->model()) {
        orderChanged();
    }
}

void LayerPropertiesDialog::pickGridColor()
{
    std::printf("Show grid color picka!\n");
    const Layer::DynamicProps d = app().document().currentLayerOrRoot()->dynamicData(app().getCurrentFrame(), false);
    // colorChanged turns the grid key on at the first colour tried, so the earlier state is kept
    // here for cancelColor.
    mSavedGridKey = d.gridKey ? 1 : 0;
    showColorPicker(ui->mGridColorButton, d.gridColor, true);
}

void LayerPropertiesDialog::showColorPicker(QWidget*, QMath::Vec4 colour, bool showAlpha)
{
    mSavedColor = colour;
    // Setting the initial colour may report a colour change, which colorChanged would otherwise
    // store in the layer as an edit.
    mUpdating = true;
    // The picker takes the place of the dialog's whole content and the window shrinks or grows to
    // fit it. The accept and cancel slots show the content again.
    ui->Everything->hide();
    mColorPicker->setShowAlphaChannel(showAlpha);
    mColorPicker->setShowDropper(false);
    mColorPicker->show();
    mColorPicker->setInitialColor(colour);
    mColorPicker->generateVariants();
    setFixedSize(mColorPicker->sizeHint() + QSize(24, 24));
    mUpdating = false;
}

void LayerPropertiesDialog::colorChanged(const QColor& colour)
{
    if (mUpdating)
        return;
    const QMath::Vec4 c(float(colour.redF()), float(colour.greenF()), float(colour.blueF()), float(colour.alphaF()));
    // No current page means an effect is shown, so the colour belongs to its editor; otherwise it
    // is the grid colour. Either way it is applied while the user is still choosing.
    if (ui->mTopList->currentRow() < 0) {
        std::printf("color goes to shader properties\n");
        if (mEffectEditor)
            mEffectEditor->colorChanged(c);
    } else {
        Layer& layer = *app().document().currentLayerOrRoot();
        const int frame = app().getCurrentFrame();
        Layer::DynamicProps d = layer.dynamicData(frame, false);
        d.gridColor = c;
        d.gridKey = true;
        app().setDynamicLayerProperty(Layer::GridRow, layer.mNumber, frame, d, false);
        updateUI();
    }
    Util::forceOccasionalRedraw("Layer Properties Color Changed");
}

void LayerPropertiesDialog::cancelColor()
{
    ui->Everything->show();
    setFixedSize(mFixedSize);
    setFocus();
    if (ui->mTopList->currentRow() < 0) {
        std::printf("color cancel goes to shader properties\n");
        if (mEffectEditor) {
            // The colour is put back before colorCanceled is called, so the editor holds the
            // original value by then.
            mEffectEditor->colorChanged(mSavedColor);
            mEffectEditor->colorCanceled();
        }
        return;
    }
    Layer& layer = *app().document().currentLayerOrRoot();
    const int frame = app().getCurrentFrame();
    Layer::DynamicProps d = layer.dynamicData(frame, false);
    // Both the key flag and the colour are restored. With the colour alone, a frame that had no
    // grid key would keep the one made while choosing.
    d.gridKey = mSavedGridKey != 0;
    d.gridColor = mSavedColor;
    app().setDynamicLayerProperty(Layer::GridRow, layer.mNumber, frame, d, true);
    updateUI();
}

// colorChanged has already written the chosen colour, so what remains is to bring back the normal
// view and size and add the undo state.
void LayerPropertiesDialog::acceptColor()
{
    ui->Everything->show();
    setFocus();
    setFixedSize(mFixedSize);
    addUndoState();
}
