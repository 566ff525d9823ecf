#include "panels/ZwFloaterTabWidget.h"

#include "panels/DockRules.h"
#include "panels/DragBib.h"
#include "panels/FFGItem.h"
#include "panels/FloaterContainer.h"
#include "panels/PanelHost.h"
#include "panels/TykDockArea.h"
#include "panels/ZwFloatingWindow.h"

#include <QApplication>
#include <QDrag>
#include <QDesktopWidget>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>

#include <cstdio>

namespace {

// Counts the drags every strip has built, so that a strip learns from the base move
// handling whether a drag ran inside it.
int __ZwFTWDrags = 0;

} // namespace

ZwFloaterTabWidget::ZwFloaterTabWidget(QWidget* parent) : QListWidget(parent) {}

void ZwFloaterTabWidget::resizeTabs()
{
    const QSize hint(DockRules::tabWidth(width(), count()), DockRules::kTabHeight);
    for (int i = 0; i < count(); ++i)
        item(i)->setSizeHint(hint);
    horizontalScrollBar()->setValue(0);
    scrollToTop();
}

void ZwFloaterTabWidget::removeItem(int i)
{
    if (i >= 0 && i < count())
        delete takeItem(i);
}

QMimeData* ZwFloaterTabWidget::mimeData(const QList<QListWidgetItem*> items) const
{
    QMimeData* data = QListWidget::mimeData(items);
    const QString name = currentItem() ? currentItem()->text() : QString();
    const QPoint strip = mapToGlobal(QPoint(0, 0));
    const QPoint cursor = QCursor::pos();
    data->setData("TabName", name.toLocal8Bit());
    data->setData("Origin", QString::asprintf("%i, %i", cursor.x() - strip.x(), cursor.y() - strip.y()).toLocal8Bit());
    ++__ZwFTWDrags;
    std::printf("ZwFloaterTabWidget Created mimedata;  %s\n", name.toLocal8Bit().constData());
    return data;
}

void ZwFloaterTabWidget::mousePressEvent(QMouseEvent* event)
{
    mArmed = true;
    QListWidget::mousePressEvent(event);
    mFalseDrag = false;
    mPressPos = event->globalPos();
}

void ZwFloaterTabWidget::mouseReleaseEvent(QMouseEvent* event)
{
    mFalseDrag = false;
    QListWidget::mouseReleaseEvent(event);
}

void ZwFloaterTabWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (mFalseDrag || !mArmed)
        return;
    if (event->globalPos() == mPressPos && !mDragStarted && !rect().contains(event->pos())) {
        std::printf("False drag!\n");
        mFalseDrag = true;
        return;
    }
    const int drags = __ZwFTWDrags;
    QListWidget::mouseMoveEvent(event);
    if (drags != __ZwFTWDrags)
        mDragStarted = true;
    else if (!mDragStarted)
        return;
    // The drag ran to its drop inside the base handling.
    if (mBib)
        mBib->hide();
    floatUntakenTab();
    if (mWindow)
        mWindow->tabLayoutChanged();
    mDragStarted = false;
    mArmed = false;
    setAreasPeeking(false);
}

void ZwFloaterTabWidget::startDrag(Qt::DropActions supportedActions)
{
    QListWidgetItem* tab = currentItem();
    if (!tab)
        return;
    mDraggedTab = tab->text();
    mDragOrigin = QCursor::pos() - mapToGlobal(QPoint(0, 0));
    auto* drag = new QDrag(this);
    drag->setMimeData(mimeData({tab}));
    drag->setPixmap(viewport()->grab(visualItemRect(tab)));
    mDropTaken = drag->exec(supportedActions, Qt::MoveAction) != Qt::IgnoreAction;
}

// The overlay catches drops outside every window where the window system lets it;
// where it does not, the page still leaves as a floating window where the tab fell.
void ZwFloaterTabWidget::floatUntakenTab()
{
    if (mDropTaken || !mWindow)
        return;
    mDropTaken = true;
    PanelHost& host = mWindow->host();
    FFGItem* page = mWindow->getItemWithName(mDraggedTab.toLocal8Bit().toStdString());
    if (!page)
        return;
    if (FloaterContainer* container = host.addFloatingWindow(mDraggedTab.toLocal8Bit().toStdString(),
                                                             QCursor::pos() - mDragOrigin)) {
        container->finishInit();
        container->show();
    }
}

void ZwFloaterTabWidget::setAreasPeeking(bool peeking)
{
    if (!mWindow || !mWindow->mContainer)
        return;
    for (TykDockArea* area : mWindow->mContainer->getValidDockWidgets())
        if (area)
            area->setPeeking(peeking);
}

void ZwFloaterTabWidget::dragEnterEvent(QDragEnterEvent* event)
{
    std::printf("ZwFTW drag enter\n");
    const bool tab = event->mimeData()->hasFormat("TabName");
    // After the base, which knows only its own rows' data.
    QListWidget::dragEnterEvent(event);
    if (tab)
        event->acceptProposedAction();
    if (event->source() != this || !tab)
        return;
    showBib();
    setAreasPeeking(true);
    mDragStarted = true;
}

void ZwFloaterTabWidget::showBib()
{
    if (!mWindow)
        return;
    if (!mBib)
        mBib = new DragBib(mWindow, mWindow->host().tabDragHandler());
    if (!mBib->isHidden())
        return;
    mBib->captureScreen();
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    mBib->setFloating(true);
    mBib->setGeometry(screen ? screen->geometry() : QRect(0, 0, 1024, 768));
    mBib->show();
    // Below every window rather than above them all but the main one: the floating
    // windows' strips take drops too, and only drops elsewhere land on the overlay.
    mBib->lower();
    std::printf("---------Showing bib (at (%i, %i), size: %i x %i)\n", mBib->x(), mBib->y(), mBib->width(),
                mBib->height());
    std::printf("bib max size:  %i x %i\n", mBib->maximumWidth(), mBib->maximumHeight());
}

void ZwFloaterTabWidget::dragMoveEvent(QDragMoveEvent* event)
{
    QListWidget::dragMoveEvent(event);
    if (event->mimeData()->hasFormat("TabName"))
        event->acceptProposedAction();
}

void ZwFloaterTabWidget::dragLeaveEvent(QDragLeaveEvent* event)
{
    std::printf("ZwFTW drag leave\n");
    QListWidget::dragLeaveEvent(event);
}

int ZwFloaterTabWidget::dropPlace(QPoint at) const
{
    const QListWidgetItem* under = itemAt(at);
    if (!under)
        return -1;
    const QRect tab = visualItemRect(under);
    // The strip flows left to right: the right half of a tab is after it.
    return row(under) + (at.x() >= tab.center().x() ? 1 : 0);
}

// The page comes from the source strip's window. A drag without a source widget in
// this program (one synthesized, or ending after its strip went) names a page of the
// window's page table; any other source moves nothing.
void ZwFloaterTabWidget::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasFormat("TabName")) {
        event->ignore();
        return;
    }
    std::printf("Dropped a tab onto a tab!\n");
    event->setDropAction(Qt::MoveAction);
    event->accept();
    if (!mWindow || (event->source() && !qobject_cast<ZwFloaterTabWidget*>(event->source())))
        return;
    const std::string name = QString::fromLocal8Bit(event->mimeData()->data("TabName")).toLocal8Bit().toStdString();
    auto* source = qobject_cast<ZwFloaterTabWidget*>(event->source());
    FFGItem* page = source && source->mWindow ? source->mWindow->getItemWithName(name)
                                              : mWindow->host().getFFGItem(name);
    if (!page || !page->mFloatingWindow)
        return;
    const bool fromHere = page->mFloatingWindow == mWindow;
    const int index = std::max(dropPlace(event->pos()), 0);
    mWindow->addItem(page, index);
    if (!fromHere)
        mWindow->setCurrentItem(std::min(index, int(mWindow->mPages.size()) - 1));
}
