/*
 * Opens the help address for the page the button sits on. The opening hangs on hitButton, which Qt
 * calls while it handles mouse events; mHeld tells the release from the press and from moves in
 * between.
 */
#include "panels/HelpButton.h"

#include "document/Favels.h"
#include "foundation/Settings.h"
#include "foundation/UtilDesktop.h"
#include "panels/ButtonPictures.h"
#include "panels/DockRules.h"
#include "panels/FFGItem.h"
#include "panels/ZwFloatingWindow.h"

#include <QVariant>

#include <cstdio>

HelpButton::HelpButton(QWidget* parent) : QToolButton(parent)
{
    ButtonPictures::instance().show(*this, "halp", ButtonPictures::Kind::PlainPush);
    hide();
}

// mHeld is set before the base handler runs, because that handler calls hitButton at once.
void HelpButton::mousePressEvent(QMouseEvent* event)
{
    mHeld = true;
    QToolButton::mousePressEvent(event);
}

// Cleared first, so that the base handler's hitButton call opens the help.
void HelpButton::mouseReleaseEvent(QMouseEvent* event)
{
    mHeld = false;
    QToolButton::mouseReleaseEvent(event);
}

// Qt asks on release, so the help opens wherever the mouse was let go.
bool HelpButton::hitButton(const QPoint& pos) const
{
    if (!mHeld)
        const_cast<HelpButton*>(this)->pressed();
    return QToolButton::hitButton(pos);
}

std::string HelpButton::helpAddress() const
{
    // Without a HelpLink property the address is empty and pressed opens nothing.
    const QVariant link = property("HelpLink");
    if (!link.isValid())
        return "";
    const ZwFloatingWindow* window = nullptr;
    // Climbs to the nearest enclosing floating window; outside one, shownPage stays empty.
    for (QWidget* up = parentWidget(); up && !window; up = up->parentWidget())
        window = qobject_cast<ZwFloatingWindow*>(up);
    std::string shownPage;
    if (window)
        if (const FFGItem* page = window->currentItem())
            shownPage = page->objectName().toLocal8Bit().toStdString();
    const bool animation = FavelApp::instance().getDocData().showTimeline != 0;
    std::string base;
    Settings::instance().getValue("helpServer", base);
    return DockRules::helpAddress(link.toString().toLocal8Bit().toStdString(), shownPage, animation, base);
}

void HelpButton::pressed()
{
    std::printf("Help Button Pressed!\n");
    const std::string address = helpAddress();
    if (!address.empty())
        Util::openURL(address);
}
