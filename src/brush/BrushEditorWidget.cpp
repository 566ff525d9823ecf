/*
 * Moves brush settings between the application's current prototype and the controls of the page.
 * On the way out, updateUI reads the prototype and sets the widgets; on the way back, widget
 * signals reach changeValue and hitButton, which edit a copy of the prototype and hand it back to
 * the application. Setting a widget emits the same signals as a user's edit, so mUpdating is held
 * during a refresh to stop changeValue from writing half-updated controls back. Keys of what was
 * last shown spare the previews and the parameter area repeated work.
 */
#include "brush/BrushEditorWidget.h"

#include "brush/BrushControls.h"
#include "brush/BrushPresets.h"
#include "brush/PixelBrush.h"
#include "commands/Akt.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilWidgets.h"
#include "layers/ShaderPropertiesWidget.h"
#include "render/GLTexture.h"
#include "render/TykShader.h"
#include "ui_BrushEditorWidget.h"

#include <QMenu>

#include <cstdio>
#include <utility>

namespace {

// The sliders' steps in brush units (the forms' postMultiply).
constexpr float kSpacingStep = 0.002f;
// Also converts the rotation slider's jitter, which is counted in steps: 50 steps are stored as 50
// * 0.36 = 18.
constexpr float kRotationStep = 0.36f;
// The page's height without the pen pressure row and the parameter area.
constexpr int kBaseHeight = 472;
constexpr int kPressureRowHeight = 32;
constexpr int kTipPreviewSide = 64;

} // namespace

int BrushPresetMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    if (metric == QStyle::PM_SmallIconSize)
        return 240;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

// The order matters: setupUi creates the widgets that the later steps use, and buildMenus creates
// the presets menu that reloadPresetsMenu clears and fills. That last reload also calls updateUI,
// so the controls show the current brush by the time the constructor ends.
BrushEditorWidget::BrushEditorWidget(QWidget* parent, FavelApp& app, Window window)
    : FFGItem(parent), mApp(app), mWindow(std::move(window)), mForm(std::make_unique<Ui_BrushEditorWidget>())
{
    mForm->setupUi(this);
    mForm->mShaderArea->compact = true;
    connectControls();
    loadBrushTexturePresets();
    buildMenus();
    fillPaintEffects();
    reloadPresetsMenu();
    Util::dewheelWidgetContents(this);
}

// Defined here because the header only forward-declares the form class, and unique_ptr needs the
// complete type to delete it.
BrushEditorWidget::~BrushEditorWidget() = default;

void BrushEditorWidget::connectControls()
{
    Ui_BrushEditorWidget& f = *mForm;
    using Int = void (BrushEditorWidget::*)(const int&);
    using Double = void (BrushEditorWidget::*)(const double&);
    // changeValue is overloaded, so the typed pointers choose which overload a signal is connected
    // to.
    const Int byInt = &BrushEditorWidget::changeValue;
    const Double byDouble = &BrushEditorWidget::changeValue;
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
             f.mPencilButton, f.mPaintbrushButton, f.mAirbrushButton, f.mResetBrushButton})
        connect(button, &QAbstractButton::clicked, this, &BrushEditorWidget::hitButton);
    for (QComboBox* combo : {static_cast<QComboBox*>(f.mShapesBox), f.mBlendingBox, f.mPixelToolBox})
        connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this, byInt);
    for (QSlider* slider : std::initializer_list<QSlider*>{f.mSpacingSlider, f.mHardnessSlider, f.mRoundnessSlider,
                                                          f.mRotationSlider, f.mScatterSlider, f.mSizeJitterSlider})
        connect(slider, &QSlider::valueChanged, this, byInt);
    connect(f.mDirectionalBox, &QCheckBox::stateChanged, this, byInt);
    for (ZwJitterSlider* slider : {f.mSpacingSlider, f.mRotationSlider})
        connect(slider, &ZwJitterSlider::jitterChanged, this, byDouble);
    connect(f.mShapesBox->mGrid, &QWidget::customContextMenuRequested, this, &BrushEditorWidget::showActionMenu);
    connect(f.mShaderArea, &GenericShaderPropertiesWidget::valuesChanged, this, &BrushEditorWidget::hitButton);
}

void BrushEditorWidget::buildMenus()
{
    mTextureMenu = new QMenu(this);
    for (const char* item : {"Delete Texture", "Import Texture...", "Reload From Disk", "Create Texture from Clipboard"})
        mTextureMenu->addAction(item);
    mActionMenu = new QMenu(this);
    for (const char* item :
         {"Save Brush Preset...", "Manage Brush Presets...", "Export Current Brush...", "Import Brush File..."})
        mActionMenu->addAction(item);
    mForm->mMenuButton->setMenu(mActionMenu);
    connect(mActionMenu, &QMenu::triggered, this, &BrushEditorWidget::menuAction);
    mPresetsMenu = new QMenu(this);
    mPresetsMenu->setObjectName("BrushPresetMenu");
    mPresetMenuStyle = new BrushPresetMenuStyle();
    // QWidget::setStyle does not take ownership, so the style is made a child of the menu and is
    // deleted with it.
    mPresetMenuStyle->setParent(mPresetsMenu);
    // A sheet of its own first, so that the style sets the icon size under the window's
    // style sheet instead of taking its place (the previews are white for its dark menus).
    mPresetsMenu->setStyleSheet("QMenu#BrushPresetMenu {}");
    mPresetsMenu->setStyle(mPresetMenuStyle);
    connect(mPresetsMenu, &QMenu::triggered, this, &BrushEditorWidget::menuAction);
    mForm->mPresetsButton->setMenu(mPresetsMenu);
}

void BrushEditorWidget::fillPaintEffects()
{
    // The previous value is restored at the end instead of false, so a call made inside another
    // refresh leaves the outer guard in force.
    const bool wasUpdating = std::exchange(mUpdating, true);
    // Filling the box changes its current index. Without the guard, changeValue would take that
    // for the user's choice and switch the pixel tool.
    BrushControls::fillPaintEffects(mForm->mPixelToolBox, mApp.getShaderCatalogue().mPixelToolShaders);
    mForm->mPixelToolBox->setCurrentIndex(0);
    mUpdating = wasUpdating;
}

void BrushEditorWidget::setTopUI(Ui_BrushToolWidget* form)
{
    mTopUI = form;
    // The reload is what attaches the presets menu to the bar's button, now that mTopUI is set.
    reloadPresetsMenu();
}

void BrushEditorWidget::setPressureMenu(QMenu* menu) { mForm->mPressureMenu->setMenu(menu); }

void BrushEditorWidget::finishInit()
{
    if (mInitialised)
        return;
    mInitialised = true;
    BrushControls::recolorTypeButtonIcons(mForm->mPaintbrushButton, mForm->mPencilButton, mForm->mAirbrushButton);
}

void BrushEditorWidget::updateUI()
{
    ScopedBlock block("updateUI");
    const bool wasUpdating = std::exchange(mUpdating, true);
    PixelBrush* tool = mApp.getCurrentToolAsPixelBrush();
    // Must come before the tip preview and the preview icon, because both put the page's enabled
    // state into their keys.
    setEnabled(tool && tool->usingGPUBrushTool());
    showSettings();
    showTipPreview(isEnabled());
    updatePreviewIcon();
    const int userCount = int(PixelBrush::userBrushPresets.size());
    // Catches user presets added or removed elsewhere. A change that leaves the count the same is
    // not noticed here, so code that edits the presets has to call reloadPresetsMenu itself. The
    // guard is on at this point, so the reload does not call back into updateUI.
    if (userCount != mLastUserBrushCount)
        reloadPresetsMenu();
    // While some preset still lacks a preview the flag stays false and the next update tries
    // again.
    if (!__addedBrushPresetIcons && renderPresetPreviews()) {
        reloadPresetsMenu();
        // Set after the reload, which clears the flag; in the opposite order the menu would be
        // rebuilt on every update.
        __addedBrushPresetIcons = true;
    }
    const bool tablet = mWindow.hasTablet && mWindow.hasTablet();
    mForm->mPressureMenu->setText(QString::fromStdString(FavelApp::nameForPressureMask(mApp.getPressureMode())));
    mForm->mPressureLabel->setVisible(tablet);
    mForm->mPressureMenu->setVisible(tablet);
    updateShader();
    updateSize();
    mUpdating = wasUpdating;
}

void BrushEditorWidget::showSettings()
{
    Ui_BrushEditorWidget& f = *mForm;
    const Brush p = mApp.getCurrentPixelBrushPrototype();
    const BrushType type = p.getBrushType();
    f.mDirectionalBox->setEnabled(type != BrushType::Airbrush);
    // In other situations the effect box keeps the entry it shows.
    if (mApp.imageCelSelected() && mApp.usingPaintingTool())
        BrushControls::selectPaintEffect(f.mPixelToolBox, PixelBrush::getPixelToolShader(p.effectShader));
    BrushControls::showBrushType(type, f.mPencilButton, f.mPaintbrushButton, f.mAirbrushButton);
    f.mSpacingSlider->setAdjustedValue(p.spacing);
    f.mRoundnessSlider->setAdjustedValue(p.aspect);
    f.mRotationSlider->setAdjustedValue(p.rotation);
    f.mScatterSlider->setAdjustedValue(p.positionJitter);
    f.mSizeJitterSlider->setAdjustedValue(p.sizeJitter);
    f.mHardnessSlider->setAdjustedValue(p.hardness);
    // The jitter members count slider steps, so the brush value is divided by the step: a
    // spacingJitter of 0.1 gives 0.1 / 0.002 = 50. They are assigned directly, and the update
    // calls below schedule the repaint.
    f.mSpacingSlider->mJitter = p.spacingJitter / kSpacingStep;
    f.mRotationSlider->mJitter = p.rotationJitter / kRotationStep;
    f.mSpacingSlider->update();
    f.mRotationSlider->update();
    // An airbrush shows the box cleared, whatever the brush's own flag says.
    f.mDirectionalBox->setChecked(type != BrushType::Airbrush && p.directional);
    f.mBlendingBox->setCurrentIndex(mApp.mPaintBlendMode);
}

void BrushEditorWidget::showTipPreview(bool enabled)
{
    const Brush p = mApp.getCurrentPixelBrushPrototype();
    std::string path = p.shape == BrushShape::Square ? "./Resources/BrushTextures/_square.png"
                                                     : "./Resources/BrushTextures/_circle.png";
    // A Texture brush shows its own tip only if the image is usable and has a nonzero hash;
    // otherwise the circle picture chosen above stays.
    if (p.shape == BrushShape::Texture && p.tipImage()) {
        mForm->mShapesBox->setItemText(0, "");
        if (p.texture->mImage.getHash() != 0)
            path = p.tipImage()->name;
    }
    mForm->mTexturePreview->show();
    Counted<GLTexture> texture = GLTexture::getSharedTexture(path);
    ImageData& image = texture->mImage;
    if (!image.valid || !image.hasPixels()) {
        if (mLastBrushTexHash != 0)
            mForm->mTexturePreview->clear();
        // Zero stands for no picture shown, so the next usable tip is drawn even if it is the one
        // shown before.
        mLastBrushTexHash = 0;
        return;
    }
    // Adding one for the enabled state makes the key change when the page is enabled or disabled,
    // so the picture is set again even for the same tip.
    const unsigned key = image.getHash() + (enabled ? 1u : 0u);
    if (key == mLastBrushTexHash)
        return;
    mLastBrushTexHash = key;
    const QPixmap picture = BrushControls::previewPixmap(image);
    // The longer side becomes 64 pixels and the proportions are kept: a 128 x 32 tip is shown as
    // 64 x 16, a 32 x 128 tip as 16 x 64.
    mForm->mTexturePreview->setPixmap(picture.width() >= picture.height()
                                          ? picture.scaledToWidth(kTipPreviewSide, Qt::SmoothTransformation)
                                          : picture.scaledToHeight(kTipPreviewSide, Qt::SmoothTransformation));
}

void BrushEditorWidget::updatePreviewIcon()
{
    PixelBrush::currentBrush(true);
    Brush b = mApp.getCurrentPixelBrushPrototype();
    const unsigned key = b.hash() + (isEnabled() ? 1u : 0u);
    if (key == mLastBrushHash)
        return;
    ImageData preview = b.preview;
    // The brush's stored preview is used only while its previewHash matches the current settings;
    // after an edit the two differ and a new one is rendered.
    if (!preview.hasPixels() || b.previewHash != b.hash()) {
        // A preview renders a stroke of its own: not while the user's is open.
        if (mApp.doingStroke())
            return;
        preview = PixelBrush::drawBrushPreview(b, true);
        if (!preview.hasPixels())
            return;
    }
    // Recorded only once there is a picture to show. The early returns above leave the old key, so
    // a preview put off during a stroke, or one that failed to render, is tried again on the next
    // call.
    mLastBrushHash = key;
    mForm->mPreviewIcon->setPixmap(BrushControls::previewPixmap(preview));
    update();
}

void BrushEditorWidget::updateShader()
{
    const Brush b = mApp.getCurrentPixelBrushPrototype();
    if (b.hash() == mLastShaderHash)
        return;
    mLastShaderHash = b.hash();
    ShaderPropertiesWidget& area = *mForm->mShaderArea;
    TykShader* shader = mApp.getPixelToolShader(b.effectShader);
    if (area.shader != shader) {
        // Done only when the effect differs, since a new effect can bring a different set of
        // parameters; the page height is recomputed for the same reason.
        area.setShader(shader);
        updateSize();
    }
    // Starts from the values the area shows now, so uniforms for which the brush has no parameter
    // keep them.
    ShaderProperties values = area.properties;
    b.copyShaderUniforms(&values);
    area.updateFromProperties(values);
}

void BrushEditorWidget::updateSize()
{
    // An empty hasTablet function counts as no tablet. With a tablet the base is 472 + 32 = 504,
    // to which the parameter area adds its minimum height when the effect has uniforms.
    int height = kBaseHeight + (mWindow.hasTablet && mWindow.hasTablet() ? kPressureRowHeight : 0);
    const TykShader* shader = PixelBrush::getCurrentPixelToolShader();
    const bool parameters = shader && !shader->mProperties.uniforms.empty();
    mForm->mShaderArea->setVisible(parameters);
    if (parameters)
        height += mForm->mShaderArea->minimumHeight();
    if (height == minimumHeight())
        return;
    setFixedPageHeight(height);
}

// Serves the combo boxes, the sliders, the direction box and, through hitButton, the mode buttons.
// The sender decides what happens; value matters only for the shape and blending boxes. When
// hitButton calls this directly, sender() still names the clicked button.
void BrushEditorWidget::changeValue(const int& value)
{
    if (mUpdating)
        return;
    Ui_BrushEditorWidget& f = *mForm;
    QObject* from = sender();
    // The effect goes through setPixelTool and returns before updatePrototype, so the other
    // controls are not read back.
    if (from == f.mPixelToolBox) {
        PixelBrush::setPixelTool(f.mPixelToolBox->currentText().toStdString());
        updatePreviewIcon();
        updateShader();
        Util::updateGUIValues(false);
        return;
    }
    const std::pair<QObject*, Akt::Action> modes[] = {
        {f.mAirbrushButton, Akt::PixelBrushAir}, {f.mPaintbrushButton, Akt::PixelBrushPaint},
        {f.mPencilButton, Akt::PixelBrushPencil}};
    for (const auto& [button, action] : modes)
        if (from == button) {
            Akt::doAction(action, 1.0f);
            return;
        }
    // Runs before updatePrototype takes its copy of the prototype, so a tip set by the pick is not
    // overwritten by an older copy. Without a pick the value is -1, which leaves the shape alone.
    const int pick = from == f.mShapesBox && value != 0 ? chooseFromGrid() : -1;
    if (from == f.mBlendingBox)
        mApp.mPaintBlendMode = value;
    updatePrototype(from, pick);
}

void BrushEditorWidget::updatePrototype(QObject* from, int pick)
{
    Ui_BrushEditorWidget& f = *mForm;
    // The controls below are all read back, not just the sender. Starting from a copy of the
    // prototype keeps what they do not cover, such as the name, the jitter of spacing and
    // rotation, and the shader parameters.
    Brush p = mApp.getCurrentPixelBrushPrototype();
    // The texture entries set their tip themselves, and only when its image loads.
    if (pick == 0 || pick == 1)
        p.shape = BrushShape(pick);
    p.directional = f.mDirectionalBox->isChecked();
    p.spacing = f.mSpacingSlider->adjustedValue();
    p.aspect = f.mRoundnessSlider->adjustedValue();
    p.rotation = f.mRotationSlider->adjustedValue();
    p.positionJitter = f.mScatterSlider->adjustedValue();
    p.sizeJitter = f.mSizeJitterSlider->adjustedValue();
    p.hardness = f.mHardnessSlider->adjustedValue();
    // Must precede the refreshes below, which fetch the prototype from the application again.
    mApp.setCurrentPixelBrushPrototype(p);
    updatePreviewIcon();
    updateUI();
    updateShader();
    if (from == f.mHardnessSlider)
        Util::updateGUIValues(false);
}

// Ignores the value it is given and reads the jitter of both sliders, so it need not know which
// one moved.
void BrushEditorWidget::changeValue(const double&)
{
    if (mUpdating)
        return;
    Brush p = mApp.getCurrentPixelBrushPrototype();
    p.rotationJitter = mForm->mRotationSlider->mJitter * kRotationStep;
    p.spacingJitter = mForm->mSpacingSlider->mJitter * kSpacingStep;
    mApp.setCurrentPixelBrushPrototype(p);
    updatePreviewIcon();
}

void BrushEditorWidget::hitButton()
{
    QObject* from = sender();
    if (from == mForm->mShaderArea) {
        Brush p = mApp.getCurrentPixelBrushPrototype();
        // The map is rebuilt from nothing, so parameters left from another effect do not stay in
        // the brush.
        p.shaderParameters.clear();
        for (const GUIUniform& uniform : mForm->mShaderArea->properties.uniforms)
            p.shaderParameters[uniform.name] = std::as_const(uniform.values)[0];
        mApp.setCurrentPixelBrushPrototype(p);
    } else if (from == mForm->mResetBrushButton) {
        resetToPreset();
    } else {
        // The integer zero selects the int overload, which recognises the mode button by its
        // sender.
        changeValue(0);
    }
    // Brings the buttons back in line with the brush's actual type, as a click may have changed a
    // button's checked state by itself.
    updateUI();
}

void BrushEditorWidget::resetToPreset()
{
    // When no preset is found for the brush's name, the current brush stays as it is.
    if (const Brush* preset = BrushPresets::presetForReset(mApp.getCurrentPixelBrushPrototype().name))
        mApp.setCurrentPixelBrushPrototype(*preset);
}
