/*
 * Turns clicks and edits in the pane into changes of the shared ShardDrawer and writes that
 * drawer's state back into the controls. Shapes are named by three numbers, the shard mode, the
 * brush index (1 to 9) and the grid box item (0 to 8), and the constant tables convert between
 * them. An edit comes in through controlChanged, buttonHit, triggerUndoState or selectBrush,
 * changes the drawer, redraws the canvas and ends in a refresh of the controls. Since such a
 * refresh can fire the same signals, it runs with mUpdatingUI raised, and the slots ignore what
 * arrives meanwhile. setDrawer has to supply a ShardDrawer before edits have an effect, and
 * finishInit fills the preset and grid lists.
 */
#include "modes/ShardDrawerWidget.h"

#include "document/DocData.h"
#include "document/Favels.h"
#include "foundation/Prefs.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilIcons.h"
#include "foundation/UtilWidgets.h"
#include "modes/ShardDrawer.h"

#include "ui_ShardBrushes.h"
#include "ui_ShardDrawer.h"

#include <array>
#include <cmath>

namespace {

// The header writes this number out as 9 in the return type of brushButtons, so both must change
// together, along with each table below.
constexpr int kBrushes = 9;
const std::string kPictures = "./Resources/ui/";

// By brush index - 1: the shard mode, the grid box item and the button's two pictures.
constexpr std::array<int, kBrushes> kBrushMode{1, 4, 3, 2, 0, 8, 7, 6, 5};
// Like the mode table, this must hold each of 0 to 8 exactly once, or a brush could not be reached
// from its item. Shard mode 4, for example, is at position 1 of the mode table, so it is brush 2
// and sits at grid item 5.
constexpr std::array<int, kBrushes> kBrushGridItem{0, 5, 3, 4, 1, 2, 7, 6, 8};
const std::array<const char*, kBrushes> kNormalPicture{
    "ShardsZuravoButtonUp.png", "ShardsHalfTri120ButtonUp.png", "ShardsHalfTri60ButtonUp.png",
    "ShardsHalfTriFlatButtonUp.png", "ShardsButtonUp.png", "ShardsHorizontalUp.png", "ShardshexUp.png",
    "ShardsSmallhexUp.png", "X-el_over.png"};
const std::array<const char*, kBrushes> kCheckedPicture{
    "ShardsZuravoButtonDown.png", "ShardsHalfTri120ButtonDown.png", "ShardsHalfTri60ButtonDown.png",
    "ShardsHalfTriFlatButtonDown.png", "ShardsButtonDown.png", "ShardsHorizontalDown.png", "ShardshexDown.png",
    "ShardsSmallhexDown.png", "X-el_checked.png"};

// The brush index of a grid box item; item 0 and any unknown item are the Zuravos brush.
int gridItemToBrushIndex(int item)
{
    // The search starts at the second entry because brush 1 owns item 0 and is also the fallback
    // result. Item 5 is found at b = 1 and gives brush 2.
    for (int b = 1; b < kBrushes; ++b)
        if (kBrushGridItem[size_t(b)] == item)
            return b + 1;
    return 1;
}

// Goes from mode to brush to item. A mode without a brush gives item 0, so the result can be used
// as a grid item without a check.
int gridItemOfMode(int shardMode)
{
    const int brush = ShardDrawerWidget::modeToBrushIndex(shardMode);
    return brush < 0 ? 0 : kBrushGridItem[size_t(brush - 1)];
}

} // namespace

ShardDrawerWidget::ShardDrawerWidget() : mUi(new Ui_ShardDrawer), mBrushesUi(new Ui_ShardBrushes)
{
    mUi->setupUi(this);
    mUi->mPresetBox->mMinListWidth = 140;
    connect(mUi->mNumeratorBox, &QDoubleSpinBox::editingFinished, this, &ShardDrawerWidget::triggerUndoState);
    connect(mUi->mDenominatorBox, &QDoubleSpinBox::editingFinished, this, &ShardDrawerWidget::triggerUndoState);
    // controlChanged is overloaded for int and double, so the slot has to be picked by its
    // parameter type before it can be connected.
    const auto intChanged = qOverload<const int&>(&FavelDrawerWidget::controlChanged);
    connect(mUi->mPresetBox, qOverload<int>(&QComboBox::currentIndexChanged), this, intChanged);
    mBrushesUi->setupUi(mBrushOptionsWidget);
    // brushButtons reads pointers that setupUi fills in, so this loop has to come after it.
    for (QAbstractButton* button : brushButtons())
        hookUpControl(button, true);
    connect(mBrushesUi->mIsoModeBox, qOverload<int>(&QComboBox::currentIndexChanged), this, intChanged);
    for (QWidget* box : {mUi->mScifiLinesBox, mUi->mSuperGridBox, mUi->mAutoShapeBox})
        hookUpControl(box, true);
    mUi->mFavpIcon->setPixmap(QPixmap(QString::fromStdString(kPictures + "ShardsModeIcon.png")));
    Util::dewheelWidgetContents(this);
}

ShardDrawerWidget::~ShardDrawerWidget()
{
    delete mBrushesUi;
    delete mUi;
}

// The order here is the key to the tables at the top: position b must be the button for entry b of
// the mode, grid item and picture tables. m120Button at position 1, for example, selects shard
// mode 4.
std::array<QAbstractButton*, 9> ShardDrawerWidget::brushButtons() const
{
    const Ui_ShardBrushes& ui = *mBrushesUi;
    return {ui.mZuravoButton, ui.m120Button,           ui.m60Button,     ui.mFlatButton, ui.mShardButton,
            ui.mHorizontalZuravoButton, ui.mBigZizButton, ui.mZizButton, ui.mXLButton};
}

int ShardDrawerWidget::modeToBrushIndex(int shardMode)
{
    for (int b = 0; b < kBrushes; ++b)
        if (kBrushMode[size_t(b)] == shardMode)
            return b + 1;
    return -1;
}

void ShardDrawerWidget::setDrawer(FavelDrawer* drawer)
{
    mDrawer = drawer;
    // The cast gives null for a drawer of another kind, and the slots and updateUI then return
    // without doing anything.
    mShardDrawer = dynamic_cast<ShardDrawer*>(drawer);
}

void ShardDrawerWidget::finishInit()
{
    // A second call would clear the preset box and add the grid items again, so only the first one
    // does any work.
    if (mInitDone)
        return;
    mInitDone = true;
    const std::array<QAbstractButton*, kBrushes> buttons = brushButtons();
    for (int b = 0; b < kBrushes; ++b)
        Util::recolorIconsInStylesheet(buttons[size_t(b)],
                                       {kPictures + kNormalPicture[size_t(b)], kPictures + kCheckedPicture[size_t(b)]});
    // The "Custom..." row must stay last: selectPresetRow and controlChanged find it by position,
    // and leaving it out of the ratio comparison also avoids computing 0 / 0.
    mWidthPresets = {{"Equilateral", "ZuravoWidth_Equilateral.png", 0.86603f, 1.0f},
                     {"Isometric (1:1)", "ZuravoWidth_2_1.png", 1.0f, 1.0f},
                     {"Iso. Wide (3:2)", "ZuravoWidth_3_1.png", 3.0f, 2.0f},
                     {"Vidav (1:2)", "ZuravoWidth_Exel.png", 1.0f, 2.0f},
                     {"Custom...", "ZuravoWidth_Custom.png", 0.0f, 0.0f}};
    // Clearing and filling a combo box changes its current index. Without this flag controlChanged
    // would take that for the user choosing a preset and overwrite the drawer's ratio.
    mUpdatingUI = true;
    mUi->mPresetBox->clear();
    for (const WidthPreset& preset : mWidthPresets)
        mUi->mPresetBox->addItem(DrawerPane::tintedIcon(kPictures + preset.icon), QString::fromStdString(preset.name));
    mUi->mPresetBox->setIconSize(QSize(24, 24));
    fillGridBox();
    mUpdatingUI = false;
}

void ShardDrawerWidget::fillGridBox()
{
    ZwGridComboBox& box = *mBrushesUi->mIsoModeBox;
    box.clearGrid();
    box.setColumnCount(3);
    // Row 0 is the face of the box, not a brush: it carries the icon of the current shape, and
    // controlChanged ignores its selection.
    box.addItem(QIcon(), "Grid");
    // The loop runs in item order, not brush order, so the items are added in the sequence that
    // kBrushGridItem describes. Item 1, for example, belongs to brush 5 and takes the label of
    // shard mode 0.
    for (int item = 0; item < kBrushes; ++item) {
        const int brush = gridItemToBrushIndex(item);
        const QString label = ShardDrawer::kShardModeLabels[kBrushMode[size_t(brush - 1)]];
        if (!box.addItemToGrid(label, QString::fromStdString(kPictures + kNormalPicture[size_t(brush - 1)]), true))
            box.addItemToGrid(label, QIcon());
    }
    box.setIconSize(QSize(32, 32));
    box.mIconWidth = box.mIconHeight = 64;
    box.setItemIcon(0, box.getIconForItem(0));
    box.setCurrentIndex(0);
}

void ShardDrawerWidget::updateUI()
{
    if (!mShardDrawer)
        return;
    // The grid item whose icon the grid box shows, and the Alt key at the last refresh.
    static int lastIcon = -1;
    // Both statics are shared by all instances of the pane and keep their values between calls.
    static bool alt = FavelApp::instance().optionDown();
    ShardDrawer& mode = *mShardDrawer;
    const bool imageCel = FavelApp::instance().imageCelSelected();
    // An image cel gets the grid box and anything else the button bar. Both are still brought up
    // to date below, so either is right when it appears.
    mBrushesUi->mIsoModeBox->setVisible(imageCel);
    mBrushesUi->BrushBar->setVisible(!imageCel);
    mUpdatingUI = true;
    refreshRatioBoxes();
    selectPresetRow(mode.mNumerator / mode.mDenominator);
    const int brush = modeToBrushIndex(mode.mShardMode);
    if (brush > 0)
        brushButtons()[size_t(brush - 1)]->setChecked(true);
    mUi->mSuperGridBox->setChecked(mode.mSuperGrid);
    const bool experimental = Prefs::instance().ExpOn;
    mUi->mScifiLinesBox->setVisible(experimental);
    mUi->mFavpIcon->setVisible(experimental);
    mUi->mScifiLinesBox->setChecked(mode.mSciFiOutlines);
    // Auto Shape depends on Super Grid: it shows as checked only when both flags are set and
    // cannot be clicked while Super Grid is off.
    mUi->mAutoShapeBox->setChecked(mode.mSuperGrid && mode.mPreserveSuperGrid);
    mUi->mAutoShapeBox->setEnabled(mode.mSuperGrid);
    const int item = gridItemOfMode(mode.mShardMode);
    if (item != lastIcon) {
        const QIcon icon = mBrushesUi->mIsoModeBox->getIconForItem(item);
        // lastIcon moves only when an icon was really set, so a missing icon is tried again at the
        // next refresh.
        if (!icon.isNull()) {
            lastIcon = item;
            mBrushesUi->mIsoModeBox->setItemIcon(0, icon);
        }
    }
    mUpdatingUI = false;
    if (FavelApp::instance().optionDown() != alt) {
        mBrushOptionsWidget->repaint();
        alt = FavelApp::instance().optionDown();
    }
}

// Callers raise mUpdatingUI first. setValue does not emit editingFinished, so writing the boxes
// never reaches triggerUndoState through that signal.
void ShardDrawerWidget::refreshRatioBoxes()
{
    mUi->mNumeratorBox->setValue(double(mShardDrawer->mNumerator));
    mUi->mDenominatorBox->setValue(double(mShardDrawer->mDenominator));
}

// The last preset row before "Custom..." whose ratio matches; "Custom..." when none
// does, and from then on until a preset is chosen.
void ShardDrawerWidget::selectPresetRow(float ratio)
{
    if (mWidthPresets.empty())
        return;
    bool matched = false;
    // The loop does not stop at a match, so a later row wins over an earlier one. A ratio of 2 to
    // 4 is 0.5 and selects row 3, "Vidav (1:2)", unless mCustomWidth is set.
    for (size_t i = 0; i + 1 < mWidthPresets.size(); ++i) {
        const WidthPreset& preset = mWidthPresets[i];
        if (std::fabs(preset.numerator / preset.denominator - ratio) >= 0.00003f)
            continue;
        matched = true;
        if (!mShardDrawer->mCustomWidth)
            mUi->mPresetBox->setCurrentIndex(int(i));
    }
    if ((!matched || mWidthPresets.size() == 1) && !mShardDrawer->mCustomWidth) {
        mUi->mPresetBox->setCurrentIndex(int(mWidthPresets.size()) - 1);
        mShardDrawer->mCustomWidth = true;
    }
}

void ShardDrawerWidget::redrawAfterEdit(const char* reason)
{
    FavelApp& app = FavelApp::instance();
    app.pan(0, 0);
    Util::redrawMainViewport(reason, true, false);
    app.setLightupGrid();
}

void ShardDrawerWidget::controlChanged(const int& value)
{
    if (mUpdatingUI || !mShardDrawer)
        return;
    ShardDrawer& mode = *mShardDrawer;
    FavelApp& app = FavelApp::instance();
    if (sender() == mUi->mPresetBox) {
        // -1 read as unsigned is past every row, so it counts as "Custom...".
        if (unsigned(value) + 1 < mWidthPresets.size()) {
            const WidthPreset& preset = mWidthPresets[size_t(value)];
            mode.setAspectRatio(preset.numerator, preset.denominator);
            app.adjustCanvasSize();
            mode.mCustomWidth = false;
        } else {
            // The numerator and denominator stay as they are. The flag only keeps selectPresetRow
            // from moving the box back to a preset whose ratio happens to match.
            mode.mCustomWidth = true;
        }
        app.createRenderModeUndoState(false, false);
        redrawAfterEdit("ShardDrawer control changed");
        mUpdatingUI = true;
        refreshRatioBoxes();
        mUpdatingUI = false;
        return;
    }
    // The three flags are read from their boxes whichever control sent the signal. This relies on
    // updateUI having kept the boxes equal to the drawer, since a stale box would overwrite its
    // flag here.
    mode.mSciFiOutlines = mUi->mScifiLinesBox->isChecked();
    // Read before the assignment below, because only the change from off to on may bring the grid
    // back.
    const bool hadSuperGrid = mode.mSuperGrid;
    mode.mSuperGrid = mUi->mSuperGridBox->isChecked();
    mode.mPreserveSuperGrid = mUi->mAutoShapeBox->isChecked() && mUi->mSuperGridBox->isChecked();
    DocData& doc = app.getDocData();
    // Super Grid needs the grid to be seen: showing it is part of the same undo step.
    if (!hadSuperGrid && mode.mSuperGrid && doc.gridDisabled) {
        // The order matters: the render mode state is taken with Super Grid already on, the link
        // is made, and the document state is taken once gridDisabled is cleared.
        app.createRenderModeUndoState(false, false);
        app.linkNextUndo();
        doc.gridDisabled = 0;
        app.createDocDataUndoState(false, false);
    }
    if (sender() == mBrushesUi->mIsoModeBox) {
        // Putting the box back to row 0 further down fires this slot again with 0, and this return
        // ends that nested call.
        if (value == 0)
            return;
        const int item = mBrushesUi->mIsoModeBox->getGridSelection();
        mode.selectBrush(unsigned(gridItemToBrushIndex(item)));
        const QIcon icon = mBrushesUi->mIsoModeBox->getIconForItem(item);
        if (!icon.isNull())
            mBrushesUi->mIsoModeBox->setItemIcon(0, icon);
        mBrushesUi->mIsoModeBox->setCurrentIndex(0);
        app.createDocDataUndoState(false, false);
    }
    if (!isHidden()) {
        drawGL();
        redrawAfterEdit("ShardDrawer control changed");
    }
    updateUI();
}

// Stores nothing: a typed ratio reaches the drawer in triggerUndoState, once editing has finished.
void ShardDrawerWidget::controlChanged(const double&)
{
    if (!mUpdatingUI)
        updateUI();
}

void ShardDrawerWidget::buttonHit()
{
    if (mUpdatingUI || !mShardDrawer)
        return;
    const std::array<QAbstractButton*, kBrushes> buttons = brushButtons();
    // The sender must also be checked, so a button that reports being switched off does not make
    // its own shape current.
    for (int b = 0; b < kBrushes; ++b)
        if (sender() == buttons[size_t(b)] && buttons[size_t(b)]->isChecked())
            mShardDrawer->mShardMode = kBrushMode[size_t(b)];
    FavelApp& app = FavelApp::instance();
    app.setLightupGrid();
    Util::redrawMainViewport("ShardDrawer button hit", true, false);
    updateUI();
    app.createRenderModeUndoState(false, false);
}

void ShardDrawerWidget::triggerUndoState()
{
    if (mShardDrawer && (sender() == mUi->mNumeratorBox || sender() == mUi->mDenominatorBox)) {
        // setAspectRatio may refuse the pair and keep the old one. The updateUI call below then
        // puts the stored numbers back into the boxes.
        mShardDrawer->setAspectRatio(float(mUi->mNumeratorBox->value()), float(mUi->mDenominatorBox->value()));
        FavelApp::instance().adjustCanvasSize();
        drawGL();
        redrawAfterEdit("ShardDrawer control changed");
        updateUI();
    }
    // Runs for every sender, and after the new ratio has been stored.
    FavelDrawerWidget::triggerUndoState();
}

bool ShardDrawerWidget::selectBrush(unsigned int index)
{
    // Index 0 has to be refused before the lookup, where index - 1 would wrap to a huge unsigned
    // number. Index 2 reads entry 1 and sets shard mode 4.
    if (!mShardDrawer || index < 1 || index > unsigned(kBrushes))
        return false;
    mShardDrawer->mShardMode = kBrushMode[index - 1];
    FavelApp& app = FavelApp::instance();
    app.setLightupGrid();
    Util::redrawMainViewport("ShardDrawer button hit", true, false);
    updateUI();
    app.createRenderModeUndoState(false, false);
    return true;
}

bool ShardDrawerWidget::nextBrush()
{
    // Without a drawer, -1 is looked up, which no brush has, so this case joins that of an unknown
    // mode. selectBrush(0) then refuses and returns false.
    const int brush = modeToBrushIndex(mShardDrawer ? mShardDrawer->mShardMode : -1);
    if (brush < 0)
        return selectBrush(0);
    // The remainder wraps the last brush to the first: 4 gives 5, and 9 gives 9 % 9 + 1 = 1.
    return selectBrush(unsigned(brush % kBrushes + 1));
}

bool ShardDrawerWidget::previousBrush()
{
    const int brush = modeToBrushIndex(mShardDrawer ? mShardDrawer->mShardMode : -1);
    if (brush < 0)
        return false;
    // Brush 1 steps back to brush 9. It needs its own case because brush - 1 would be 0, which
    // selectBrush refuses.
    return selectBrush(unsigned(brush == 1 ? kBrushes : brush - 1));
}
