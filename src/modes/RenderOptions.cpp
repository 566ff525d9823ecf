/*
 * Keeps the mode box, the pane below it and the application's current mode in step. Picking a row
 * reaches setDrawer through changeValue; setDrawer makes the mode current, swaps its pane into the
 * layout and selects the row again through updateGUI. The constructor lends each pane the picker
 * and canvas, and the destructor takes the picker back and lets go of a pane still parented here.
 * mUpdatingGUI marks the panel's own changes to the box, which changeValue ignores. Loading a file
 * runs the same switch and then rebuilds the list.
 */
#include "modes/RenderOptions.h"

#include "document/Favels.h"
#include "foundation/GUIHooks.h"
#include "foundation/Loggin.h"
#include "foundation/UtilDesktop.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilWidgets.h"
#include "geometry/FavelDrawer.h"
#include "modes/FavelDrawerWidget.h"
#include "panels/FloaterContainer.h"
#include "panels/PanelHost.h"
#include "panels/ZwFloatingWindow.h"

#include "ui_RenderOptions.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kPanelWidth = 295;
// The mode box above the pane.
constexpr int kBoxHeight = 65;

QIcon modeIcon(const std::string& name)
{
    const std::string path = "./Resources/ui/" + name + "_over.png";
    const QIcon icon = DrawerPane::tintedIcon(path);
    Loggin::instance()(LOG_INFO, "Shape Mode Icon %s:  %i\n", path.c_str(), icon.isNull() ? 0 : 1);
    return icon;
}

// Dropped shapes are local shape files or outlines; anything else is not for the panel.
bool isDroppableShape(const QUrl& url)
{
    if (!url.isLocalFile())
        return false;
    const QString path = url.toLocalFile();
    return path.endsWith(".fvc", Qt::CaseInsensitive) || path.endsWith(".svg", Qt::CaseInsensitive);
}

std::vector<FavelDrawer*> modes() { return FavelApp::instance().getDrawers(); }

FavelDrawerWidget* paneOf(FavelDrawer* mode) { return mode ? mode->getUIWidget() : nullptr; }

} // namespace

RenderOptions::RenderOptions(QWidget* parent, PanelHost* host, ColorPickerHost* pickers, QGLWidget* canvas)
    : FFGItem(parent), mUi(new Ui_RenderOptions), mHost(host)
{
    ScopedBlock block("RenderOptions");
    mUi->setupUi(this);
    for (FavelDrawer* mode : modes())
        if (FavelDrawerWidget* pane = paneOf(mode)) {
            pane->attachColorPickers(pickers);
            pane->attachCanvas(canvas);
        }
    // Filled before the connection below, so building the list cannot reach changeValue.
    updateInterfaceForCurrentVersion();
    connect(mUi->mModeBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            qOverload<const int&>(&RenderOptions::changeValue));
    setAcceptDrops(true);
    if (parent)
        parent->setAcceptDrops(true);
    updateGUI();
    Util::dewheelWidgetContents(this);
}

// The panes belong to their modes, which outlive the panel and the window's picker.
RenderOptions::~RenderOptions()
{
    for (FavelDrawer* mode : modes())
        if (FavelDrawerWidget* pane = paneOf(mode)) {
            pane->attachColorPickers(nullptr);
            // Qt deletes a widget's children with it, so a pane shown here has to be unparented
            // before the panel's widgets go. mUi is read for this test and is therefore deleted
            // last.
            if (pane->parentWidget() == mUi->mDrawerOptions) {
                pane->hide();
                pane->setParent(nullptr);
            }
        }
    delete mUi;
}

void RenderOptions::updateInterfaceForCurrentVersion()
{
    ScopedBlock block("updateInterfaceForCurrentVersion");
    Loggin& log = Loggin::instance();
    log(LOG_ECHO, "Updating drawers list in renderoptions\n");
    // clear and the first addItem can change the current index and emit its signal; the flag makes
    // changeValue ignore that.
    mUpdatingGUI = true;
    mUi->mModeBox->clear();
    FavelApp& app = FavelApp::instance();
    const int current = app.getCurrentDrawerIndex();
    log(LOG_INFO, "current drawer:  %i\n", current);
    const std::vector<FavelDrawer*> list = modes();
    for (int i = 0; i < int(list.size()); ++i) {
        FavelDrawer* mode = list[size_t(i)];
        // A deprecated mode is listed only while it is current, so rows and mode indices can
        // differ. With modes 0, 1 and 2, where 1 is deprecated and not current, rows 0 and 1 carry
        // the item data 0 and 2.
        if (i != current && mode->isDeprecated())
            continue;
        log(LOG_INFO, "Adding %s drawer (%i of %i)\n", mode->getName().c_str(), i + 1, int(list.size()));
        const std::string text = mode->getDisplayName() + (mode->isDeprecated() ? " (Deprecated)" : "");
        mUi->mModeBox->addItem(modeIcon(mode->getName()), QString::fromStdString(text), i);
    }
    mUi->mModeBox->setIconSize(QSize(32, 32));
    updateGUI();
    mUpdatingGUI = false;
    log(LOG_INFO, "Done updating renderoptions\n");
}

void RenderOptions::updateGUI()
{
    ScopedBlock block("updateGUI");
    mUpdatingGUI = true;
    // findData gives -1 for a mode that has no row, which leaves the box without a selection.
    mUi->mModeBox->setCurrentIndex(mUi->mModeBox->findData(FavelApp::instance().getCurrentDrawerIndex()));
    mUpdatingGUI = false;
}

void RenderOptions::setDrawer(int index)
{
    ScopedBlock block("setDrawer");
    Loggin::instance()(LOG_INFO, "setdrawer to %i\n", index);
    FavelApp& app = FavelApp::instance();
    app.setCurrentDrawer(index);
    FavelDrawer* current = app.getCurrentDrawer();
    FavelDrawerWidget* pane = paneOf(current);
    if (pane) {
        // A pane whose minimum is 200 by 400 gives the panel a minimum of 295 by 465: the width
        // has a floor, the height adds the box.
        setMinimumSize(std::max(kPanelWidth, pane->minimumWidth()), pane->minimumHeight() + kBoxHeight);
        if (mHost)
            for (FloaterContainer* container : mHost->containers())
                container->updateSize(nullptr);
    } else {
        std::printf("no drawer widget\n");
    }
    // A pane already on screen stays in place and selected() is not called again. Otherwise every
    // pane is hidden and taken out of the layout first, so that only the current one occupies it.
    if (pane && !pane->QWidget::isVisible()) {
        for (FavelDrawer* mode : modes())
            if (FavelDrawerWidget* other = paneOf(mode)) {
                other->hide();
                mUi->mVerticalLayout->removeWidget(other);
            }
        pane->setParent(mUi->mDrawerOptions);
        std::printf("add UI widget\n");
        mUi->mVerticalLayout->addWidget(pane);
        pane->show();
        current->selected();
        if (mFloatingWindow && QWidget::isVisible()) {
            mFloatingWindow->updateSize();
            makeSureImVisible();
        }
    }
    Util::redrawMainViewport("Setting Drawer", true, false);
    // The pane's own drawing follows the relayout.
    for (int ms : {50, 100, 250})
        QTimer::singleShot(ms, this, &RenderOptions::redrawEverything);
    std::printf("done setting drawer\n");
    updateGUI();
}

void RenderOptions::changeValue(const int& row)
{
    if (row < 0 || mUpdatingGUI)
        return;
    ScopedBlock block("changeValue");
    Util::redrawMainViewport("Value changed in RenderOptions", true, false);
    // Item data is read only for the mode box; a call with another sender just redraws.
    if (sender() == mUi->mModeBox) {
        const QVariant index = mUi->mModeBox->itemData(row);
        if (index.isValid())
            setDrawer(index.toInt());
        if (Util::GUIHooks* hooks = Util::installedGUIHooks())
            hooks->window()->activateWindow();
    }
    mUpdatingGUI = false;
    repaint();
}

void RenderOptions::changeValue(const double&)
{
    if (!mUpdatingGUI)
        Util::redrawMainViewport("Value changed in RenderOptions", true, false);
}

void RenderOptions::redrawEverything()
{
    // Timers call this too, and another mode may be current by then, so the mode is looked up
    // afresh.
    if (FavelDrawer* current = FavelApp::instance().getCurrentDrawer())
        current->getUI()->drawGL();
}

void RenderOptions::fileWasLoaded()
{
    const int current = FavelApp::instance().getCurrentDrawerIndex();
    // A deprecated mode may have no row yet when setDrawer tries to select it; the rebuild below
    // adds the row and selects it.
    if (current != -1)
        setDrawer(current);
    updateInterfaceForCurrentVersion();
    QTimer::singleShot(250, this, &RenderOptions::redrawEverything);
}

void RenderOptions::finishInit()
{
    for (FavelDrawer* mode : modes())
        mode->getUI()->finishInit();
}

void RenderOptions::addUndoState() { FavelApp::instance().createDocDataUndoState(false, false); }

void RenderOptions::keyPressEvent(QKeyEvent* event)
{
    // The event is not passed to the base class, so without a host the key does nothing here.
    if (mHost)
        mHost->keyPressed(event);
}

void RenderOptions::keyReleaseEvent(QKeyEvent* event)
{
    if (mHost)
        mHost->keyReleased(event);
}

void RenderOptions::leaveEvent(QEvent*) { Util::focusCanvas(); }

void RenderOptions::dragEnterEvent(QDragEnterEvent* event)
{
    Loggin::instance()(LOG_ECHO, "Modes DragEnter\n");
    // Any drag is accepted at this point; the file type is checked at the drop.
    event->acceptProposedAction();
}

// The first dropped file, when it is a local shape file or outline, becomes the
// Custom mode's shape.
void RenderOptions::dropEvent(QDropEvent* event)
{
    ScopedBlock block("dropEvent");
    Loggin::instance()(LOG_ECHO, "Mode tab drop event!\n");
    const QList<QUrl> urls = event->mimeData() ? event->mimeData()->urls() : QList<QUrl>();
    // Only the first file counts: dropping a.png and b.svg in that order does nothing, although
    // the second would qualify.
    if (urls.isEmpty() || !isDroppableShape(urls.first()))
        return;
    const QString path = Util::unmangleYosemiteFilename(urls.first().toLocalFile());
    if (path.isEmpty())
        return;
    std::printf("send dropped file to drawer\n");
    FavelApp& app = FavelApp::instance();
    // The switch comes first, because droppedFile goes to whichever mode is current.
    app.setCurrentDrawer("Custom");
    if (FavelDrawer* current = app.getCurrentDrawer())
        current->droppedFile(path.toLocal8Bit().toStdString());
    Util::redrawMainViewport("File dropped onto RenderOptions", true, false);
}
