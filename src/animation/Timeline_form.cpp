// The timeline's context menus, its "Tweening" grid and the connections of its
// controls to the panel's slots.
#include "animation/Timeline.h"

#include "animation/ZwScrubTable.h"
#include "layers/ShaderProperties.h"
#include "layers/ZwLayerTree.h"
#include "panels/ToolGroupButton.h"
#include "ui_Timeline.h"

#include <QGridLayout>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// The tween types' picture names, by type.
const char* const kTweenIcons[] = {"tween_linear", "tween_easeIn", "tween_easeOut", "tween_S",
                                   "tween_step",   "tween_step_now", "tween_reverse_S"};
// Seven types in five columns fill one row and put two buttons in a second.
constexpr int kTweenColumns = 5;
constexpr int kTweenSize = 64;

// The parent owns the menu, so nobody has to delete it.
QMenu* makeMenu(QWidget* parent, const char* name)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(name);
    return menu;
}

// nullptr stands for a separator.
void fill(QMenu& menu, std::initializer_list<QAction*> actions)
{
    for (QAction* action : actions) {
        if (action)
            menu.addAction(action);
        else
            menu.addSeparator();
    }
}

} // namespace

// Must run before connectControls, which links these menus and looks for the buttons inside
// mTweenMenu. The actions belong to the form and may sit in several menus at once: Copy Selection
// and Paste Selection are in the layer, cel and keys menus, so enabling or renaming one shows in
// all three.
void Timeline::buildMenus()
{
    mCelMenu = makeMenu(this, "Cel Table Context Menu");
    mLayerMenu = makeMenu(this, "Layer Tree Context Menu");
    mFrameMenu = makeMenu(this, "Frame Table Context Menu");
    mKeysMenu = makeMenu(this, "Keys Context Menu");
    Ui_Timeline& ui = *mUI;
    fill(*mLayerMenu, {ui.actionInsert_Layer, ui.actionDuplicate_Layer, ui.actionNew_Group_With_Selection,
                       ui.actionBreak_Apart_Group, ui.actionMerge_Down, ui.actionDelete_Layer, ui.actionClear_Layer_Mask,
                       ui.actionAdd_Layer_Mask, ui.actionBake_Layer_Transform, ui.actionAdd_Adjustment_Layer,
                       ui.actionBake_Layer_Mask, ui.actionBake_Clip_Layer, ui.actionCopy_Selection,
                       ui.actionPaste_Selection});
    // Entries appear in the order they are added; the layer menu is filled in two parts so that
    // this submenu falls between them.
    mBlendMenu = mLayerMenu->addMenu("Blend Mode"); // filled when a menu opens
    fill(*mLayerMenu, {ui.actionRasterize_Layer, ui.actionDerasterize_Layer, ui.actionDerasterize_Layer_Filtered});
    fill(*mCelMenu, {ui.actionAdd_Cel, ui.actionCreate_Looplet, ui.actionCreate_Bouncing_Looplet, ui.actionDelete_Cel,
                     ui.actionCopy_Selection, ui.actionPaste_Selection, nullptr, ui.actionInsert_Empty_Cel,
                     ui.actionInsert_Key_Cel, ui.actionRemove_and_Shift_Cels, nullptr, ui.actionInsert_Frame_2,
                     ui.actionDelete_Frame_2, ui.actionInsert_Multiple_Frames_2, ui.actionRasterize_Layer});
    fill(*mFrameMenu, {ui.actionInsert_Frame, ui.actionDelete_Frame, ui.actionInsert_Multiple_Frames});
    // The submenu has to exist before buildTweenMenu, which makes it the parent of the grid.
    mTweenMenu = mKeysMenu->addMenu("Tweening");
    buildTweenMenu();
    fill(*mKeysMenu, {ui.actionCopy_Selection, ui.actionPaste_Selection, ui.actionDelete_Key});
}

// The loop index is both the place in kTweenIcons and the type number given to ShaderProperties,
// so the pictures must stay in the order of the types. Each button carries its type as a name,
// from which the other methods find the number again.
void Timeline::buildTweenMenu()
{
    auto* grid = new QWidget(mTweenMenu);
    grid->setObjectName("TweenGrid");
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(4);
    // The count follows the picture table; mTweenIcons needs room for as many entries, as it is
    // indexed by the same number.
    const int types = int(std::size(kTweenIcons));
    for (int type = 0; type < types; ++type) {
        auto* button = new QToolButton(grid);
        // The buttons are not exclusive, so several can be checked at once: showSelectedTweens
        // marks every type found among the selected keys.
        button->setCheckable(true);
        button->setChecked(type == 0);
        button->setStyleSheet(QString::fromStdString(ToolGroupButton::createStylesheetFromIconName(kTweenIcons[type])));
        const QString name = QString::fromStdString(ShaderProperties::nameForTweenType(type));
        // This text is data as well as help: tweenTypeNamed compares it with the type names, and a
        // text that matches none yields -1, which setTweenType ignores.
        button->setWhatsThis(name);
        button->setToolTip(name);
        button->setIconSize(QSize(kTweenSize, kTweenSize));
        button->setMinimumSize(kTweenSize, kTweenSize);
        // Type 6 lands in row 1, column 1.
        layout->addWidget(button, type / kTweenColumns, type % kTweenColumns);
        // The path is relative, so it is looked up from the program's working directory.
        mTweenIcons[size_t(type)] = QIcon(QString::asprintf("./Resources/ui/%s_small.png", kTweenIcons[type]));
    }
    // The layout knows its size only after the buttons are in: two rows and five columns here,
    // which makes the menu at least 320 wide.
    for (int row = 0; row < layout->rowCount(); ++row)
        layout->setRowMinimumHeight(row, kTweenSize);
    for (int column = 0; column < layout->columnCount(); ++column)
        layout->setColumnMinimumWidth(column, kTweenSize);
    mTweenMenu->setMinimumWidth(kTweenSize * layout->columnCount());
    // A menu holds actions, not widgets, so the grid is wrapped in one. A click on a button inside
    // it does not trigger that action, which is why the buttons are connected one by one and
    // curvesMenuButtonHit hides the Keys menu itself.
    auto* action = new QWidgetAction(mTweenMenu);
    action->setDefaultWidget(grid);
    mTweenMenu->addAction(action);
}

// Connections by signature text are checked at run time: a misspelt signal or slot still compiles,
// but gives false here and is not added to mConnectionsMade.
bool Timeline::link(const QObject* sender, const char* signal, const char* slot)
{
    const bool made = bool(connect(sender, signal, this, slot));
    mConnectionsMade += made ? 1 : 0;
    return made;
}

// Run this once, after the menus are built and the tables have their models. A second run would
// double the connections, and each click would then act twice.
void Timeline::connectControls()
{
    Ui_Timeline& ui = *mUI;
    for (QObject* button : std::initializer_list<QObject*>{ui.mKeyGlowBox, ui.mKeyOpacityBox, ui.mOptionsButton})
        link(button, SIGNAL(clicked()), SLOT(button()));
    for (QObject* view : std::initializer_list<QObject*>{ui.mCelTable, ui.mFrameTable, ui.mLayerTable})
        link(view, SIGNAL(customContextMenuRequested(const QPoint&)), SLOT(showActionMenu(const QPoint&)));
    for (QMenu* menu : {mCelMenu, mLayerMenu, mFrameMenu, mKeysMenu})
        link(menu, SIGNAL(triggered(QAction*)), SLOT(actionMenu(QAction*)));
    // The entries are used by position through release(0) to release(5), so a change of order here
    // must be repeated in those calls. Sliders report a release and the boxes the end of an edit,
    // but all reach sliderReleased, which looks at the sender.
    const std::vector<std::pair<QObject*, const char*>> released = {
        {ui.mScaleSlider, SIGNAL(sliderReleased())},     {ui.mOpacitySlider, SIGNAL(sliderReleased())},
        {ui.mOpacitySpinner, SIGNAL(editingFinished())}, {ui.mGlowSpinner, SIGNAL(editingFinished())},
        {ui.mGlowSlider, SIGNAL(sliderReleased())},      {ui.mFrameCountBox, SIGNAL(editingFinished())}};
    // Qt normalises "const int&" to "int" in signatures, so the same text also fits the plain
    // valueChanged(int) of the scroll bar.
    auto changed = [this](QObject* sender) { link(sender, SIGNAL(valueChanged(const int&)), SLOT(sliderChanged(const int&))); };
    auto doubles = [this](QObject* sender) {
        link(sender, SIGNAL(valueChanged(const double&)), SLOT(valueChanged(const double&)));
    };
    auto release = [&](int i) { link(released[size_t(i)].first, released[size_t(i)].second, SLOT(sliderReleased())); };
    changed(ui.mScaleSlider);
    release(0);
    changed(ui.mOpacitySlider);
    release(1);
    doubles(ui.mOpacitySpinner);
    release(2);
    doubles(ui.mGlowSpinner);
    release(3);
    // Scrolling the cel table makes sliderChanged repaint the playhead table, even while signals
    // are ignored.
    changed(ui.mCelTable->horizontalScrollBar());
    changed(ui.mGlowSlider);
    release(4);
    // Stepping through values adds or removes no frames; that waits for the end of the edit,
    // linked next.
    changed(ui.mFrameCountBox);
    release(5);
    bool tweens = true;
    // The &= does not short-circuit, so a failed connection does not stop the others. All the
    // tween buttons together count as one connection, and only when each was made.
    for (QToolButton* button : mTweenMenu->findChildren<QToolButton*>())
        tweens &= bool(connect(button, SIGNAL(clicked()), this, SLOT(curvesMenuButtonHit())));
    mConnectionsMade += tweens ? 1 : 0;
    link(mTweenMenu, SIGNAL(triggered(QAction*)), SLOT(curvesMenu(QAction*)));
    // This is tied to the present model, as the currentChanged links below are to the present
    // selection models; a table given another model later would need them made again.
    link(ui.mLayerTable->model(), SIGNAL(layoutChanged()), SLOT(orderChanged()));
    link(ui.mFrameTable, SIGNAL(itemSelectionChanged()), SLOT(selectionChanged()));
    link(ui.mFloaterTabBar, SIGNAL(itemClicked(QListWidgetItem*)), SLOT(itemClicked(QListWidgetItem*)));
    link(ui.mFloaterTabBar, SIGNAL(itemDoubleClicked(QListWidgetItem*)), SLOT(itemDoubleClicked(QListWidgetItem*)));
    link(ui.mFrameNumberTable, SIGNAL(itemSelectionChanged()), SLOT(selectionChanged()));
    link(ui.mPlayheadTable, SIGNAL(itemSelectionChanged()), SLOT(selectionChanged()));
    for (ZwLayerTree* tree : {ui.mLayerTable, ui.mCelTable})
        link(tree->selectionModel(), SIGNAL(currentChanged(const QModelIndex&, const QModelIndex&)),
             SLOT(currentChanged(const QModelIndex&, const QModelIndex&)));
    link(ui.mFrameTable, SIGNAL(cellClicked(int, int)), SLOT(clicked(int, int)));
    link(ui.mSplitter, SIGNAL(splitterMoved(int, int)), SLOT(splitterMoved(int, int)));
    // All of these share one slot. A button added to the form needs an entry here and a branch in
    // one of the handlers behind button().
    for (QObject* button : std::initializer_list<QObject*>{
             ui.mAddButton, ui.mAddLayerButton, ui.mAddPixelLayerButton, ui.mAddGroupButton, ui.mAddAdjustmentLayerButton,
             ui.mAddMaskButton, ui.mClippedButton, ui.mLayerOptionsButton, ui.mRefreshButton, ui.mAddNextButton,
             ui.mCopyLayerButton, ui.mRemoveButton_2, ui.mLoopBox, ui.mPlayButton, ui.mNextFrameButton,
             ui.mFirstFrameButton, ui.mPrevFrameButton, ui.mLastFrameButton, ui.mFloatButton, ui.mCollapseButton})
        link(button, SIGNAL(clicked()), SLOT(button()));
}
