#include "modes/FavelDrawerWidget.h"

#include "geometry/FavelDrawer.h"

#include <QApplication>

FavelDrawerWidget::FavelDrawerWidget() : mBrushOptionsWidget(new QWidget())
{
    mBrushOptionsWidget->hide();
    setProperty("canFlash", true);
}

FavelDrawerWidget::~FavelDrawerWidget()
{
    delete mBrushOptionsWidget;
}

void FavelDrawerWidget::paintgl()
{
    if (mDrawer)
        mDrawer->drawInterfaceGL();
}

namespace DrawerPane {

DrawerUIBase* makePlain()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    return new FavelDrawerWidget();
}

void release(DrawerUIBase* pane)
{
    // A widget outliving the application object can no longer be deleted; it goes with the process.
    if (asWidget(pane) && !QCoreApplication::instance())
        return;
    delete pane;
}

FavelDrawerWidget* asWidget(DrawerUIBase* pane)
{
    return dynamic_cast<FavelDrawerWidget*>(pane);
}

void showCompanion(DrawerUIBase* pane, bool show)
{
    if (FavelDrawerWidget* widget = asWidget(pane))
        widget->getBrushOptionsWidget()->setVisible(show);
}

void showAndRepaint(DrawerUIBase* pane)
{
    if (FavelDrawerWidget* widget = asWidget(pane)) {
        widget->show();
        widget->repaint();
    }
}

bool selectBrush(DrawerUIBase* pane, unsigned int mode)
{
    FavelDrawerWidget* widget = asWidget(pane);
    return widget && widget->selectBrush(mode);
}

bool nextBrush(DrawerUIBase* pane)
{
    FavelDrawerWidget* widget = asWidget(pane);
    return widget && widget->nextBrush();
}

bool previousBrush(DrawerUIBase* pane)
{
    FavelDrawerWidget* widget = asWidget(pane);
    return widget && widget->previousBrush();
}

} // namespace DrawerPane
