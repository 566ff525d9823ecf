#include "panels/FloaterTitleBar.h"

#include "panels/ButtonPictures.h"
#include "panels/TykDockArea.h"
#include "panels/TykDockable.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

#include <cstdio>

namespace {

// How far a docked panel's bar is dragged before the panel tears off.
constexpr int kUndockDistance = 16;

} // namespace

FloaterTitleBar::FloaterTitleBar(TykDockable* dockable)
    : QWidget(dockable), mDockable(dockable), mTitleLabel(new QLabel(this))
{
    setObjectName("FloaterTitleBar");
    setStyleSheet("QToolButton{min-height: 5px;}");
    mTitleLabel->setObjectName("FloaterTitleBarText");
    mTitleLabel->setText("");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* close = new QToolButton(this);
    close->setObjectName("FloaterCloseButton");
    ButtonPictures::instance().show(*close, "titlebarclose");
    layout->addWidget(close);
    layout->addWidget(mTitleLabel, 1);
    connect(close, &QToolButton::clicked, mDockable, &QWidget::close);
}

void FloaterTitleBar::mousePressEvent(QMouseEvent* event)
{
    event->ignore();
    mPressGlobal = event->globalPos();
    mDragOffset = mDockable->pos() - event->globalPos();
}

void FloaterTitleBar::mouseMoveEvent(QMouseEvent* event)
{
    if (mDockable->isFloating()) {
        mDockable->startedDraggingWindow();
        mDockable->move(event->globalPos() + mDragOffset);
        event->ignore();
        return;
    }
    if (mDockable->mDockArea && (event->globalPos() - mPressGlobal).manhattanLength() >= kUndockDistance)
        undock();
}

// The drag goes on with the now floating panel: after the synthetic release and
// press the bar grabs the mouse, so that the window system's moves keep coming here
// although the bar now lives in another top-level window; the release lets go.
void FloaterTitleBar::undock()
{
    const QPoint corner = mDockable->mapToGlobal(QPoint(0, 0));
    mDockable->mDockArea->removeWidget(mDockable);
    mDockable->setFloating(true);
    mDockable->move(corner);
    mDockable->show();
    std::printf("-------Docked window floating, sending press event so we can move it\n");
    const QPoint local = mapFromGlobal(QCursor::pos());
    for (QEvent::Type type : {QEvent::MouseButtonRelease, QEvent::MouseButtonPress}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent synthetic(type, local, QCursor::pos(), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(this, &synthetic);
        QApplication::processEvents();
    }
    grabMouse();
}

void FloaterTitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    event->ignore();
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    mDockable->doneDraggingWindow();
    std::printf("FTB MReleaseE\n");
}

void FloaterTitleBar::mouseDoubleClickEvent(QMouseEvent*) { mDockable->setCollapsed(!mDockable->isCollapsed()); }
