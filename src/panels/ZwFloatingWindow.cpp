/*
 * Keeps an ordered list of pages, mPages, with the one at mCurrentIndex shown, and mirrors their
 * titles in the tab strip. Changes run both ways: addItem, removeItem and setCurrentItem alter the
 * pages and then the strip, while tabChanged and tabLayoutChanged carry a pick or reorder in the
 * strip back to the pages. mUpdatingTabs is raised while the code itself edits the strip, so that
 * the resulting signals are not taken for user actions. steppedUpdate has to be called regularly,
 * as it drives the flash and the double-click guard.
 */
#include "panels/ZwFloatingWindow.h"

#include "foundation/Loggin.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilWidgets.h"
#include "panels/ButtonPictures.h"
#include "panels/DockRules.h"
#include "panels/FFGItem.h"
#include "panels/FloaterContainer.h"
#include "panels/PanelHost.h"
#include "panels/TykDockArea.h"
#include "panels/ZwFloaterTabWidget.h"
#include "ui_Floater.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QStyle>

#include <algorithm>
#include <cstdio>

namespace {

// Set by a tab double click, so that the click Qt reports after it does not open the
// window again; one for all windows.
bool __ZwJustDoubleClicked = false;

// A double click this soon after the last collapse or expand is the same gesture.
constexpr float kToggleGuardSeconds = 0.25f;

std::string title(const QWidget* widget) { return widget->windowTitle().toLocal8Bit().toStdString(); }

} // namespace

ZwFloatingWindow::ZwFloatingWindow(PanelHost& host, QWidget* parent)
    : QWidget(parent), mHost(host), mUi(std::make_unique<Ui_Floater>())
{
    setWindowTitle("Floaty winder");
    setAcceptDrops(true);
    mUi->setupUi(this);
    ZwFloaterTabWidget* strip = mUi->mFloaterTabBar;
    strip->clear();
    strip->mWindow = this;
    connect(strip, &QListWidget::currentRowChanged, this, &ZwFloatingWindow::tabChanged);
    connect(strip, &QListWidget::itemDoubleClicked, this, &ZwFloatingWindow::tabDoubleClicked);
    connect(strip, &QListWidget::itemClicked, this, &ZwFloatingWindow::tabClicked);
    connect(strip->model(), &QAbstractItemModel::layoutChanged, this, &ZwFloatingWindow::tabLayoutChanged);
    // A drop within the strip removes the dragged row after inserting its copy.
    connect(strip->model(), &QAbstractItemModel::rowsRemoved, this, &ZwFloatingWindow::tabLayoutChanged,
            Qt::QueuedConnection);
    connect(mUi->mFloatButton, &QToolButton::clicked, this, &ZwFloatingWindow::buttonPressed);
    connect(mUi->mCollapseButton, &QToolButton::clicked, this, &ZwFloatingWindow::buttonPressed);
    ButtonPictures& pictures = ButtonPictures::instance();
    pictures.show(*mUi->mFloatButton, "detach", ButtonPictures::Kind::Push);
    pictures.add(mUi->mCollapseButton->objectName().toStdString(), "expand", ButtonPictures::Kind::Push);
    showCollapsePictures(false);
    Util::dewheelWidgetContents(this);
}

// Defined here because the header only forward-declares Ui_Floater, and unique_ptr needs the
// complete type to delete it.
ZwFloatingWindow::~ZwFloatingWindow() = default;

ZwFloaterTabWidget* ZwFloatingWindow::tabStrip() const { return mUi->mFloaterTabBar; }
HelpButton* ZwFloatingWindow::helpButton() const { return mUi->mHelpButton; }
QToolButton* ZwFloatingWindow::collapseButton() const { return mUi->mCollapseButton; }
QToolButton* ZwFloatingWindow::floatButton() const { return mUi->mFloatButton; }

// Adding a page already held here moves it. A page taken from another window is first removed
// there, which can leave that window empty and make it ask its container to drop it. A null page
// is ignored.
void ZwFloatingWindow::addItem(FFGItem* page, int index)
{
    if (!page)
        return;
    setWindowTitle(mPages.empty() ? page->windowTitle() : QString("Gobbledegook"));
    const auto held = std::find(mPages.begin(), mPages.end(), page);
    const bool alreadyHeld = held != mPages.end();
    const int target = DockRules::insertionTarget(index, int(mPages.size()), alreadyHeld);
    // Remembered as a pointer because the erase and insert below shift indices: with B shown in A,
    // B, a new page inserted at 0 moves B from index 1 to 2.
    FFGItem* shown = currentItem();
    if (alreadyHeld)
        mPages.erase(held);
    mPages.insert(mPages.begin() + target, page);
    if (!alreadyHeld) {
        if (page->mFloatingWindow && page->mFloatingWindow != this)
            page->mFloatingWindow->removeItem(page);
        page->mFloatingWindow = this;
        page->hide();
    }
    // The shown page keeps being the shown one wherever the pages moved.
    if (shown)
        mCurrentIndex = int(std::find(mPages.begin(), mPages.end(), shown) - mPages.begin());
    updateTabNames();
    if (mCurrentIndex == -1)
        setCurrentItem(target);
    updateSize();
    mUi->mFloaterTabBar->resizeTabs();
    updateSize();
    valid8();
}

// A page not held here leaves mPages alone, but the strip is still refreshed and a window without
// pages still asks its container to remove it.
void ZwFloatingWindow::removeItem(FFGItem* page)
{
    const auto held = std::find(mPages.begin(), mPages.end(), page);
    if (held != mPages.end()) {
        const int i = int(held - mPages.begin());
        const int n = int(mPages.size());
        // Worked out from the old index and count, because setCurrentItem below changes
        // mCurrentIndex and the erase changes the count.
        const int shownAfter = DockRules::shownAfterRemoval(mCurrentIndex, i, n);
        // The neighbour is shown while the leaving page is still listed, so showPage can hide that
        // page and take it out of the layout. With three pages, removing the shown index 2 shows
        // (2 + 1) % 3 = 0. For the last page the index is -1, which shows nothing.
        if (i == mCurrentIndex)
            setCurrentItem(n < 2 ? -1 : (i + 1) % n);
        mPages.erase(mPages.begin() + i);
        mCurrentIndex = shownAfter;
        mUi->verticalLayout_2->removeWidget(page);
        if (page->mFloatingWindow == this)
            page->mFloatingWindow = nullptr;
    }
    updateTabNames();
    mUi->mFloaterTabBar->resizeTabs();
    valid8();
    if (mPages.empty() && mContainer)
        mContainer->removeFloater(this);
}

void ZwFloatingWindow::setCurrentItem(int index) { showPage(index, false); }

// Expands the window before checking the index, so even setCurrentItem(-1) undoes a collapse;
// fixDragon therefore saves and restores that state.
void ZwFloatingWindow::showPage(int index, bool fromStrip)
{
    setCollapsed(false);
    if (index < 0 || index >= int(mPages.size()))
        return;
    FFGItem* page = mPages[size_t(index)];
    if (currentItem() == page && page->isVisible())
        return;
    valid8();
    mUi->verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    if (FFGItem* old = currentItem()) {
        old->hide();
        mUi->verticalLayout_2->removeWidget(old);
    }
    mCurrentIndex = index;
    if (!fromStrip) {
        // The earlier flag value is put back instead of false, because tabLayoutChanged calls this
        // with the guard already raised and needs it to stay so.
        const bool updating = mUpdatingTabs;
        mUpdatingTabs = true;
        mUi->mFloaterTabBar->setCurrentRow(index);
        mUpdatingTabs = updating;
    }
    mUi->verticalLayout_2->insertWidget(0, page, 0);
    for (FFGItem* other : mPages)
        if (other != page)
            other->hide();
    if (mContainer)
        mContainer->updateSize(this);
    page->show();
    page->activated();
    valid8();
}

void ZwFloatingWindow::switchToTab(FFGItem* page)
{
    const auto held = std::find(mPages.begin(), mPages.end(), page);
    if (held == mPages.end())
        return;
    setCurrentItem(int(held - mPages.begin()));
    const bool wasVisible = isVisible();
    show();
    if (mContainer) {
        mContainer->show();
        mContainer->raise();
    }
    mFlashTime = DockRules::kFlashSeconds;
    setCollapsed(false);
    if (!wasVisible)
        refitContainer();
}

void ZwFloatingWindow::setCollapsed(bool collapsed)
{
    if (collapsed == isCollapsed())
        return;
    std::printf("set collapsed for %s to %i\n", Util::SillyName(reinterpret_cast<unsigned long>(this)).c_str(),
                int(collapsed));
    mToggleTime = 0.0f;
    showCollapsePictures(collapsed);
    mUi->mTabArea->setVisible(!collapsed);
    refitContainer();
}

void ZwFloatingWindow::showCollapsePictures(bool collapsed)
{
    ButtonPictures::instance().show(*mUi->mCollapseButton, collapsed ? "expand" : "collapse",
                                    ButtonPictures::Kind::Push);
}

// isHidden is true only after an explicit hide, so a window that is itself hidden does not count
// as collapsed.
bool ZwFloatingWindow::isCollapsed() const { return mUi->mTabArea->isHidden(); }

void ZwFloatingWindow::refitContainer()
{
    if (mContainer)
        mContainer->updateSize(isCollapsed() ? nullptr : this);
}

void ZwFloatingWindow::updateContainerSize() { refitContainer(); }

// Fits the window to the shown page's minimum size, not its present one, and fixes it there so a
// layout cannot stretch it. Without a shown page the size stays as it was.
void ZwFloatingWindow::updateSize()
{
    FFGItem* page = currentItem();
    if (!page)
        return;
    const QSize size = DockRules::windowSize(page->minimumSize(), isCollapsed(), !mUi->topPart->isHidden());
    setFixedSize(size);
    resize(size);
    mUi->mFloaterTabBar->resizeTabs();
    valid8();
}

void ZwFloatingWindow::steppedUpdate(float dt)
{
    ScopedBlock block("steppedUpdate");
    valid8();
    mToggleTime += dt;
    // The first step saves the plain style sheet before a flash rule is appended; later steps
    // build on this copy, so flash rules do not pile up.
    if (mRunningTime == 0.0f)
        mSavedStyleSheet = styleSheet().toLocal8Bit().toStdString();
    mRunningTime += dt;
    if (mFlashTime > 2.0f)
        mFlashTime = 0.001f;
    const float before = mFlashTime;
    mFlashTime -= dt;
    // Restores the style on the step that crosses zero: 0.01 with dt 0.016 gives -0.006. The test
    // on the earlier value includes 0, so a countdown landing exactly there is restored on the
    // next step.
    if (mFlashTime < 0.0f && before >= 0.0f) {
        setStyleSheet(QString::fromStdString(mSavedStyleSheet));
    } else if (mFlashTime > 0.0f) {
        const QColor flash = getFlashColor();
        setStyleSheet(QString::fromStdString(mSavedStyleSheet)
                      + QString::asprintf("\nQWidget[canFlash=\"true\"]{background-color: rgba(%i, %i, %i, %.0f);}\n",
                                          flash.red(), flash.green(), flash.blue(), flash.alphaF() * 255.0));
    }
    if (FFGItem* page = currentItem())
        page->steppedUpdate(dt);
}

FFGItem* ZwFloatingWindow::currentItem() const
{
    return mCurrentIndex >= 0 && mCurrentIndex < int(mPages.size()) ? mPages[size_t(mCurrentIndex)] : nullptr;
}

FFGItem* ZwFloatingWindow::getItemWithName(std::string name) const
{
    for (FFGItem* page : mPages)
        if (Util::CICompare(title(page), name))
            return page;
    return nullptr;
}

void ZwFloatingWindow::updateUI()
{
    mUpdatingTabs = true;
    for (FFGItem* page : mPages)
        page->updateUI();
    mUi->mFloaterTabBar->setCurrentRow(mCurrentIndex);
    mUpdatingTabs = false;
    valid8();
}

void ZwFloatingWindow::fileWasLoaded()
{
    for (FFGItem* page : mPages)
        page->fileWasLoaded();
}

void ZwFloatingWindow::updateInterfaceForCurrentVersion()
{
    for (FFGItem* page : mPages)
        page->updateInterfaceForCurrentVersion();
    valid8();
}

void ZwFloatingWindow::finishInit()
{
    if (mInitialised)
        return;
    mInitialised = true;
    for (FFGItem* page : mPages)
        page->finishInit();
}

QColor ZwFloatingWindow::getFlashColor() const
{
    if (mFlashTime <= 0.0f)
        return QColor();
    QColor color = mUi->mTabFlashColor->palette().color(QPalette::Text);
    color.setAlphaF(DockRules::flashAlpha(mFlashTime));
    return color;
}

// Matches the number of rows first and the texts second. Which rows go does not matter, because
// the rest are renamed: with three pages and two rows, one placeholder is added and all three get
// their titles. Row removals still queue a call to tabLayoutChanged, which stops once it finds
// strip and pages equal.
void ZwFloatingWindow::updateTabNames()
{
    const bool updating = mUpdatingTabs;
    mUpdatingTabs = true;
    ZwFloaterTabWidget* strip = mUi->mFloaterTabBar;
    while (strip->count() > int(mPages.size()))
        strip->removeItem(0);
    while (strip->count() < int(mPages.size()))
        strip->addItem("Somethin");
    for (size_t i = 0; i < mPages.size(); ++i)
        strip->item(int(i))->setText(mPages[i]->windowTitle());
    mUpdatingTabs = updating;
    valid8();
}

void ZwFloatingWindow::syncTabAndDisplay()
{
    FFGItem* shown = currentItem();
    if (!shown) {
        setCurrentItem(0);
    } else if (shown->isHidden()) {
        std::printf("Current item (%s) is hidden\n", title(shown).c_str());
        shown->show();
        setCurrentItem(mCurrentIndex);
    }
    if (mUi->mFloaterTabBar->currentRow() != mCurrentIndex) {
        mUpdatingTabs = true;
        mUi->mFloaterTabBar->setCurrentRow(mCurrentIndex);
        mUpdatingTabs = false;
    }
}

void ZwFloatingWindow::valid8() const
{
    for (size_t i = 0; i < mPages.size(); ++i)
        if (!mPages[i] || mPages[i]->mValidTag != "Valid")
            std::printf("Item %i is broken!\n", int(i));
}

void ZwFloatingWindow::tabChanged(int row)
{
    if (mUpdatingTabs || row == mCurrentIndex)
        return;
    showPage(row, true);
    mHost.reloadGUIValues(true);
}

void ZwFloatingWindow::tabClicked(QListWidgetItem*)
{
    if (__ZwJustDoubleClicked)
        __ZwJustDoubleClicked = false;
    else
        setCollapsed(false);
}

// The first click of a double click arrives as itemClicked. On a collapsed window it expands the
// window and zeroes mToggleTime, so a double click 0.1 s later is ignored and the window stays
// open. On a window open for longer than the guard time that click changes nothing, and the double
// click collapses it.
void ZwFloatingWindow::tabDoubleClicked(QListWidgetItem*)
{
    if (mToggleTime < kToggleGuardSeconds)
        return;
    mToggleTime = 0.0f;
    __ZwJustDoubleClicked = true;
    setCollapsed(true);
}

void ZwFloatingWindow::favelsGotFocus()
{
    std::printf("ZwWFloatingWindow:  Favels got focus\n");
    if (FFGItem* page = currentItem())
        page->activated();
}

void ZwFloatingWindow::favelsLostFocus() { std::printf("ZwWFloatingWindow:  Favels lost focus\n"); }

bool ZwFloatingWindow::tabsMatchPages() const
{
    const ZwFloaterTabWidget* strip = mUi->mFloaterTabBar;
    if (strip->count() != int(mPages.size()))
        return false;
    for (size_t i = 0; i < mPages.size(); ++i)
        if (mPages[i]->mFloatingWindow != this || strip->item(int(i))->text() != mPages[i]->windowTitle())
            return false;
    return true;
}

// A wrong row count or a page owned by another window means the strip is rebuilt from mPages.
// Otherwise the difference is a reorder, and mPages takes the strip's order. With A shown in A, B,
// C and the strip now B, C, A, the pages follow and A is shown at index 2.
void ZwFloatingWindow::tabLayoutChanged()
{
    if (mUpdatingTabs)
        return;
    mUpdatingTabs = true;
    valid8();
    ZwFloaterTabWidget* strip = mUi->mFloaterTabBar;
    if (tabsMatchPages()) {
        std::printf("List hasn't changed.  We're good\n");
        mUpdatingTabs = false;
        return;
    }
    const bool foreign = std::any_of(mPages.begin(), mPages.end(), [this](FFGItem* p) {
        return p->mFloatingWindow != this;
    });
    if (strip->count() != int(mPages.size()) || foreign) {
        std::printf("ZwFW tab list is bad.  Fixing.\n");
        updateTabNames();
        syncTabAndDisplay();
        mUpdatingTabs = false;
        valid8();
        strip->resizeTabs();
        return;
    }
    FFGItem* shown = currentItem();
    std::vector<FFGItem*> reordered;
    for (int row = 0; row < strip->count(); ++row)
        if (FFGItem* page = getItemWithName(strip->item(row)->text().toLocal8Bit().toStdString()))
            reordered.push_back(page);
    const auto at = std::find(reordered.begin(), reordered.end(), shown);
    mPages = reordered;
    // Cleared so that showPage does not take whichever page now sits at the old index for the
    // shown one, and return early or hide it.
    mCurrentIndex = -1;
    setCurrentItem(at == reordered.end() ? 0 : int(at - reordered.begin()));
    std::printf("Tabs changed in a ZwFW\n");
    strip->resizeTabs();
    valid8();
    mUpdatingTabs = false;
}

void ZwFloatingWindow::buttonPressed()
{
    if (sender() == mUi->mCollapseButton)
        setCollapsed(!isCollapsed());
    else if (sender() == mUi->mFloatButton)
        detach();
}

// Acts by state: a floating container docks; a docked one holding several windows lets this one
// go; a docked one holding just this window floats as a whole.
void ZwFloatingWindow::detach()
{
    if (!mContainer)
        return;
    if (!mContainer->mDockArea) {
        mContainer->dockInAvailableArea();
        return;
    }
    if (mContainer->mFloaters.size() > 1) {
        mContainer->removeFloater(this);
        return;
    }
    // Taken before undocking, while the window still has its docked place; the container reappears
    // 10 pixels right of and below it.
    const QPoint at = mapToGlobal(QPoint(0, 0)) + QPoint(10, 10);
    FloaterContainer* container = mContainer;
    container->mDockArea->removeWidget(container);
    container->setFloating(true);
    container->move(at);
    container->show();
    refitContainer();
}

// Shows a throwaway page and then the former one again, which runs the whole hide, layout and show
// sequence. The index and collapsed state are saved because addItem and showPage change them.
void ZwFloatingWindow::fixDragon()
{
    const bool visible = isVisible();
    if (visible)
        hide();
    const int index = mCurrentIndex;
    const bool collapsed = isCollapsed();
    {
        // Lives on the stack, so removeItem must take it out of mPages before the block ends, or a
        // dangling pointer would stay there.
        FFGItem temporary(nullptr);
        temporary.setMinimumSize(295, 300);
        temporary.setObjectName("EF IT");
        // Emptied for a moment, the window must not leave its container.
        FloaterContainer* container = mContainer;
        mContainer = nullptr;
        addItem(&temporary, 0);
        setCurrentItem(0);
        removeItem(&temporary);
        mContainer = container;
        setCurrentItem(index);
    }
    setCollapsed(collapsed);
    if (visible)
        show();
    refitContainer();
}

// Qt delivers a drop only after the enter event is accepted, so any drag is let in here and its
// drop is left to the host.
void ZwFloatingWindow::dragEnterEvent(QDragEnterEvent* event) { event->acceptProposedAction(); }

void ZwFloatingWindow::dropEvent(QDropEvent* event) { mHost.dropOnWindow(event); }

void ZwFloatingWindow::keyPressEvent(QKeyEvent* event) { mHost.keyPressed(event); }

void ZwFloatingWindow::keyReleaseEvent(QKeyEvent* event) { mHost.keyReleased(event); }

// Leaving a docked window hands the focus to the favels; with a floating container the focus is
// left as it is.
void ZwFloatingWindow::leaveEvent(QEvent* event)
{
    if (mContainer && mContainer->mDockArea)
        mHost.focusOnFavels();
    QWidget::leaveEvent(event);
}

void ZwFloatingWindow::closeEvent(QCloseEvent* event)
{
    std::printf("winder closed\n");
    mHost.refreshGUIInAMoment(100, true);
    QWidget::closeEvent(event);
}
