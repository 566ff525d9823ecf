/*
 * Decides whether a drag may land on the button, shows the answer through the icon, and acts on
 * the drop. Entering calls handleLocatorData as a test; dropping calls it again to do the work,
 * for the role that fixIconColors set. Both icons are empty until fixIconColors has run, and it
 * has to run after the "function" property is set.
 */
#include "layers/ZwDropButton.h"

#include "foundation/Loggin.h"
#include "foundation/UtilIcons.h"
#include "mainwindow/MainWindow.h"
#include "panels/DragOrigin.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QVariant>

#include <cstdio>

namespace {

// The "LocatorData" text of a drag, up to its first zero byte.
std::string locatorText(const QMimeData& data)
{
    // Data without a zero byte is read to its full size, and a missing format gives an empty
    // string; 64 bytes with the first zero at index 32 give 32 characters.
    const QByteArray bytes = data.data("LocatorData");
    return std::string(bytes.constData(), size_t(qstrnlen(bytes.constData(), uint(bytes.size()))));
}

bool carriesLocators(const QDropEvent& event)
{
    return event.mimeData() && event.mimeData()->hasFormat("LocatorData");
}

} // namespace

ZwDropButton::ZwDropButton(QWidget* parent) : QToolButton(parent) { setIcon(mNormalIcon); }

void ZwDropButton::fixIconColors()
{
    QString name = property("function").toString();
    // An unset property picks the trash images but leaves mRole alone, which starts as Trash.
    if (name.isEmpty())
        name = "trash";
    if (name == "duplicate")
        mRole = Duplicate;
    else if (name == "folder")
        mRole = Folder;
    else if (name == "accept") {
        mRole = Accept;
        name = "trash";
    }
    const std::string press = "./Resources/ui/" + name.toStdString() + "_press.png";
    const std::string normal = "./Resources/ui/" + name.toStdString() + "_normal.png";
    mPressIcon = QIcon(QString::fromStdString(Util::recoloredIcon(press)));
    mNormalIcon = QIcon(QString::fromStdString(normal));
    // A button without a sheet of its own shows the icons alone.
    if (!styleSheet().isEmpty())
        Util::recolorIconsInStylesheet(this, {press});
    setIcon(mNormalIcon);
}

void ZwDropButton::dragEnterEvent(QDragEnterEvent* event)
{
    if (mRole == Accept) {
        setIcon(mPressIcon);
        event->acceptProposedAction();
        return;
    }
    if (!event->mimeData()) {
        event->ignore();
        return;
    }
    // Locators act only for drags of this program's own widgets.
    if (carriesLocators(*event) &&
        (!DragOrigin::isOurs(*event) || !handleLocatorData(locatorText(*event->mimeData()), true))) {
        event->ignore();
        QToolButton::dragEnterEvent(event);
        // sendEvent delivers at once and takes no ownership, so the event can live on the stack.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(this, &leave);
        return;
    }
    std::printf("Drag entered a drop button\n");
    event->acceptProposedAction();
    setIcon(mPressIcon);
}

void ZwDropButton::dragLeaveEvent(QDragLeaveEvent* event)
{
    std::printf("Dragleave the ZwDropButton\n");
    setIcon(mNormalIcon);
    QToolButton::dragLeaveEvent(event);
}

void ZwDropButton::dropEvent(QDropEvent* event)
{
    // Qt sends no drag leave after a drop, so the normal icon is put back here, ahead of every
    // return.
    setIcon(mNormalIcon);
    QToolButton::dropEvent(event);
    std::printf("Dropped it onto the dropbutton, action is %i\n", int(event->proposedAction()));
    if (mRole == Accept) {
        event->acceptProposedAction();
        emit somethingWasDeleted();
        return;
    }
    if (!event->mimeData()) {
        Loggin::instance()(LOG_ECHO, "Drop had no MIME data\n");
        return;
    }
    // The origin is checked before the text is read, so locators from elsewhere never reach
    // handleLocatorData.
    if (!carriesLocators(*event) || !DragOrigin::isOurs(*event) ||
        !handleLocatorData(locatorText(*event->mimeData()), false))
        return;
    event->acceptProposedAction();
    if (MainWindow* window = MainWindow::getMW())
        window->refreshGUIInAMoment(150, false);
    // Also sent after layers were grouped or duplicated, not just deleted.
    emit somethingWasDeleted();
}

void ZwDropButton::leaveEvent(QEvent* event) { QToolButton::leaveEvent(event); }
