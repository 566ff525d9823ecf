#include "layers/ZwDropButton.h"

#include <QDragEnterEvent>
#include <QIcon>
#include <QVariant>

bool ZwDropButton::accepts() const { return property("function").toString() == "accept"; }

void ZwDropButton::fixIconColors()
{
    QString role = property("function").toString();
    if (role.isEmpty() || role == "accept")
        role = "trash";
    QIcon icon;
    icon.addFile("./Resources/ui/" + role + "_normal.png", QSize(), QIcon::Normal);
    icon.addFile("./Resources/ui/" + role + "_press.png", QSize(), QIcon::Active);
    setIcon(icon);
}

void ZwDropButton::dragEnterEvent(QDragEnterEvent* event)
{
    if (accepts())
        event->acceptProposedAction();
    else
        event->ignore();
}

void ZwDropButton::dropEvent(QDropEvent* event)
{
    if (!accepts()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit somethingWasDeleted();
}
