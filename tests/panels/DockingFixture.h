/*
 * Builds, without the main form, enough of the program's window for docking to run in a test. The
 * constructor lays out the two areas, registers them with the PanelHost, then adds the timeline
 * and the hidden pages. Tests call container() to put pages into floating windows, by title, and
 * dock the result through side or strip. layoutXML() and readLayout() are the two halves of a
 * round trip: what the first writes from one DockingWindow, the second rebuilds in another.
 * finishInit() is left to the test, since some need the areas without it.
 */
#pragma once
// A plain window with the two dock areas the main form gives (a column inside its
// scroll area, a row for the timeline), the timeline stand-in and named test pages,
// and the layout restore the main window runs on them.
#include "animation/Timeline.h"
#include "document/AppFixture.h"
#include "panels/FFGItem.h"
#include "panels/FloaterContainer.h"
#include "panels/PanelHost.h"
#include "panels/TykDockArea.h"
#include "panels/ZwFloatingWindow.h"

#include <QHBoxLayout>
#include <QMainWindow>
#include <QScrollArea>
#include <QVBoxLayout>

#include <map>
#include <memory>
#include <string>
#include <tinyxml.h>

namespace panelstest {

class DockingWindow {
public:
    DockingWindow() : host(window)
    {
        window.resize(1100, 800);
        auto* central = new QWidget(&window);
        auto* row = new QVBoxLayout(central);
        auto* top = new QHBoxLayout;
        row->addLayout(top, 1);
        top->addStretch(1);
        scroll = new QScrollArea(central);
        scroll->setObjectName("tykscrollArea");
        scroll->setFixedWidth(295);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidgetResizable(true);
        side = new TykDockArea(host, scroll);
        side->setObjectName("mDockArea");
        // The layout installs itself on its parent, so the side->layout() calls below already find
        // it.
        new QVBoxLayout(side);
        side->layout()->setContentsMargins(0, 0, 0, 0);
        side->layout()->setSpacing(0);
        side->setMinimumSize(250, 200);
        side->setMaximumSize(295, 9999);
        side->setAcceptDrops(true);
        // The area has its layout by now, which QScrollArea expects of a widget handed to it. From
        // here the scroll area owns it.
        scroll->setWidget(side);
        top->addWidget(scroll);
        strip = new TykDockArea(host, central);
        strip->setObjectName("mTimelineArea");
        new QHBoxLayout(strip);
        strip->setMinimumHeight(50);
        row->addWidget(strip);
        window.setCentralWidget(central);
        host.setDockAreas(side, strip, scroll);
        timeline = new Timeline(host, &window);
        host.setTimeline(timeline);
        for (const auto& [title, objectName] : kPages)
            pages[title] = addPage(title, objectName);
    }

    // The page starts as a hidden child of the window, which owns it until it is moved elsewhere.
    // Pages added here by a test are not entered in the pages map.
    FFGItem* addPage(const std::string& title, const std::string& objectName)
    {
        auto* page = new FFGItem(&window);
        page->setWindowTitle(QString::fromStdString(title));
        page->setObjectName(QString::fromStdString(objectName));
        page->setMinimumSize(295, 200);
        page->hide();
        host.addPage(page);
        return page;
    }

    // A floating container with one window per list of tab names.
    FloaterContainer* container(const std::vector<std::vector<std::string>>& windows)
    {
        // At least one window must be given, since this pointer is used after the loop. An unknown
        // title makes pages.at() throw instead of giving an empty tab.
        FloaterContainer* made = nullptr;
        for (const std::vector<std::string>& tabs : windows) {
            auto* floater = new ZwFloatingWindow(host);
            for (const std::string& tab : tabs)
                floater->addItem(pages.at(tab), int(floater->mPages.size()));
            // The first window brings its container into being, and the others join it in the
            // order given.
            if (!made)
                made = host.addFloatingWindow(floater);
            else
                made->addFloater(floater);
        }
        made->finishInit();
        return made;
    }

    // The layout as the window-state file holds it.
    std::string layoutXML()
    {
        TiXmlElement root("Layout");
        for (FloaterContainer* c : host.containers())
            if (!c->mFloaters.empty())
                root.LinkEndChild(c->toXML());
        // LinkEndChild takes ownership of the elements, so root frees them all. Containers that
        // hold no window are left out above.
        root.LinkEndChild(side->toXML());
        root.LinkEndChild(strip->toXML());
        TiXmlPrinter printer;
        root.Accept(&printer);
        return printer.CStr();
    }

    // Containers first, then the areas dock what they name.
    void readLayout(const std::string& xml)
    {
        TiXmlDocument document;
        document.Parse(xml.c_str());
        TiXmlElement* root = document.RootElement();
        for (TiXmlElement* e = root->FirstChildElement("FloaterContainer"); e; e = e->NextSiblingElement("FloaterContainer")) {
            // A null window asks for an empty container, which fromXML() then fills from the saved
            // tab sets.
            FloaterContainer* c = host.addFloatingWindow(nullptr);
            c->fromXML(e);
            // Saved as open is not enough: when none of its pages are known the container stays
            // empty, and it is not shown.
            if (c->mStoredOpen && !c->mFloaters.empty())
                c->show();
        }
        side->fromXML(root->FirstChildElement("mDockArea"));
        strip->fromXML(root->FirstChildElement("mTimelineArea"));
    }

    void finishInit()
    {
        side->finishInit();
        strip->finishInit();
    }

    // Declared before host, which is built from it. Members go in reverse order, so the window
    // outlives the host.
    QMainWindow window;
    PanelHost host;
    QScrollArea* scroll = nullptr;
    TykDockArea* side = nullptr;
    TykDockArea* strip = nullptr;
    Timeline* timeline = nullptr;
    std::map<std::string, FFGItem*> pages;

private:
    // Each pair is a title and an object name. The title is the key in pages and the tab name in a
    // saved layout; the object name is what the help links go by.
    static constexpr std::pair<const char*, const char*> kPages[] = {
        {"Color", "RGBWidget"}, {"Shape", "RenderOptions"}, {"Glow", "GlowWidget"},
        {"Document", "GridWidget"}, {"Info", "InfoTab"}};
};

} // namespace panelstest
