// The window's arrangement between runs, in a temporary home: the settings store and
// the layout file written at quit and read at the next start, the shipped default,
// and the places the preferences keep.
#include "mainwindow/WindowLayout.h"

#include "panels/DockingFixture.h"
#include "panels/ToolGroupButton.h"
#include "foundation/UtilWidgets.h"
#include "support/LogTail.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>

#include <map>
#include <string>

using namespace panelstest;

namespace {

// One start of the program: the window with its pages, three group buttons and the
// layout object, the timeline docking recorded.
struct ProgramRun {
    // Each button gets tools 0 to 2 before the layout takes the button pointers. The hook is
    // installed before finishInit, so that a docking call from there on lands in dockedCalls.
    ProgramRun()
    {
        for (ToolGroupButton*& button : buttons) {
            button = new ToolGroupButton(&dock.window);
            for (int tool = 0; tool < 3; ++tool)
                button->addTool(tool, "tool", "fill");
        }
        layout.setGroupButtons({buttons[0], buttons[1], buttons[2]});
        dock.host.hooks().setTimelineDocked = [this](bool docked) { dockedCalls.push_back(docked); };
        dock.finishInit();
    }

    // The containers that hold pages, by their first page's title.
    FloaterContainer* holding(const std::string& page)
    {
        // A page that sits in no floating window gives null, so callers that go on to use the
        // container check it or rely on the page having been placed.
        FFGItem* item = dock.pages.at(page);
        return item->mFloatingWindow ? item->mFloatingWindow->mContainer : nullptr;
    }

    // Declared first because the layout is built from dock.window and dock.host. Members are
    // destroyed in reverse order, so the layout goes before the window it refers to.
    DockingWindow dock;
    std::array<ToolGroupButton*, 3> buttons{};
    WindowLayout layout{dock.window, dock.host, FAVELS_SOURCE_DIR "/Resources/defaultUIState.xml"};
    // Tests compare the whole vector with {true}, which checks both that the hook ran exactly once
    // and that it asked for docking.
    std::vector<bool> dockedCalls;
};

class WindowLayoutTest : public AppFixture {
protected:
    // The layout text has several elements side by side with no common root, so the names are
    // gathered by walking the siblings from the first element on.
    static std::vector<std::string> topLevelNames(const std::string& text)
    {
        TiXmlDocument document;
        document.Parse(text.c_str());
        std::vector<std::string> names;
        for (TiXmlElement* e = document.FirstChildElement(); e; e = e->NextSiblingElement())
            names.push_back(e->Value());
        return names;
    }

    // Titles come in the order of mPages, so comparing them checks the order of the tabs as well
    // as which pages are there.
    static std::vector<std::string> titles(const ZwFloatingWindow* floater)
    {
        std::vector<std::string> names;
        for (const FFGItem* page : floater->mPages)
            names.push_back(page->windowTitle().toStdString());
        return names;
    }
};

using Names = std::vector<std::string>;

TEST_F(WindowLayoutTest, SavedThenRestoredKeepsContainersTabsTheColumnAndTheGroupTools)
{
    {
        // The block ends the first run before the second starts, so the second can learn the
        // arrangement only from what was saved.
        ProgramRun first;
        first.dock.window.show();
        FloaterContainer* floating = first.dock.container({{"Color", "Glow"}, {"Info"}});
        floating->move(140, 120);
        floating->show();
        FloaterContainer* docked = first.dock.container({{"Shape", "Document"}});
        first.dock.side->addWidget(docked, -1);
        docked->setFloating(false);
        // Buttons 0 and 2 get different tools, 2 and 1, and button 1 stays at 0, so a selection
        // restored to the wrong button would show.
        first.buttons[0]->setSelectedToolIndex(2);
        first.buttons[2]->setSelectedToolIndex(1);
        first.layout.saveWindowState();
    }
    ASSERT_TRUE(QFile::exists(QString::fromStdString(WindowLayout::layoutPath())));

    ProgramRun second;
    second.dock.window.show();
    // The second start puts all five pages in one window, unlike the saved arrangement, so the
    // groups checked below must come from restoring.
    second.dock.container({{"Color", "Shape", "Glow", "Document", "Info"}});
    second.layout.restoreWindowState();

    FloaterContainer* floating = second.holding("Color");
    ASSERT_NE(floating, nullptr);
    EXPECT_EQ(floating, second.holding("Info"));
    ASSERT_EQ(floating->mFloaters.size(), 2u);
    EXPECT_EQ(titles(floating->mFloaters[0]), (Names{"Color", "Glow"}));
    EXPECT_EQ(titles(floating->mFloaters[1]), (Names{"Info"}));
    EXPECT_TRUE(floating->isFloating());
    EXPECT_TRUE(floating->isVisible());
    EXPECT_EQ(floating->pos(), QPoint(140, 120));

    FloaterContainer* docked = second.holding("Shape");
    ASSERT_NE(docked, nullptr);
    EXPECT_EQ(titles(docked->mFloaters[0]), (Names{"Shape", "Document"}));
    EXPECT_EQ(docked->mDockArea, second.dock.side);
    EXPECT_TRUE(docked->isVisible());

    EXPECT_EQ(second.buttons[0]->selectedToolIndex(), 2);
    EXPECT_EQ(second.buttons[1]->selectedToolIndex(), 0);
    EXPECT_EQ(second.buttons[2]->selectedToolIndex(), 1);
    EXPECT_EQ(second.dockedCalls, std::vector<bool>{true}) << "the timeline was docked in the first run";

    // The container the second run started with loses its five pages to the restored ones. It may
    // remain in the host's list, but must not stay on screen empty.
    for (FloaterContainer* container : second.dock.host.containers())
        EXPECT_TRUE(!container->mFloaters.empty() || container->isHidden()) << "the emptied container of the start hides";
}

TEST_F(WindowLayoutTest, TheFileHoldsTheFilledContainersThenTheTimelineThenTheColumn)
{
    ProgramRun run;
    run.dock.container({{"Color"}});
    FloaterContainer* emptied = run.dock.container({{"Glow"}});
    run.dock.container({{"Shape"}});
    // Moving Glow into Info's window leaves Glow's own container without pages. Four containers
    // were made and three still hold pages, hence three FloaterContainer elements below.
    run.dock.container({{"Info"}})->mFloaters[0]->addItem(run.dock.pages["Glow"], 0);
    ASSERT_TRUE(emptied->mFloaters.empty() || emptied->mFloaters[0]->mPages.empty());
    run.layout.saveWindowState();
    const std::string text = testfiles::readFile(WindowLayout::layoutPath());
    EXPECT_EQ(text, run.layout.layoutText());
    EXPECT_EQ(topLevelNames(text), (Names{"FloaterContainer", "FloaterContainer", "FloaterContainer", "Timeline",
                                          "mDockArea"}));
    EXPECT_EQ(text.find("<?xml"), std::string::npos) << "no declaration";
}

TEST_F(WindowLayoutTest, ElementNamesAreReadInAnyCase)
{
    // Not only the element names vary in case: the titles "glow" and "shape" are also written
    // unlike the pages' own, and must still find them.
    testfiles::writeFile(WindowLayout::layoutPath(),
                         "<floatercontainer><Floating>1</Floating><x>200</x><y>210</y><OPEN>1</OPEN>"
                         "<tabset><TAB>glow</TAB></tabset></floatercontainer>"
                         "<FLOATERCONTAINER><Floating>0</Floating><TabSet><Tab>Shape</Tab></TabSet></FLOATERCONTAINER>"
                         "<TIMELINE><Floating>0</Floating></TIMELINE>"
                         "<MDOCKAREA><Dockable>shape</Dockable></MDOCKAREA>"
                         "<SomethingElse><Dockable>Color</Dockable></SomethingElse>");
    ProgramRun run;
    run.dock.container({{"Color", "Shape", "Glow"}});
    // Counted before restoring, so that the indexes before and before + 1 name the two containers
    // the file adds.
    const size_t before = run.dock.host.containers().size();
    run.layout.restoreWindowState();
    EXPECT_EQ(run.dock.host.containers().size(), before + 2) << "one new container per element, in file order";
    EXPECT_EQ(run.dock.host.containers()[before], run.holding("Glow"));
    EXPECT_EQ(run.dock.host.containers()[before + 1], run.holding("Shape"));
    EXPECT_TRUE(run.holding("Glow")->isFloating());
    EXPECT_TRUE(run.holding("Glow")->isVisible());
    EXPECT_EQ(run.holding("Shape")->mDockArea, run.dock.side);
    // The unknown element holds a Dockable naming Color, so Color would end up in the column if
    // the element's name were not checked.
    EXPECT_EQ(run.holding("Color")->mDockArea, nullptr) << "an unknown element is ignored";
    EXPECT_EQ(run.dockedCalls, std::vector<bool>{true});
}

// A window that loses its shown page shows the next; one whose every page the layout
// moves gives them up without showing any, so that a page the layout hides is never
// built and styled on its way. One keeping a page the layout leaves out still shows it.
TEST_F(WindowLayoutTest, APageTheLayoutHidesIsNotShownOnItsWay)
{
    // The file names four of the five pages. Glow and Shape are second in their tab sets, so they
    // end up hidden, and Info is left out, so its window must keep it.
    testfiles::writeFile(WindowLayout::layoutPath(),
                         "<FloaterContainer><Floating>1</Floating><TabSet><Tab>Color</Tab><Tab>Glow</Tab></TabSet>"
                         "</FloaterContainer>"
                         "<FloaterContainer><Floating>1</Floating><TabSet><Tab>Document</Tab><Tab>Shape</Tab>"
                         "</TabSet></FloaterContainer>");
    ProgramRun run;
    FloaterContainer* start = run.dock.container({{"Color", "Shape", "Glow"}, {"Document", "Info"}});
    ZwFloatingWindow* keeping = start->mFloaters[1];
    // Qt polishes a widget before it is first shown and the attribute stays set, so it tells
    // whether a page has ever been shown. The two assertions below make sure Shape and Glow start
    // unpolished; otherwise the later comparison would prove nothing.
    std::map<std::string, bool> polished;
    for (const auto& [title, page] : run.dock.pages)
        polished[title] = page->testAttribute(Qt::WA_WState_Polished);
    ASSERT_FALSE(polished["Shape"]);
    ASSERT_FALSE(polished["Glow"]);

    run.layout.restoreWindowState();

    ZwFloatingWindow* first = run.dock.pages["Color"]->mFloatingWindow;
    ZwFloatingWindow* second = run.dock.pages["Document"]->mFloatingWindow;
    ASSERT_TRUE(first && second);
    EXPECT_EQ(titles(first), (Names{"Color", "Glow"}));
    EXPECT_EQ(titles(second), (Names{"Document", "Shape"}));
    for (const auto& [title, page] : run.dock.pages) {
        // Pages visible at the end may rightly have been polished by the restore, so only the
        // hidden ones are compared with their earlier state.
        if (page->isHidden()) {
            EXPECT_EQ(page->testAttribute(Qt::WA_WState_Polished), polished[title]) << title << " was shown on its way";
        }
    }
    EXPECT_EQ(run.dock.pages["Info"]->mFloatingWindow, keeping);
    EXPECT_EQ(keeping->currentItem(), run.dock.pages["Info"]);
    EXPECT_FALSE(run.dock.pages["Info"]->isHidden()) << "the window keeping a page shows it";
}

TEST_F(WindowLayoutTest, WithoutAFileOfItsOwnTheShippedDefaultDocksThePages)
{
    // No layout file is written in this test, so the restore has to take the shipped default that
    // ProgramRun hands to the layout.
    ProgramRun run;
    run.dock.container({{"Color", "Shape", "Glow", "Document", "Info"}});
    run.layout.restoreWindowState();
    EXPECT_EQ(run.holding("Color")->mDockArea, run.dock.side);
    EXPECT_EQ(run.holding("Shape")->mDockArea, run.dock.side);
    EXPECT_EQ(run.holding("Shape"), run.holding("Glow"));
    EXPECT_EQ(run.holding("Shape"), run.holding("Document"));
    EXPECT_EQ(run.dockedCalls, std::vector<bool>{true});
}

TEST_F(WindowLayoutTest, ADamagedFileFallsBackToTheDefaultAndAFailedWriteKeepsWhatWasThere)
{
    // Neither element is closed, so the text does not parse as XML. Color must then land in the
    // column, as the shipped default has it.
    testfiles::writeFile(WindowLayout::layoutPath(), "<FloaterContainer><TabSet>");
    ProgramRun run;
    run.dock.container({{"Color", "Shape", "Glow", "Document", "Info"}});
    run.layout.restoreWindowState();
    EXPECT_EQ(run.holding("Color")->mDockArea, run.dock.side);

    // A folder where the file should be: the write fails and the folder stays.
    QFile::remove(QString::fromStdString(WindowLayout::layoutPath()));
    // The file has to be removed first, since no folder can be made beneath a plain file. The
    // subfolder keeps the folder from being empty, so a plain removal of it would fail too.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(WindowLayout::layoutPath() + "/kept")));
    const LogTail log;
    run.layout.saveWindowState();
    EXPECT_TRUE(log.has("Couldn't save the window layout"));
    EXPECT_TRUE(QDir(QString::fromStdString(WindowLayout::layoutPath() + "/kept")).exists());
}

TEST_F(WindowLayoutTest, PlacesAreKeptFromTheRightEdgeAndByTheTimelineView)
{
    const float screens = Util::getScreenSize(true).x;
    QWidget picker, palette;
    // The left edge is the screens' width less 300 and the picker is 300 wide, so its right edge
    // meets the screens' edge. With a width of 1920 that is 1620 + 300 = 1920, a distance of 0.
    picker.setGeometry(int(screens) - 300, 40, 300, 500);
    palette.setGeometry(100, 60, 250, 200);
    EXPECT_EQ(WindowLayout::distanceFromRightEdge(picker, screens), 0) << "touching the right edge";

    ProgramRun run;
    // The timeline view decides where the picker's place is kept: in the Animation fields while
    // showTimeline is 1, in the Layers fields while it is 0.
    app().getDocData().showTimeline = 1;
    run.dock.timeline->refreshShape(); // the timeline view's size rules
    run.dock.timeline->setGeometry(int(screens) - 1000, 700, 900, 400);
    Prefs& prefs = Prefs::instance();
    // Marker values that the save must leave alone while the timeline view is on.
    prefs.LayersWindowX = 11;
    prefs.LayersWindowWidth = 12;
    run.layout.saveWindowPositionsAndSuch(&picker, &palette);
    // X is the distance from the right edge, here 0, not the picker's left position; Y, width and
    // height are kept as they are.
    EXPECT_EQ(std::vector<int>({prefs.AnimationWindowX, prefs.AnimationWindowY, prefs.AnimationWindowWidth,
                                prefs.AnimationWindowHeight}),
              std::vector<int>({0, 40, 300, 500}));
    EXPECT_EQ(prefs.LayersWindowX, 11) << "the layers place keeps its earlier value";
    EXPECT_EQ(prefs.LayersWindowWidth, 12);
    // The palette's right edge is at 100 + 250 = 350, so its X is the screens' width less 350,
    // which is 1570 for a width of 1920.
    EXPECT_EQ(std::vector<int>({prefs.PaletteWindowX, prefs.PaletteWindowY, prefs.PaletteWindowWidth,
                                prefs.PaletteWindowHeight}),
              std::vector<int>({int(screens) - 350, 60, 250, 200}));
    // The timeline starts 1000 from the right edge and is 900 wide, which leaves a distance of
    // 100.
    EXPECT_EQ(std::vector<int>({prefs.TimelineX, prefs.TimelineY, prefs.TimelineWidth, prefs.TimelineHeight}),
              std::vector<int>({100, 700, 900, 400}));

    app().getDocData().showTimeline = 0;
    // The second save passes no palette, which the call has to accept. The picker has not moved,
    // so the Layers fields now get its distance 0 and height 500.
    run.layout.saveWindowPositionsAndSuch(&picker, nullptr);
    EXPECT_EQ(prefs.LayersWindowX, 0);
    EXPECT_EQ(prefs.LayersWindowHeight, 500);
}

} // namespace
