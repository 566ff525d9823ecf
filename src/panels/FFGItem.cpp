/*
 * Keeps a page's running time and its original style sheet, and passes requests for visibility or
 * a new height on to the window that shows it.
 */
#include "panels/FFGItem.h"

#include "panels/FloaterContainer.h"
#include "panels/ZwFloatingWindow.h"

FFGItem::FFGItem(QWidget* parent) : QWidget(parent) {}

void FFGItem::activated() { updateUI(); }

float FFGItem::steppedUpdate(float dt)
{
    // The page's own sheet, before any flash or peek rule was added over it.
    if (mRunningTime == 0.0f)
        mSavedStyleSheet = styleSheet().toLocal8Bit().toStdString();
    mRunningTime += dt;
    return mRunningTime;
}

void FFGItem::makeSureImVisible()
{
    FloaterContainer* container = mFloatingWindow->mContainer;
    if (container)
        container->show();
    mFloatingWindow->setCollapsed(false);
    if (container)
        container->raise();
}

void FFGItem::setFixedPageHeight(int height)
{
    setMinimumHeight(height);
    setMaximumHeight(height);
    // A page can get its height before a window holds it; then only the page's own limits change.
    if (mFloatingWindow) {
        mFloatingWindow->updateSize();
        mFloatingWindow->updateContainerSize();
    }
}
