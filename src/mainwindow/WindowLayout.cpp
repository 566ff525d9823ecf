/*
 * Carries the window arrangement from one run to the next through the settings store, an XML
 * layout file and the preferences. Restoring goes from the settings store to applyLayout, which
 * rebuilds containers and areas from the XML, and ends in settleDocks, which brings the widgets in
 * line with the flags that were loaded. Saving runs the other way: layoutText gathers the elements
 * that applyLayout will read. The panels themselves belong to PanelHost, and the mStoredOpen and
 * mStoredFloating flags on them pass the loaded state between the steps.
 */
#include "mainwindow/WindowLayout.h"

#include "animation/Timeline.h"
#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilWidgets.h"
#include "foundation/UtilXml.h"
#include "panels/FFGItem.h"
#include "panels/FloaterContainer.h"
#include "panels/PanelHost.h"
#include "panels/ToolGroupButton.h"
#include "panels/TykDockArea.h"
#include "panels/ZwFloatingWindow.h"

#include <QMainWindow>
#include <QSettings>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

// Entry i belongs to mGroupButtons[i], so the order here must match the order of GroupButtons.
// Reading and saving share these keys.
const char* const kGroupKeys[3] = {"FillGroupIndex", "SelectGroupIndex", "SelectLineGroupIndex"};

// More pages than the window has. At most, each is in a container of its own: the
// container's element and six values, a tab set with its tab and collapsed flag, and
// its entry in the side column; with the timeline's seven, each well under 128 bytes.
constexpr int kMaxLayoutPages = 64;
// Eleven elements a page are seven for the container, three for the tab set and one for the column
// entry. That makes 64 * 11 + 7 + 2 = 713 elements, and at 128 bytes each a limit of 91264 bytes.
// If toXML comes to write more per page, raise these numbers too, or a saved layout may be refused
// on the next start.
constexpr int kMaxLayoutElements = kMaxLayoutPages * 11 + 7 + 2;
const Util::XmlLimits kLayoutLimits = {int64_t(kMaxLayoutElements) * 128, kMaxLayoutElements};

bool named(const TiXmlElement* element, const char* name) { return Util::CICompare(element->Value(), name); }

// The pages the layout's containers name in their tab sets.
std::set<FFGItem*> placedPages(TiXmlDocument& layout, const PanelHost& panels)
{
    // A page named in two tab sets counts once, and a name that findPage doesn't know is passed
    // over.
    std::set<FFGItem*> placed;
    for (TiXmlElement* e = layout.FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (!named(e, "FloaterContainer"))
            continue;
        for (TiXmlElement* tabSet = e->FirstChildElement(); tabSet; tabSet = tabSet->NextSiblingElement()) {
            if (!named(tabSet, "TabSet"))
                continue;
            for (TiXmlElement* tab = tabSet->FirstChildElement(); tab; tab = tab->NextSiblingElement()) {
                std::string name;
                if (named(tab, "Tab") && Util::readValue(tab, name))
                    if (FFGItem* page = panels.findPage(name))
                        placed.insert(page);
            }
        }
    }
    return placed;
}

// QSettings can't be copied; the returned temporary is built directly in the caller's variable.
// The two names select the store, so changing either one loses sight of the values saved before.
QSettings store() { return QSettings("Ostrelin", "FavelsUI"); }

// X, Y, height and width of the window under the four keys, each stored at once.
void storePlace(const QWidget& window, float screensWidth, int& x, int& y, int& width, int& height)
{
    // The four ints are references to fields of the preferences, so each assignment changes the
    // preference itself before setCallback is called.
    Prefs& prefs = Prefs::instance();
    x = WindowLayout::distanceFromRightEdge(window, screensWidth);
    prefs.setCallback();
    y = window.y();
    prefs.setCallback();
    height = window.height();
    prefs.setCallback();
    width = window.width();
    prefs.setCallback();
}

} // namespace

WindowLayout::WindowLayout(QMainWindow& window, PanelHost& panels, std::string defaultLayoutPath)
    : mWindow(window), mPanels(panels), mDefaultLayoutPath(std::move(defaultLayoutPath))
{
}

std::string WindowLayout::layoutPath() { return Loggin::logDirectory() + "uistate.xml"; }

std::unique_ptr<TiXmlDocument> WindowLayout::readLayoutFile(const std::string& path)
{
    return Util::loadXmlFile(path, kLayoutLimits);
}

int WindowLayout::distanceFromRightEdge(const QWidget& window, float screensWidth)
{
    // With screens 1920 wide, a window 300 wide at x 1500 gives 1920 - 300 - 1500 = 120. The
    // result is negative when the window reaches past the right edge.
    return int(screensWidth - float(window.width()) - float(window.x()));
}

void WindowLayout::restoreWindowState()
{
    QSettings settings = store();
    mWindow.restoreGeometry(settings.value("mainWindowGeometry").toByteArray());
    mWindow.restoreState(settings.value("mainWindowState").toByteArray(), 0);
    // A missing key selects tool 0, and a null button is skipped.
    for (int i = 0; i < 3; ++i)
        if (mGroupButtons[size_t(i)])
            mGroupButtons[size_t(i)]->setSelectedToolIndex(int(settings.value(kGroupKeys[i], 0).toUInt()));

    // What no layout element sets: a container shows, the timeline docks.
    for (FloaterContainer* container : mPanels.containers())
        container->mStoredOpen = true;
    if (TykDockable* timeline = mPanels.timeline())
        timeline->mStoredFloating = false;

    // The default layout is tried only when the user's own file gives no document. With neither,
    // the containers keep their present arrangement and are still settled below.
    std::unique_ptr<TiXmlDocument> layout = readLayoutFile(layoutPath());
    if (!layout)
        layout = readLayoutFile(mDefaultLayoutPath);
    if (layout)
        applyLayout(*layout);
    settleDocks();
}

// A window that loses its shown page shows the next one, which builds, refreshes and
// styles it: a window whose every page the layout moves gives them up beforehand, the
// shown one last, so that none of them is shown there on its way out.
void WindowLayout::releasePlacedPages(TiXmlDocument& layout)
{
    const std::set<FFGItem*> placed = placedPages(layout, mPanels);
    for (FloaterContainer* container : mPanels.containers()) {
        // Removing pages can change the lists being walked, so this loop and the one over the
        // pages work on copies.
        const std::vector<ZwFloatingWindow*> floaters = container->mFloaters;
        for (ZwFloatingWindow* floater : floaters) {
            const std::vector<FFGItem*> pages = floater->mPages;
            // One page that the layout doesn't name is enough to leave the whole window as it is,
            // since it then still has something to show.
            if (!std::all_of(pages.begin(), pages.end(), [&placed](FFGItem* page) { return placed.count(page) != 0; }))
                continue;
            FFGItem* shown = floater->currentItem();
            for (FFGItem* page : pages)
                if (page != shown)
                    floater->removeItem(page);
            if (shown)
                floater->removeItem(shown);
        }
    }
}

void WindowLayout::applyLayout(TiXmlDocument& layout)
{
    Loggin& log = Loggin::instance();
    log(LOG_ECHO, "Restoring UI state from XML...\n");
    // This has to come before the first fromXML, which would otherwise pull the pages out of their
    // old windows one at a time.
    releasePlacedPages(layout);
    TykDockable* timeline = mPanels.timeline();
    // Two passes make the result independent of the order of elements in the file: every container
    // exists and the timeline is loaded before an area reads its own element.
    for (TiXmlElement* e = layout.FirstChildElement(); e; e = e->NextSiblingElement()) {
        log(LOG_ECHO, "Got element %s\n", e->Value());
        if (named(e, "FloaterContainer")) {
            log(LOG_ECHO, "Making a floaterContainer...\n");
            // The container starts without a floating window and fromXML fills it. The cast gives
            // the null a type, which settles the overload.
            FloaterContainer* container = mPanels.addFloatingWindow(static_cast<ZwFloatingWindow*>(nullptr));
            container->fromXML(e);
            std::printf("Restored floating container at %i, %i\n", container->x(), container->y());
            // The stored position may lie on a screen that is no longer there.
            Util::makeSureWindowIsVisible(container);
        } else if ((named(e, "Timeline") || named(e, "Layers")) && timeline) {
            timeline->fromXML(e);
        }
    }
    for (TiXmlElement* e = layout.FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (named(e, "mDockArea") && mPanels.dockArea()) {
            log(LOG_ECHO, "Setting up dock area...\n");
            mPanels.dockArea()->fromXML(e);
        }
        if (named(e, "mTimelineArea") && mPanels.timelineArea()) {
            log(LOG_ECHO, "Setting up timeline area...\n");
            mPanels.timelineArea()->fromXML(e);
        }
    }
    // Without a timeline element, the flag still has the false that restoreWindowState gave it,
    // and the timeline docks.
    if (timeline)
        mPanels.setTimelineDocked(!timeline->mStoredFloating);
    for (TykDockArea* area : {mPanels.timelineArea(), mPanels.dockArea()})
        if (area)
            area->setPeeking(false);
}

void WindowLayout::settleDocks()
{
    for (FloaterContainer* container : mPanels.containers()) {
        // The position is read before setFloating and put back afterwards, so the container ends
        // up where the layout placed it.
        const QPoint place = container->pos();
        container->setFloating(container->isWindow());
        container->move(place);
        // An empty container is hidden. One with floaters shows whenever it is docked, whatever
        // mStoredOpen says; as a window of its own it shows only if mStoredOpen is set.
        container->setVisible(!container->mFloaters.empty() && (!container->isWindow() || container->mStoredOpen));
    }
    if (TykDockable* timeline = mPanels.timeline()) {
        if (auto* panel = qobject_cast<Timeline*>(timeline))
            panel->refreshShape();
        timeline->setFloating(timeline->isWindow());
        if (timeline->isWindow())
            Util::makeSureWindowIsVisible(timeline);
    }
    for (TykDockArea* area : {mPanels.dockArea(), mPanels.timelineArea()})
        if (area) {
            // applyLayout has already turned peeking off, so going through true makes the final
            // false a change of state.
            area->setPeeking(true);
            area->setPeeking(false);
            area->adjustSize();
        }
    if (mPanels.dockArea())
        mPanels.dockArea()->fixLayersTabSize();
}

std::string WindowLayout::layoutText() const
{
    // The document owns what LinkEndChild receives and deletes it on return. Containers without
    // floaters are left out, so they don't come back as empty windows.
    TiXmlDocument layout;
    for (FloaterContainer* container : mPanels.containers())
        if (!container->mFloaters.empty())
            layout.LinkEndChild(container->toXML());
    if (TykDockable* timeline = mPanels.timeline())
        layout.LinkEndChild(timeline->toXML());
    if (TykDockArea* area = mPanels.dockArea())
        layout.LinkEndChild(area->toXML());
    TiXmlPrinter printer;
    layout.Accept(&printer);
    // CStr points into the printer's buffer; the returned string copies it before the printer is
    // destroyed.
    return printer.CStr();
}

void WindowLayout::saveWindowState()
{
    {
        // The block ends the life of the settings object, whose destructor writes out pending
        // changes, before the layout file is begun.
        QSettings settings = store();
        settings.setValue("mainWindowGeometry", mWindow.saveGeometry());
        settings.setValue("mainWindowState", mWindow.saveState(0));
        for (int i = 0; i < 3; ++i)
            if (mGroupButtons[size_t(i)])
                settings.setValue(kGroupKeys[i], mGroupButtons[size_t(i)]->selectedToolIndex());
    }
    const std::string text = layoutText();
    const Util::Result written = Util::writeFileAtomically(layoutPath(), text.data(), int64_t(text.size()));
    if (!written.ok())
        Loggin::instance()(LOG_ERROR, "Couldn't save the window layout to %s: %s\n", layoutPath().c_str(),
                           written.message().c_str());
}

void WindowLayout::saveWindowPositionsAndSuch(QWidget* layerPicker, QWidget* palette)
{
    saveWindowState();
    const float screensWidth = Util::getScreenSize(true).x;
    Prefs& p = Prefs::instance();
    if (layerPicker) {
        // The same window has two sets of keys, and the view in use at this moment decides which
        // set is updated; the other keeps its values.
        if (FavelApp::instance().getDocData().showTimeline)
            storePlace(*layerPicker, screensWidth, p.AnimationWindowX, p.AnimationWindowY, p.AnimationWindowWidth,
                       p.AnimationWindowHeight);
        else
            storePlace(*layerPicker, screensWidth, p.LayersWindowX, p.LayersWindowY, p.LayersWindowWidth,
                       p.LayersWindowHeight);
    }
    if (palette)
        storePlace(*palette, screensWidth, p.PaletteWindowX, p.PaletteWindowY, p.PaletteWindowWidth,
                   p.PaletteWindowHeight);
    if (TykDockable* timeline = mPanels.timeline())
        storePlace(*timeline, screensWidth, p.TimelineX, p.TimelineY, p.TimelineWidth, p.TimelineHeight);
}
