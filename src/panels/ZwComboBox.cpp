/*
 * Lets the base class open the pop-up, then scrolls its list to the top and sets it up once.
 */
#include "panels/ZwComboBox.h"

#include <QFrame>
#include <QListView>
#include <QStyle>

void ZwComboBox::showPopup()
{
    QComboBox::showPopup();
    auto* frame = findChild<QFrame*>();
    auto* list = frame ? frame->findChild<QListView*>() : nullptr;
    if (!list)
        return;
    list->scrollToTop();
    // The name doubles as the mark that the setup below has run, so later shows stop here.
    if (!list->objectName().isEmpty())
        return;
    list->setObjectName("ModeListMenu");
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setAutoScroll(false);
    if (mMinListWidth != 0) {
        frame->setMinimumWidth(mMinListWidth);
        list->setMinimumWidth(mMinListWidth);
    }
    list->style()->unpolish(list);
    list->style()->polish(list);
}
