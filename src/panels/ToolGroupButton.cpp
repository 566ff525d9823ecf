/*
 * Keeps a list of tools, shows one of them on the button and offers them all in a pop-up with one
 * entry button each. Clicks, cycling and updateUI all end in setTool, which changes the icon, the
 * shown tool and the tooltip and, when asked, the application's tool. updateUI runs the other way:
 * it takes the application's choice into the button without activating anything.
 */
#include "panels/ToolGroupButton.h"

#include "document/Favels.h"
#include "foundation/Settings.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilIcons.h"
#include "foundation/UtilStrings.h"
#include "mainwindow/MainWindow.h"
#include "panels/ButtonPictures.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>

#include <algorithm>

namespace {
const char* const kIconFolder = "./Resources/ui/";
} // namespace

ToolGroupMenu::ToolGroupMenu(ToolGroupButton* group, QWidget* parent)
    : QMenu(parent)
    , mGroup(group)
{
    setMouseTracking(true);
}

void ToolGroupMenu::showEvent(QShowEvent* event)
{
    // The entries sit over the strip, on the group button.
    move(mGroup->mapToGlobal(QPoint(0, 0)));
    QMenu::showEvent(event);
}

ToolGroupMenuButton::ToolGroupMenuButton(ToolGroupButton* group, QWidget* parent)
    : QToolButton(parent)
    , mGroup(group)
{
    setObjectName("ToolGroupMenuButton");
    setMouseTracking(true);
}

void ToolGroupMenuButton::mouseMoveEvent(QMouseEvent* event)
{
    mGroup->mouseOverAButton(this);
    QToolButton::mouseMoveEvent(event);
}

void ToolGroupMenuButton::mouseReleaseEvent(QMouseEvent* event)
{
    QToolButton::mouseReleaseEvent(event);
    emit clicked();
}

bool ToolGroupMenuButton::event(QEvent* event)
{
    // The enter and leave events that mouseOverAButton sends arrive here too, and the repaint lets
    // the hover look follow them.
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave)
        update();
    return QToolButton::event(event);
}

ToolGroupButton::ToolGroupButton(QWidget* parent)
    : QToolButton(parent)
{
    mMenu = new ToolGroupMenu(this, parent ? parent : this);
    connect(mMenu, &QMenu::aboutToShow, this, &ToolGroupButton::gonnaShowMenu);
    auto* layout = new QHBoxLayout(mMenu);
    layout->setContentsMargins(0, 0, 0, 0);
    setMenu(mMenu);
    mMenu->clear();
    setIcon(std::string(kIconFolder) + "fill");
    // On the main window, so that the shortcut works anywhere in it.
    QWidget* window = MainWindow::getMW();
    if (!window)
        window = parent ? parent->window() : this;
    // The window owns this action, not the button; Qt drops the connection when the button is
    // destroyed.
    mCycleAction = new QAction(window);
    connect(mCycleAction, &QAction::triggered, this, &ToolGroupButton::cycle);
    window->addAction(mCycleAction);
}

std::string ToolGroupButton::createStylesheetFromIconName(std::string base) { return ButtonPictures::rules(base); }

void ToolGroupButton::setIcon(std::string path)
{
    ButtonPictures::instance().show(*this, Util::getFileSansDirectory(path));
    // Hides the menu arrow while the group has fewer than two tools, as a menu would offer no
    // choice.
    setStyleSheet(mTools.size() < 2 ? "QToolButton::menu-indicator{image:none;}" : "");
}

void ToolGroupButton::addTool(int tool, std::string name, std::string iconPath)
{
    // Only the icon's name is kept: its style sheet finds the pictures and their tinted copies.
    const std::string folder = Util::getColoredIconsDirectory();
    const std::string base = Util::getFileSansDirectory(iconPath);
    std::string recorded = folder + base;
    std::replace(recorded.begin(), recorded.end(), '\\', '/');

    auto* entry = new ToolGroupMenuButton(this, mMenu);
    // The group's own pictures are added under its object name as it stands at this call, so the
    // name must be set before the tools are added.
    ButtonPictures& pictures = ButtonPictures::instance();
    pictures.show(*entry, base);
    // The group shows each of its tools' pictures in turn.
    pictures.add(objectName().toStdString(), base);
    mMenu->layout()->addWidget(entry);
    entry->setMinimumSize(mButtonSize, mButtonSize);
    entry->resize(mButtonSize, mButtonSize);
    entry->setToolTip(QString::fromStdString(name));
    connect(entry, &QToolButton::clicked, this, &ToolGroupButton::activate);

    // The position is the index in mTools, which cycle and updateUI rely on. The first tool
    // becomes the shown one, without its icon being set here.
    mTools.push_back(ToolInfo{tool, int(mTools.size()), name, recorded});
    if (mTools.size() == 1)
        mShown = mTools.front();
}

void ToolGroupButton::showToolTip(const ToolInfo& info, const QString& key)
{
    setToolTip(QString::fromStdString(Util::stringWithFormat("%s (%s)", info.toolName.c_str(), key.toUtf8().constData())));
}

void ToolGroupButton::setTool(const ToolInfo& info, bool activateIt)
{
    FavelApp& app = FavelApp::instance();
    // Skipped only when the tool is both shown and the application's current one, so clicking a
    // shown tool that the application has left activates it again.
    if (info.toolId == mShown.toolId && app.getCurrentToolSlot() == info.toolId)
        return;
    setIcon(info.iconFile);
    if (activateIt) {
        app.setTool(FavelApp::ClickMode(info.toolId));
        setChecked(true);
    }
    mShown = info;
    showToolTip(info, shortcut().toString(QKeySequence::PortableText));
}

void ToolGroupButton::activate()
{
    // The sender is the button itself for its own click and null for a direct call; both
    // reactivate the shown tool. Otherwise it is a pop-up entry.
    auto* entry = qobject_cast<QToolButton*>(sender());
    if (!entry || entry == this) {
        setTool(mShown, true);
        return;
    }
    mMenu->hide();
    const std::string name = entry->toolTip().toStdString();
    // An entry finds its tool by its tooltip text, so names must be unique in the group. The loop
    // walks a copy, which stays valid if setting a tool changes the list.
    for (const ToolInfo& tool : std::vector<ToolInfo>(mTools))
        if (tool.toolName == name)
            setTool(tool, true);
}

void ToolGroupButton::cycle()
{
    // From outside the group the first press returns to the shown tool. Inside it the next one
    // follows: with three tools, index 2 gives (2 + 1) % 3 = 0. An index of 0 or more also proves
    // that the list is not empty.
    const int i = currentToolIndex();
    if (i < 0)
        setTool(mShown, true);
    else
        setTool(mTools[size_t(i + 1) % mTools.size()], true);
}

int ToolGroupButton::currentToolIndex()
{
    const int chosen = FavelApp::instance().getSelectedTool();
    for (const ToolInfo& tool : mTools)
        if (tool.toolId == chosen)
            return tool.position;
    return -1;
}

void ToolGroupButton::setSelectedToolIndex(int index)
{
    if (index >= 0 && index < int(mTools.size()))
        setTool(mTools[size_t(index)], false);
}

void ToolGroupButton::setShortcutStrings(std::string key, std::string cycleKey)
{
    toUpper(key);
    toUpper(cycleKey);
    setShortcut(QKeySequence(QString::fromStdString(key)));
    mCycleAction->setShortcut(QKeySequence(QString::fromStdString(cycleKey)));
    showToolTip(mShown, QString::fromStdString(key));
}

void ToolGroupButton::updateUI()
{
    // When the application's tool lies outside the group the button is unchecked but keeps showing
    // its last tool.
    const int i = currentToolIndex();
    setChecked(i >= 0);
    if (i >= 0 && i != mShown.position)
        setSelectedToolIndex(i);
}

void ToolGroupButton::showMenu(const QPoint& pos) { mMenu->exec(mapToGlobal(pos)); }

void ToolGroupButton::gonnaShowMenu()
{
    // Forgets the entry hovered last time, so that it gets a new enter event in this showing.
    mHoveredEntry = nullptr;
    // Keeps the sizing from starting again if changing an entry's size brings the menu back here.
    if (mSizingEntries)
        return;
    mSizingEntries = true;
    for (QToolButton* entry : mMenu->findChildren<QToolButton*>())
        entry->setMinimumSize(mButtonSize, mButtonSize);
    mSizingEntries = false;
}

void ToolGroupButton::mouseOverAButton(QToolButton* entry)
{
    // Moves arrive continuously, so only a change of entry counts. The old entry gets its leave
    // event before the new one gets its enter, and at most one looks hovered.
    if (entry == mHoveredEntry)
        return;
    if (mHoveredEntry) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(mHoveredEntry, &leave);
    }
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(entry, &enter);
    mHoveredEntry = entry;
}
