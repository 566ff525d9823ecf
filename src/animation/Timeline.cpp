/*
 * Builds the dockable panel that shows a document's layers and, in timeline mode, its cels and
 * frames beside them, and keeps its shape in step with that mode. The constructor wires the tables
 * together through shared delegates, key filters and coupled scroll bars. Switching mode, docking
 * and collapsing each change the visible parts and then go through updateSize, which sets the
 * panel's limits and has the host adjust. mShowTimeline holds the mode, the visibility of
 * mLeftCollapse holds the collapsed state, and mConstructed holds back work that needs a finished
 * panel.
 */
#include "animation/Timeline.h"

#include "animation/TimelineCells.h"
#include "animation/TimelineDelegates.h"
#include "animation/ZwScrubTable.h"
#include "brush/PixelBrush.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilIcons.h"
#include "foundation/UtilWidgets.h"
#include "layers/ZwDropButton.h"
#include "layers/ZwLayerTree.h"
#include "mainwindow/MainWindow.h"
#include "panels/ButtonPictures.h"
#include "panels/PanelHost.h"
#include "panels/TykDockArea.h"
#include "render/GLWidget.h"
#include "ui_Timeline.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace {

constexpr int kUnlimited = 9999;
constexpr int kHeaderHeight = 32;

// The panel's size when it last collapsed, which expanding restores.
QSize __TL_StoreSize;

} // namespace

Timeline::Timeline(PanelHost& host, QWidget* parent)
    : TykDockable(host, parent), mCelIcons(kCelIcons), mFrameIcons(kFrameIcons), mUI(std::make_unique<Ui_Timeline>())
{
    mUI->setupUi(this);
    LayerTreeTimeline::install(this);
    for (ZwLabeledSlider* slider : {mUI->mOpacitySlider, mUI->mScaleSlider, static_cast<ZwLabeledSlider*>(mUI->mGlowSlider)})
        slider->initProperties();
    ZwLayerTree::pair(*mUI->mLayerTable, *mUI->mCelTable);
    mUI->mFrameTable->mAllowCopy = false;
    buildMenus();
    mUI->mScaleSlider->setAdjustedValue(float(Prefs::instance().TimelinePreviewSize));
    link(mUI->mLayerTable, SIGNAL(expanded(const QModelIndex&)), SLOT(expandOrCollapse(const QModelIndex&)));
    link(mUI->mLayerTable, SIGNAL(collapsed(const QModelIndex&)), SLOT(expandOrCollapse(const QModelIndex&)));
    installEventFilter(&mKeyFilter);
    mTabDrags = std::make_unique<TabDragHandler>(host);
    // Qt asks the filter installed last first, so the tab drags see an event before the key filter
    // does.
    installEventFilter(mTabDrags.get());
    mUI->mFrameCountBox->setMaximum(2048);
    connectControls();
    for (ZwDropTable* table : {static_cast<ZwDropTable*>(mUI->mFrameTable), mUI->mFrameNumberTable,
                               static_cast<ZwDropTable*>(mUI->mPlayheadTable)})
        table->mTimeline = this;
    mUI->mRefreshButton->hide();
    mUI->mFrameTable->setItemDelegate(new AnimationCellDelegate(*this, mUI->mFrameTable));
    mUI->mPlayheadTable->setItemDelegate(new PlayheadDelegate(mUI->mPlayheadTable));
    // Gives each column of the playhead row an item; the table owns them from here on.
    for (int column = 0; column < mUI->mPlayheadTable->columnCount(); ++column)
        mUI->mPlayheadTable->setItem(0, column, new QTableWidgetItem());
    for (QObject* view : std::initializer_list<QObject*>{mUI->mCelTable, mUI->mFrameTable, mUI->mFrameNumberTable,
                                                         mUI->mLayerTable}) {
        // installEventFilter does not take ownership, so the vector keeps the filters alive as
        // long as the panel. Each view gets its own.
        mViewKeyFilters.push_back(std::make_unique<TLZurez>(host, *this));
        view->installEventFilter(mViewKeyFilters.back().get());
    }
    auto couple = [this](QScrollBar* first, QScrollBar* second, int offset) {
        // The couplings must live as long as the panel, because destroying one ends its
        // connections.
        mScrolling.push_back(std::make_unique<ScrollbarLocker>(first, second, offset));
    };
    couple(mUI->mFrameNumberTable->horizontalScrollBar(), mUI->mFrameTable->horizontalScrollBar(), 0);
    // The cel table runs one step ahead of the frame columns: its bar at 5 matches theirs at 4. As
    // the couplings form a chain, moving the frame numbers moves the frames, then the cels, then
    // the playhead.
    couple(mUI->mCelTable->horizontalScrollBar(), mUI->mFrameTable->horizontalScrollBar(), -1);
    couple(mUI->mCelTable->horizontalScrollBar(), mUI->mPlayheadTable->horizontalScrollBar(), -1);
    couple(mUI->mCelTable->verticalScrollBar(), mUI->mLayerTable->verticalScrollBar(), 0);
    // The frame columns share the cel table's width, 14 pixels at the smallest size.
    for (QTableWidget* table : std::initializer_list<QTableWidget*>{mUI->mFrameTable, mUI->mFrameNumberTable,
                                                                    mUI->mPlayheadTable})
        table->horizontalHeader()->setMinimumSectionSize(1);
    mUI->mFrameTable->setRowCount(1);
    mUI->mFrameNumberTable->setRowCount(1);
    mUI->mFrameNumberTable->setRowHeight(0, 18);
    mUI->mLayerTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mUI->mLayerTable->setDropIndicatorShown(true);
    mUI->mCelTable->setDropIndicatorShown(false);
    // Without an event, and with mConstructed still false, this just refreshes the layout.
    resizeEvent(nullptr);
    // Runs before mConstructed is set, so the panel is not moved between dock areas here.
    setShowTimeline(false);
    // From here on a resize refreshes the contents and a change of mode may move the panel to
    // another area.
    mConstructed = true;
    mStyle = std::make_unique<FloaterStyle>(*this);
    // setStyle does not take ownership: mStyle keeps the object, and the destructor resets the
    // style before that member goes.
    setStyle(mStyle.get());
    mUI->bottomLeftPadding->layout()->addWidget(mBottomLine);
    showButtonPictures();
    sizeChooserItems();
    mCelFilledIcon = QIcon("./Resources/ui/CelFilled.png");
    mCelEmptyIcon = QIcon("./Resources/ui/CelEmpty.png");
    mLoopRewindIcon = QIcon("./Resources/ui/loop_rewind.png");
    mLoopApproachIcon = QIcon("./Resources/ui/loop_approach.png");
}

Timeline::~Timeline()
{
    // The style outlives every widget that uses it. A widget given a style sheet of its
    // own keeps the panel's style beneath its sheet when the panel's style is reset, and
    // closing the panel (it may be the active window) restyles every child: the contents
    // and the menus, which hold such widgets, go first.
    delete widget();
    for (QMenu* menu : {mCelMenu, mLayerMenu, mFrameMenu, mKeysMenu})
        delete menu;
    setStyle(nullptr);
    // Another panel may have been installed since, and its entry must stay.
    if (LayerTreeTimeline::installed() == this)
        LayerTreeTimeline::install(nullptr);
}

ZwLayerTree* Timeline::getCelTable() const { return mUI->mCelTable; }
ZwLayerTree* Timeline::getLayerTable() const { return mUI->mLayerTable; }

bool Timeline::isScrubbing() const { return mUI->mPlayheadTable->isScrubbing(); }

void Timeline::resizeEvent(QResizeEvent* event)
{
    // updateUI waits until the constructor has finished, since resize events can arrive while the
    // panel is still being built.
    if (mConstructed)
        updateUI();
    if (layout())
        layout()->update();
    // The null event comes from the constructor and must not reach the base class.
    if (!event)
        return;
    TykDockable::resizeEvent(event);
    if (mConstructed)
        Util::redrawMainViewport("Timeline resized", true, true);
}

std::vector<TykDockArea*> Timeline::getValidDockWidgets()
{
    // Goes by the document's flag, not by mShowTimeline. The result holds one area, or none when
    // the host has no such area.
    const bool timelineView = FavelApp::instance().getDocData().showTimeline != 0;
    if (TykDockArea* area = timelineView ? host().timelineArea() : host().dockArea())
        return {area};
    return {};
}

// isHidden reports the part's own state. isVisible would be false as well whenever the whole panel
// is hidden, as it is while setShowTimeline and setDocked rearrange it.
bool Timeline::isCollapsed() { return mUI->mLeftCollapse->isHidden(); }

void Timeline::setShowTimeline(bool show)
{
    // An unchanged mode costs nothing; refreshShape gets past this test when the shape must be
    // worked out again.
    if (show == mShowTimeline)
        return;
    mShowTimeline = show;
    // The panel stays hidden while its parts change and is shown again at the end, whichever
    // branch runs.
    hide();
    Loggin::instance()(LOG_ECHO, "Set animation mode to %i\n", int(show));
    const std::vector<TykDockArea*> valid = getValidDockWidgets();
    TykDockArea* target = valid.empty() ? nullptr : valid.back();
    mUI->mKeyGlowBox->hide();
    mUI->mKeyOpacityBox->hide();
    Util::updateGUIValues(false);
    // A floating panel takes this branch for its new title and sizes, though it is not moved. A
    // docked one gets here when the new mode belongs to another area.
    if (isFloating() || mDockArea != target) {
        setWindowTitle(show ? "Timeline" : "Layers");
        // Only a panel an area holds moves: one on its way out of an area (which
        // refreshes it as it lets go) or not placed yet stays where it is.
        if (!isFloating() && mConstructed && target && mDockArea) {
            mDockArea->removeWidget(this);
            target->addWidget(this, -1);
            QWidget::show();
        }
        calcIconSize();
        updateThingsThatAreVisible_Sigh();
        updateSize();
        host().adjustSizeForDock();
    } else {
        updateSize();
        updateThingsThatAreVisible_Sigh();
    }
    QWidget::show();
}

void Timeline::refreshShape()
{
    const bool timelineView = FavelApp::instance().getDocData().showTimeline != 0;
    // Setting the opposite first makes setShowTimeline see a change, so the whole pass runs even
    // when the mode is the same.
    mShowTimeline = !timelineView;
    setShowTimeline(timelineView);
}

void Timeline::updateThingsThatAreVisible_Sigh()
{
    const bool open = !isCollapsed();
    for (QWidget* part : std::initializer_list<QWidget*>{mUI->mCelTable, mUI->mFrameTable, mUI->BottomStuff,
                                                         mUI->mFrameNumberTable})
        part->setVisible(open);
    // A collapsed timeline hides its centre but keeps the splitter; the layers mode hides both.
    mUI->centerStuff->setVisible(open && mShowTimeline);
    mUI->mSplitter->setVisible(mShowTimeline);
}

void Timeline::updateSize()
{
    const int frameHeight = mFrameCellSize.height() + 16;
    // Equal limits fix the table's height, and a widget outside new limits is resized at once, so
    // the sum below already counts it: cells 24 high give 40.
    mUI->mFrameTable->setMinimumHeight(frameHeight);
    mUI->mFrameTable->setMaximumHeight(frameHeight);
    const int tables = mUI->BottomStuff->height() + 2 * mUI->mFrameTable->height() +
                       mUI->mFrameNumberTable->height() + mUI->mPlayheadTable->height();
    const TimelineCells::SizeLimits limits = TimelineCells::sizeLimits(mShowTimeline, isCollapsed(), isFloating(), tables);
    setMinimumSize(limits.minimum);
    setMaximumSize(limits.maximum);
    host().adjustSizeForDock();
    // Read after the panel's own limits are set, so the area cannot be made lower than the panel
    // now needs.
    if (mDockArea)
        mDockArea->setMinimumHeight(minimumHeight());
}

void Timeline::setDocked(bool dock)
{
    // Docked is the opposite of floating, so unequal values mean the panel is already in the
    // wanted state.
    if (dock != isFloating())
        return;
    hide();
    if (dock) {
        setFloating(false);
        const std::vector<TykDockArea*> valid = getValidDockWidgets();
        if (!valid.empty())
            valid.back()->addWidget(this, -1);
    } else {
        // Size and screen position are taken first, because leaving the area and becoming a window
        // change both.
        const QSize size = this->size();
        const QMath::IVec2 at = Util::getGlobalWidgetPos(this);
        if (mDockArea)
            mDockArea->removeWidget(this);
        setFloating(true);
        Util::makeSureWindowIsVisible(this);
        move(at.x, at.y);
        int height = size.height();
        if (isCollapsed()) {
            // The minimum is lowered along with the height, since resize does not go below it.
            setMinimumHeight(48);
            height = 48;
        }
        resize(size.width(), height);
        std::printf("Undocked.  now at %i,%i (%i x %i)\n", x(), y(), width(), this->height());
    }
    updateSize();
    // Refilling the chooser changes its current row as a click would, so the flag is up meanwhile.
    mIgnoreSignals = true;
    fillChooser();
    mIgnoreSignals = false;
    QWidget::show();
    updateUI();
    // The refilled items carry no size hints yet, so they are measured again now that the panel
    // has its new width.
    sizeChooserItems();
    host().adjustSizeForDock();
}

void Timeline::setCollapsed(bool collapse)
{
    // Collapsing notes the size before anything shrinks. Expanding lifts the maximum height first,
    // or the resize to the stored size would be cut to the collapsed limit.
    if (collapse)
        __TL_StoreSize = size();
    else
        setMaximumHeight(kUnlimited);
    std::printf("Timeline %s.  Current min size:  %i x %i.  max:  %i x %i\n", collapse ? "collapsed" : "expanded",
                minimumWidth(), minimumHeight(), maximumWidth(), maximumHeight());
    // This is what isCollapsed reads, so it comes before the calls below that ask for the state.
    mUI->mLeftCollapse->setVisible(!collapse);
    // showButtonPictures reads this property to choose between the expand and collapse pictures.
    mUI->mCollapseButton->setProperty("altIcon", collapse);
    showButtonPictures();
    updateThingsThatAreVisible_Sigh();
    mUI->leftSide->setMaximumHeight(collapse ? kHeaderHeight : kUnlimited);
    if (collapse) {
        // The maximum set above must already allow the new height, as resize is bounded by it.
        mUI->leftSide->resize(mUI->leftSide->width(), mUI->topLeftPadding->height());
        resize(width(), mUI->topLeftPadding->height());
    } else {
        resize(__TL_StoreSize);
        updateUI();
    }
    // Follows the resize so that the limits for the new state are worked out from the parts as
    // they are now shown.
    updateSize();
    // In timeline mode the area takes the panel's height and limits, so it closes and opens along
    // with it. In layers mode the area's height is not forced.
    if (mShowTimeline && mDockArea) {
        mDockArea->setMinimumHeight(minimumHeight());
        mDockArea->resize(mDockArea->width(), height());
        mDockArea->setMaximumHeight(maximumHeight());
    }
    // Polishing again lets the style treat the panel in its new shape.
    style()->unpolish(this);
    style()->polish(this);
    sizeChooserItems();
}

void Timeline::fillChooser()
{
    // Clearing deletes the old items with their size hints, so setDocked follows up with
    // sizeChooserItems. Row 0 is the layers mode, row 1 the timeline mode.
    mUI->mFloaterTabBar->clear();
    mUI->mFloaterTabBar->addItem("Layers");
    mUI->mFloaterTabBar->addItem("Timeline");
    mUI->mFloaterTabBar->setCurrentRow(mShowTimeline ? 1 : 0);
}

void Timeline::fixDragon() { fillChooser(); }

void Timeline::sizeChooserItems()
{
    QListWidget& chooser = *mUI->mFloaterTabBar;
    const int count = chooser.count();
    // The items share the width evenly, rounded down: two in 241 pixels get 120 each. An empty
    // chooser skips the loop, so there is no division by zero.
    for (int i = 0; i < count; ++i)
        chooser.item(i)->setSizeHint(QSize(chooser.width() / count, 28));
}

void Timeline::showButtonPictures()
{
    const bool alt = mUI->mCollapseButton->property("altIcon").toBool();
    using Kind = ButtonPictures::Kind;
    // The table is built on each call because the collapse and play entries depend on the present
    // state, so a change of either has to be followed by another call.
    const std::vector<std::tuple<QWidget*, const char*, Kind>> pictures = {
        {mUI->mCollapseButton, alt ? "expand" : "collapse", Kind::Push},
        {mUI->mFloatButton, "detach", Kind::Push},
        {mUI->mKeyOpacityBox, "key", Kind::Toggle},
        {mUI->mKeyGlowBox, "key", Kind::Toggle},
        {mUI->mAddMaskButton, "mask", Kind::Push},
        {mUI->mClippedButton, "clipmask", Kind::Toggle},
        {mUI->mAddAdjustmentLayerButton, "adjustment", Kind::Push},
        {mUI->mAddPixelLayerButton, "addpixel", Kind::Push},
        {mUI->mAddLayerButton, "add", Kind::Push},
        {mUI->mLayerOptionsButton, "settings", Kind::Push},
        {mUI->mFirstFrameButton, "firstframe", Kind::Push},
        {mUI->mPrevFrameButton, "prevframe", Kind::Push},
        {mUI->mPlayButton, isPlaying() ? "pause" : "play", Kind::Toggle},
        {mUI->mNextFrameButton, "nextframe", Kind::Push},
        {mUI->mLastFrameButton, "lastframe", Kind::Push},
        {mUI->mLoopBox, "loop", Kind::Toggle},
        {mUI->mAddButton, "add", Kind::Push},
        {mUI->mAddNextButton, "add_next", Kind::Push},
        {mUI->mOptionsButton, "settings", Kind::Push},
    };
    for (const auto& [button, base, kind] : pictures)
        ButtonPictures::instance().show(*button, base, kind);
}

void Timeline::finishInit()
{
    for (ZwDropButton* drop : {mUI->mRemoveButton_2, mUI->mAddGroupButton, mUI->mCopyLayerButton})
        drop->fixIconColors();
    const std::string source = "./Resources/ui/playhead.png";
    std::string target = Util::getColoredIconsDirectory() + QFileInfo(QString::fromStdString(source)).fileName().toStdString();
    // Resource paths here use forward slashes, so a directory with backslashes is converted before
    // it is used.
    std::replace(target.begin(), target.end(), '\\', '/');
    mPlayheadColor = QMath::Vec4(245 / 255.0f, 174 / 255.0f, 48 / 255.0f, 1.0f);
    const bool tinted = Util::recolorIcon(mPlayheadColor, source, target);
    // If tinting fails, the playhead falls back to the plain picture.
    mPlayheadImage.load(QString::fromStdString(tinted ? target : source));
    updateSize();
}

void Timeline::printInfo()
{
    Loggin& log = Loggin::instance();
    log(LOG_ECHO, "---------------------------------------\n");
    log(LOG_ECHO, "Left area width:  %i\n", mUI->leftSide->width());
    const QList<int> sizes = mUI->mSplitter->sizes();
    log(LOG_ECHO, "Splitter size: %i\n", sizes.isEmpty() ? 0 : sizes.front());
    mUI->mLayerTable->printInfo();
    mUI->mCelTable->printInfo();
    log(LOG_ECHO, "Number table scroll:  %i\n", mUI->mFrameNumberTable->horizontalScrollBar()->value());
    log(LOG_ECHO, "Cel    table scroll:  %i\n", mUI->mCelTable->horizontalScrollBar()->value());
    log(LOG_ECHO, "Frame  table scroll:  %i\n", mUI->mFrameTable->horizontalScrollBar()->value());
    log(LOG_ECHO, "_______________________________________\n");
}

void Timeline::hide26Stuff()
{
    mUI->mAddPixelLayerButton->hide();
    mUI->actionCreate_Blank_Image_Layer->setVisible(false);
    mUI->actionRasterize_Layer->setVisible(false);
}

void Timeline::fileWasLoaded()
{
    mUI->mLayerTable->refresh(true);
    mUI->mCelTable->refresh(true);
}

void Timeline::splitterMoved(int, int) { update(); }

// The cel table must show the same open branches as the layer table, or their rows would no longer
// line up.
void Timeline::expandOrCollapse(const QModelIndex&) { mUI->mCelTable->refresh(false); }

QColor Timeline::definedColor(const std::string& name) const
{
    MainWindow* window = MainWindow::getMW();
    const QMath::Vec4 c = window ? window->getDefinedColor(name) : QMath::Vec4(-1, -1, -1, -1);
    // A negative first channel stands for no colour, which is also the result without a main
    // window; both give gray.
    if (c.x < 0)
        return QColor(Qt::gray);
    // Each channel times 255, truncated.
    auto channel = [](float v) { return int(qBound(0.0f, v, 1.0f) * 255.0f); };
    // Values outside 0 to 1 are clamped first, so 0.5 becomes 127 and 1.3 becomes 255. The fourth
    // channel is the alpha.
    return QColor(channel(c.x), channel(c.y), channel(c.z), channel(c.w));
}

bool Timeline::canvasHasSelection() const
{
    // Either kind of selection is enough.
    return FavelApp::instance().hasFavelSelection() || PixelBrush::hasPixelSelection();
}

void Timeline::canvasKey(QKeyEvent& event, bool release)
{
    MainWindow* window = MainWindow::getMW();
    GLWidget* canvas = window ? window->getGLWidget() : nullptr;
    if (!canvas)
        return;
    // A new event is made with the type the caller asks for and the same key, modifiers, text and
    // repeat data. It may live on the stack because sendEvent returns after delivery, where
    // postEvent would need one it can own.
    QKeyEvent key(release ? QEvent::KeyRelease : QEvent::KeyPress, event.key(), event.modifiers(), event.text(),
                  event.isAutoRepeat(), ushort(event.count()));
    QCoreApplication::sendEvent(canvas, &key);
}

void Timeline::flagCanvasRedraw()
{
    MainWindow* window = MainWindow::getMW();
    // Without a main window or canvas there is nothing to repaint, and the call does nothing.
    if (GLWidget* canvas = window ? window->getGLWidget() : nullptr)
        canvas->setNeedsRepaint();
}

void Timeline::deleteSelectionOf(QObject* view)
{
    // The frame tables delete through the panel, the trees through their own hitDelete. A view
    // that is none of these deletes nothing.
    if (view == mUI->mFrameTable || view == mUI->mFrameNumberTable)
        hitDelete();
    // A scroll area's viewport is an object of its own that can receive events in the tree's
    // place, so both pointers are compared.
    for (ZwLayerTree* tree : {mUI->mLayerTable, mUI->mCelTable})
        if (view == tree || view == tree->viewport())
            tree->hitDelete(false);
}
