/*
 * Shows the application's brush settings in a row of controls and writes the user's edits back.
 * Edits arrive through valueChanged, buttonHit and menuAction, which tell the controls apart by
 * sender(). updateUI goes the other way and reloads the controls from the application, with
 * mUpdating raised so that valueChanged ignores the signals this causes. The presets menu is taken
 * off its button on refresh and opened by showPresetsMenu, which also serves presses on the
 * preview icon.
 */
#include "brush/BrushTopWidget.h"

#include "brush/BasicDrawingTool.h"
#include "brush/BrushControls.h"
#include "brush/PixelBrush.h"
#include "commands/Akt.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilIcons.h"
#include "render/TykShader.h"
#include "ui_BrushToolWidget.h"

#include <QCursor>
#include <QMenu>
#include <QMouseEvent>

#include <cstdio>

namespace {

// Rounds a 0..1 setting to the percent the controls show.
int percent(float value) { return int(value * 100.0f + 0.5f); }

} // namespace

// mUpdating starts out true, so valueChanged ignores whatever the controls emit while they are
// being filled and connected. It is lowered as the last step.
BrushTopWidget::BrushTopWidget(QWidget* parent, FavelApp& app, Window window)
    : QWidget(parent), mApp(app), mWindow(std::move(window)), mForm(std::make_unique<Ui_BrushToolWidget>()),
      mPressureMenu(new QMenu(this))
{
    mForm->setupUi(this);
    for (const auto& [action, bit] : pressureActions())
        mPressureMenu->addAction(action);
    mForm->mPressureMenu->setMenu(mPressureMenu);
    mForm->mPressureMenu->hide();

    BrushControls::fillPaintEffects(mForm->mPixelToolBox, mApp.getShaderCatalogue().mPixelToolShaders);
    const char* const shapes[] = {"polyboxCircle", "polyboxTriangle", "polyboxSquare", "polyboxPoly"};
    for (int i = 0; i < 4; ++i)
        mForm->mPolyShapeBox->setItemIcon(i, QIcon(QString("./Resources/ui/%1.png").arg(shapes[i])));

    connectControls();
    mForm->mScatterSlider->hide();
    mUpdating = false;
}

// Defined here because the header only forward-declares Ui_BrushToolWidget, and the unique_ptr
// needs the complete type to delete it.
BrushTopWidget::~BrushTopWidget() = default;

// The string-based connections name valueChanged(int) outright, which picks that overload over the
// double one.
void BrushTopWidget::connectControls()
{
    Ui_BrushToolWidget& f = *mForm;
    for (QObject* control : {static_cast<QObject*>(f.mPolySidesBox), static_cast<QObject*>(f.mBrushSizeSlider),
                             static_cast<QObject*>(f.mScatterSlider), static_cast<QObject*>(f.mHardnessSlider),
                             static_cast<QObject*>(f.mBrushSizeBox), static_cast<QObject*>(f.mAlphaSlider),
                             static_cast<QObject*>(f.mAlphaBox), static_cast<QObject*>(f.mFlowSlider)})
        connect(control, SIGNAL(valueChanged(int)), this, SLOT(valueChanged(int)));
    for (QObject* combo : {f.mPolyShapeBox, f.mPixelToolBox, f.mBlendingBox})
        connect(combo, SIGNAL(currentIndexChanged(int)), this, SLOT(valueChanged(int)));
    connect(f.mPolyFillBox, SIGNAL(stateChanged(int)), this, SLOT(valueChanged(int)));
    connect(f.mBrushPresetsButton, &QPushButton::pressed, this, &BrushTopWidget::buttonHit);
    // clicked is emitted for user clicks but not for setChecked, so refreshing these buttons in
    // showSettings does not run buttonHit, which has no mUpdating guard.
    for (QAbstractButton* button :
         std::initializer_list<QAbstractButton*>{f.mEraseFavelsBox, f.mEraseOutlinesBox, f.mPaintbrushButton,
                                                 f.mPencilButton, f.mAirbrushButton, f.mSelectionCircleButton,
                                                 f.mSelectionSquareButton})
        connect(button, &QAbstractButton::clicked, this, &BrushTopWidget::buttonHit);
    connect(mPressureMenu, &QMenu::triggered, this, &BrushTopWidget::menuAction);
}

std::vector<std::pair<QAction*, int>> BrushTopWidget::pressureActions() const
{
    const Ui_BrushToolWidget& f = *mForm;
    return {{f.actionPressure_None, 0},
            {f.actionPressure_BrushSize, FavelApp::PRESSURE_SIZE},
            {f.actionPressure_Hue, FavelApp::PRESSURE_HUE},
            {f.actionPressure_Alpha, FavelApp::PRESSURE_OPACITY},
            {f.actionPressure_ColorBounce, FavelApp::PRESSURE_TWO_COLOR},
            {f.actionPressure_Hardness, FavelApp::PRESSURE_HARDNESS},
            {f.actionPressure_Flow, FavelApp::PRESSURE_FLOW}};
}

// Meant to run once, since another call would install a second filter on each number box.
// installEventFilter takes no ownership, so mKeyRedirects keeps the filters alive. Without a
// makeKeyRedirect function the boxes simply get none.
void BrushTopWidget::finishInit()
{
    BrushControls::recolorTypeButtonIcons(mForm->mPaintbrushButton, mForm->mPencilButton, mForm->mAirbrushButton);
    const std::string ui = "./Resources/ui/";
    Util::recolorIconsInStylesheet(mForm->mSelectionCircleButton, {ui + "circle_brush_selected.png"});
    Util::recolorIconsInStylesheet(mForm->mSelectionSquareButton, {ui + "square_brush_selected.png"});
    if (!mWindow.makeKeyRedirect)
        return;
    for (QWidget* box : {static_cast<QWidget*>(mForm->mAlphaBox), static_cast<QWidget*>(mForm->mBrushSizeBox)}) {
        mKeyRedirects.push_back(mWindow.makeKeyRedirect());
        box->installEventFilter(mKeyRedirects.back().get());
    }
}

// valueChanged stays muted for the whole refresh. Otherwise an opacity of 0.333, shown as 33,
// would be written back as 0.33 merely by being displayed.
void BrushTopWidget::updateUI()
{
    mUpdating = true;
    // A button with a menu opens it by itself, so the menu is detached and kept in mPresetsMenu,
    // leaving showPresetsMenu to decide when it opens. setMenu does not own the menu, so detaching
    // does not delete it. The unique connection keeps a menu that is put back on the button from
    // reporting its hiding twice.
    if (QMenu* menu = mForm->mBrushPresetsButton->menu()) {
        mForm->mBrushPresetsButton->setMenu(nullptr);
        mPresetsMenu = menu;
        connect(menu, &QMenu::aboutToHide, this, &BrushTopWidget::buttonHit, Qt::UniqueConnection);
    }
    showSettings();
    update();
    mUpdating = false;
}

void BrushTopWidget::showSettings()
{
    Ui_BrushToolWidget& f = *mForm;
    const bool imageCel = mApp.imageCelSelected();
    const int slot = mApp.getCurrentToolSlot();
    const int maxSize = mApp.getMaxBrushSize();
    const int mask = mApp.getPressureMode();
    PixelBrush* pixelBrush = mApp.getCurrentToolAsPixelBrush();
    const bool gpuBrush = pixelBrush && pixelBrush->usingGPUBrushTool();
    const bool tablet = mWindow.hasTablet && mWindow.hasTablet();

    f.brushPreviewAndPresets->setVisible(imageCel);
    f.mPressureLabel->setVisible(tablet);
    // None is ticked only for a mask of 0. A mask of PRESSURE_SIZE plus PRESSURE_FLOW ticks those
    // two entries and clears the rest.
    for (const auto& [action, bit] : pressureActions())
        action->setChecked(bit ? (mask & bit) != 0 : mask == 0);

    const Brush prototype = mApp.getCurrentPixelBrushPrototype();
    f.mSelectionBrushShapeWidget->setVisible(slot == FavelApp::SELECT && imageCel && pixelBrush &&
                                             !pixelBrush->isFavelsSelector());
    // The two buttons show a single choice: every shape other than Circle, Texture included,
    // counts as the square.
    f.mSelectionCircleButton->setChecked(prototype.shape == BrushShape::Circle);
    f.mSelectionSquareButton->setChecked(prototype.shape != BrushShape::Circle);

    // The maximum is set before the size further down, because a range control clamps its value.
    // With an old maximum of 100, a size of 300 would show as 100.
    f.mBrushSizeSlider->setMaximum(maxSize);
    f.mBrushSizeBox->setMaximum(maxSize);
    f.mScatterSlider->setAdjustedValue(mApp.getScatter() * 100.0f);
    f.mHardnessSlider->setAdjustedValue(mApp.getBrushHardness() * 100.0f);

    f.mBrushPreviewIcon->setVisible(imageCel);
    f.mBrushPresetsButton->setVisible(gpuBrush);
    f.mBrushTypeWidget->setVisible(gpuBrush);
    f.mFlowSlider->setVisible(mApp.currentToolSupportsFlow());
    showPolygonControls();

    f.mPressureMenu->setVisible(tablet);
    f.mPressureMenu->setText(QString::fromStdString(FavelApp::nameForPressureMask(mask)));
    showPaintEffect(gpuBrush);

    f.mBlendingBox->setVisible(mApp.paintBlendModesAllow());
    // isHidden gives the box's own state, while isVisible would also be false whenever the bar
    // itself is not on screen. The label therefore follows the box even before the bar is shown.
    f.blendingLabel->setVisible(!f.mBlendingBox->isHidden());
    f.mBlendingBox->setCurrentIndex(mApp.mPaintBlendMode);
    f.mEraseFavelsBox->setChecked(mApp.mEraseFavels);
    f.mEraseOutlinesBox->setChecked(mApp.mEraseOutlines);

    f.mHardnessSlider->setVisible(mApp.hardnessSupported());
    f.mBrushSizeSlider->setValue(mApp.getBrushSize());
    f.mBrushSizeBox->setValue(mApp.getBrushSize());
    const bool alpha = !mApp.usingNoAlphaTool();
    f.mAlphaSlider->setVisible(alpha);
    f.mAlphaBox->setVisible(alpha);
    f.mEraseModeBox->setVisible(slot == FavelApp::ERASE && !imageCel);

    const BrushType type = prototype.getBrushType();
    BrushControls::showBrushType(type, f.mPencilButton, f.mPaintbrushButton, f.mAirbrushButton);
    f.mAlphaSlider->setValue(percent(mApp.getAlpha()));
    f.mAlphaBox->setValue(percent(mApp.getAlpha()));
    f.mFlowSlider->setValue(percent(mApp.getFlow()));
}

// The shape comes from the combo itself, not from the application. Only its last entry, index 3,
// takes a free number of sides, so the sides box appears for that one alone and is filled only
// when it applies.
void BrushTopWidget::showPolygonControls()
{
    Ui_BrushToolWidget& f = *mForm;
    const bool polygon = mApp.usingPolygonTool();
    f.mPolyFillBox->setVisible(polygon);
    f.mPolyFillBox->setChecked(Prefs::instance().FilledPolygons);
    f.mPolySidesBox->setVisible(polygon && f.mPolyShapeBox->currentIndex() == 3);
    if (!f.mPolySidesBox->isHidden())
        f.mPolySidesBox->setValue(BasicDrawingTool::mPolygonSides);
    f.mPolyShapeBox->setVisible(polygon);
}

// While the effect box is hidden its selection is left as it was; the next refresh that shows it
// selects the current shader again.
void BrushTopWidget::showPaintEffect(bool gpuBrush)
{
    const bool shown = gpuBrush && mApp.usingPaintingTool();
    mForm->mPaintFXLabel->setVisible(shown);
    mForm->mPixelToolBox->setVisible(shown);
    if (!shown)
        return;
    BrushControls::selectPaintEffect(mForm->mPixelToolBox, PixelBrush::getCurrentPixelToolShader());
}

// Writes one control's new value into the application, scaling percents back to 0..1, so 45
// becomes 0.45. Scatter and hardness are read from the slider's position instead of the signal's
// argument. Where a slider and a number box share a setting, the other one is not touched here and
// catches up at the next updateUI.
void BrushTopWidget::valueChanged(int value)
{
    if (mUpdating)
        return;
    Ui_BrushToolWidget& f = *mForm;
    QObject* from = sender();
    if (from == f.mFlowSlider)
        mApp.setFlow(value * 0.01f);
    else if (from == f.mAlphaSlider || from == f.mAlphaBox)
        mApp.setAlpha(value * 0.01f);
    else if (from == f.mBrushSizeBox || from == f.mBrushSizeSlider)
        mApp.setBrushSize(value, false);
    else if (from == f.mScatterSlider)
        mApp.setScatter(f.mScatterSlider->sliderPosition() * 0.01f);
    else if (from == f.mHardnessSlider)
        mApp.setBrushHardness(f.mHardnessSlider->sliderPosition() * 0.01f);
    else if (from == f.mPolyFillBox) {
        Prefs::instance().FilledPolygons = value != 0;
        Prefs::instance().setCallback();
    } else if (from == f.mPolySidesBox)
        BasicDrawingTool::mPolygonSides = value;
    else if (from == f.mPixelToolBox)
        PixelBrush::setPixelTool(f.mPixelToolBox->currentText().toStdString());
    else if (from == f.mBlendingBox)
        mApp.mPaintBlendMode = value;
    else if (from == f.mPolyShapeBox) {
        // Indexes 0, 1 and 2 store 2, 3 and 4 sides; index 3 takes the number from the sides box,
        // which is shown at once so that it can be edited.
        BasicDrawingTool::mPolygonSides = value < 3 ? value + 2 : f.mPolySidesBox->value();
        f.mPolySidesBox->setVisible(value == 3);
    }
    mApp.updateToolActionPreview();
    // A stroke in progress asks for a redraw, so that the new setting shows before the stroke
    // ends.
    if (mApp.doingStroke())
        Util::forceOccasionalRedraw("Brush settings changed while drawing stroke");
    if (mWindow.reloadGUIValues)
        mWindow.reloadGUIValues(false);
}

// Serves both button presses and the presets menu's aboutToHide signal. The sender is tested for
// null before it is compared with mPresetsMenu, because that pointer is null too until updateUI
// has found a menu.
void BrushTopWidget::buttonHit()
{
    Ui_BrushToolWidget& f = *mForm;
    QObject* from = sender();
    const std::pair<QObject*, Akt::Action> actions[] = {
        {f.mPaintbrushButton, Akt::PixelBrushPaint},        {f.mPencilButton, Akt::PixelBrushPencil},
        {f.mAirbrushButton, Akt::PixelBrushAir},            {f.mSelectionSquareButton, Akt::PixelBrushSquare},
        {f.mSelectionCircleButton, Akt::PixelBrushCircle}};
    for (const auto& [button, action] : actions)
        if (from == button) {
            Akt::doAction(action, 1.0f);
            return;
        }
    if (from == f.mEraseFavelsBox || from == f.mEraseOutlinesBox)
        hitEraseBox(from);
    else if (from == f.mBrushPresetsButton)
        showPresetsMenu(false);
    else if (from && from == mPresetsMenu) {
        __presetMenuHideTime = Loggin::getCurrentTime();
        f.mBrushPresetsButton->clearFocus();
    }
}

// At least one erase target stays on: turning one off turns the other on.
void BrushTopWidget::hitEraseBox(QObject* from)
{
    Ui_BrushToolWidget& f = *mForm;
    const bool favels = from == f.mEraseFavelsBox;
    QCheckBox* box = favels ? f.mEraseFavelsBox : f.mEraseOutlinesBox;
    QCheckBox* other = favels ? f.mEraseOutlinesBox : f.mEraseFavelsBox;
    bool& own = favels ? mApp.mEraseFavels : mApp.mEraseOutlines;
    bool& theOther = favels ? mApp.mEraseOutlines : mApp.mEraseFavels;
    // The box has already toggled when clicked arrives, so its state is the new value. Turning
    // favels off while outlines are off as well switches outlines on, in the application and on
    // screen.
    own = box->isChecked();
    if (!own) {
        theOther = true;
        other->setChecked(true);
    }
}

// Rebuilds the whole mask from the ticked entries instead of flipping the one that was chosen, so
// the menu and the mask cannot drift apart. Choosing None gives 0 whatever else is ticked, and so
// does unticking the last entry. showSettings later sets the ticks from the application's mask.
void BrushTopWidget::menuAction(QAction* action)
{
    if (sender() == mPressureMenu) {
        int mask = 0;
        if (action != mForm->actionPressure_None)
            for (const auto& [entry, bit] : pressureActions())
                if (entry->isChecked())
                    mask += bit;
        std::printf("New pressure mode mask:  %i\n", mask);
        mApp.setPressureMode(mask);
    }
    Util::updateGUIValues(false);
}

// Does nothing until updateUI has taken over a menu. If the menu was hidden at 12.00 s, a press at
// 12.05 is ignored and one at 12.20 opens it. The hide time is static, so all bars share it. The
// menu's top left corner goes to the cursor or to the button's bottom right corner.
void BrushTopWidget::showPresetsMenu(bool atCursor)
{
    // The press that closed the menu must not open it again.
    if (!mPresetsMenu || __presetMenuHideTime > Loggin::getCurrentTime() - 0.1f)
        return;
    QPushButton* button = mForm->mBrushPresetsButton;
    const QPoint at =
        atCursor ? QCursor::pos() : button->mapToGlobal(QPoint(button->width() - 1, button->height() - 1));
    mPresetsMenu->move(at);
    mPresetsMenu->show();
}

// The type test drops the second press of a double-click, which Qt passes on to this handler by
// default. Positions are mapped into the preview icon or the button, so each is compared with a
// rectangle starting at 0,0.
void BrushTopWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress || !mPresetsMenu)
        return;
    const QPoint at = mForm->mBrushPreviewIcon->mapFrom(this, event->pos());
    const bool onIcon = QRect(QPoint(0, 0), mForm->mBrushPreviewIcon->size()).contains(at);
    const bool onButton = mForm->mBrushPresetsButton->isVisible() &&
        QRect(QPoint(0, 0), mForm->mBrushPresetsButton->size()).contains(at);
    if (onIcon || onButton)
        showPresetsMenu(false);
}

// A preview without pixels or with an empty size clears the icon, so the previous brush's picture
// does not linger.
void BrushTopWidget::setBrushPreviewIcon(const ImageData& preview)
{
    if (!preview.pixels || preview.width <= 0 || preview.height <= 0) {
        mForm->mBrushPreviewIcon->clear();
        return;
    }
    mForm->mBrushPreviewIcon->setPixmap(BrushControls::previewPixmap(preview));
}
