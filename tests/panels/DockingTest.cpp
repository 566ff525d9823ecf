// The docking widgets offscreen: pages moving between windows, containers and areas
// (with and without the areas)
// written to and read from the saved layout, tab drops on a strip and on an area,
// the help button's address and the start-up tips.
#include "DockingFixture.h"
#include "foundation/Prefs.h"
#include "panels/HelpButton.h"
#include "panels/ProTipsWindow.h"
#include "panels/ZwFloaterTabWidget.h"
#include "support/DesktopCatcher.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>

using namespace panelstest;

namespace {

class DockingTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        dock = std::make_unique<DockingWindow>();
    }
    void TearDown() override { dock.reset(); }

    // The page titles in tab order, so that one comparison checks both the content and the order
    // of a window.
    static std::vector<std::string> titles(const ZwFloatingWindow* floater)
    {
        std::vector<std::string> names;
        for (const FFGItem* page : floater->mPages)
            names.push_back(page->windowTitle().toStdString());
        return names;
    }

    static TiXmlElement parse(const std::string& xml)
    {
        TiXmlDocument document;
        document.Parse(xml.c_str());
        // Returned as a copy, children included, because the document owns the root and ends with
        // this function.
        return *document.RootElement();
    }

    std::unique_ptr<DockingWindow> dock;
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(DockingTest, PagesMoveWithinAndBetweenWindowsKeepingTheShownOne)
{
    FloaterContainer* c = dock->container({{"Color", "Shape", "Glow"}});
    ZwFloatingWindow* w = c->mFloaters[0];
    w->addItem(dock->pages["Glow"], 0);
    EXPECT_EQ(titles(w), (Names{"Glow", "Color", "Shape"}));
    // The current page is tracked as a page and not as a number: Color moved from index 0 to 1 and
    // is still shown.
    EXPECT_EQ(w->currentItem(), dock->pages["Color"]);
    w->setCurrentItem(2);
    w->removeItem(dock->pages["Shape"]);
    // Shape was the last of three and shown, so the window falls back to index 0, which is Glow,
    // and not to its neighbour Color.
    EXPECT_EQ(w->currentItem(), dock->pages["Glow"]);

    FloaterContainer* other = dock->container({{"Document"}});
    // The index 99 is cut to the end. Adding a page to one window also takes it out of the window
    // that held it, so no removeItem() is needed first.
    other->mFloaters[0]->addItem(dock->pages["Glow"], 99);
    EXPECT_EQ(titles(other->mFloaters[0]), (Names{"Document", "Glow"}));
    EXPECT_EQ(titles(w), (Names{"Color"}));
    EXPECT_EQ(w->currentItem(), dock->pages["Color"]);
    EXPECT_EQ(dock->pages["Glow"]->mFloatingWindow, other->mFloaters[0]);
    // Names are matched without regard to case.
    EXPECT_EQ(w->getItemWithName("color"), dock->pages["Color"]);
}

TEST_F(DockingTest, AWindowFitsItsPageAndCollapsesToItsStrip)
{
    dock->pages["Color"]->setMinimumSize(295, 300);
    FloaterContainer* c = dock->container({{"Color"}, {"Document"}});
    ZwFloatingWindow* w = c->mFloaters[0];
    // The page's 300 plus the strip's 29.
    EXPECT_EQ(w->size(), QSize(295, 329));
    w->setCollapsed(true);
    EXPECT_EQ(w->size(), QSize(295, 29));
    // One collapsed window does not make the container collapsed while the other is still open.
    EXPECT_TRUE(c->isCollapsed() == false);
    // The collapsed window's strip of 29, the Document page's 200 + 29, the title bar, and 4 at
    // the bottom.
    EXPECT_EQ(c->height(), 29 + 229 + c->titleBarWidget()->sizeHint().height() + 4);
    c->setCollapsed(true);
    EXPECT_TRUE(c->isCollapsed());
}

TEST_F(DockingTest, ADockableWritesItsPlaceInOrderAndRefusesAnotherClass)
{
    FloaterContainer* c = dock->container({{"Color"}});
    // An index of -1 docks at the end. Being docked is what makes the Floating element read 0
    // below.
    dock->side->addWidget(c, -1);
    // The qualified call picks the base class's version, so only the placement elements come back,
    // without the container's own tab sets. The caller owns the result.
    std::unique_ptr<TiXmlElement> element(c->TykDockable::toXML());
    std::vector<std::string> names;
    for (TiXmlElement* e = element->FirstChildElement(); e; e = e->NextSiblingElement())
        names.push_back(e->Value());
    EXPECT_EQ(names, (Names{"Floating", "x", "y", "width", "height", "open"}));
    EXPECT_STREQ(element->FirstChildElement("Floating")->GetText(), "0");
    EXPECT_EQ(std::stoi(element->FirstChildElement("width")->GetText()), c->width());

    FloaterContainer* fresh = dock->host.addFloatingWindow(nullptr);
    // The element name is accepted in lower case, and 50.7 is read as 50.
    TiXmlElement anyCase = parse("<floatercontainer><x>40</x><y>50.7</y><open>1</open></floatercontainer>");
    EXPECT_TRUE(fresh->fromXML(&anyCase));
    EXPECT_TRUE(fresh->mStoredFloating); // no "Floating": it floats
    EXPECT_TRUE(fresh->mStoredOpen);
    EXPECT_EQ(QPoint(fresh->mStoredX, fresh->mStoredY), QPoint(40, 50));
    TiXmlElement foreign = parse("<Timeline><x>400</x></Timeline>");
    EXPECT_FALSE(fresh->fromXML(&foreign));
    // The class name is checked before anything is stored, so the refused element's 400 leaves the
    // earlier 40 in place.
    EXPECT_EQ(fresh->mStoredX, 40);
}

TEST_F(DockingTest, ALayoutReadIntoAFreshWindowWritesTheSame)
{
    FloaterContainer* docked = dock->container({{"Color", "Shape"}, {"Document"}});
    // Collapsed before docking, so that the flag has to survive the split, the writing and the
    // reading.
    docked->mFloaters[0]->setCollapsed(true);
    dock->finishInit();
    dock->side->addWidget(docked, -1); // docks as two containers
    FloaterContainer* floating = dock->container({{"Glow"}, {"Info"}});
    floating->move(120, 140);
    floating->show();
    dock->strip->addWidget(dock->timeline, -1);
    const std::string written = dock->layoutXML();
    EXPECT_NE(written.find("<Dockable>Color</Dockable>"), std::string::npos) << written;
    // The panel is named after its view, here the layers-only one.
    EXPECT_NE(written.find("<Dockable>Layers</Dockable>"), std::string::npos) << written;

    // The new window is built before the old one is destroyed, so for a moment both exist. Nothing
    // but the text in written passes from one to the other.
    dock = std::make_unique<DockingWindow>();
    dock->finishInit();
    dock->readLayout(written);
    // Compared as text, so a change in the order of elements fails as much as a lost value does.
    EXPECT_EQ(dock->layoutXML(), written);
    ASSERT_EQ(dock->side->getDockables().size(), 2u);
    // Docking puts a container's last window on top, so Document is at 0 and the window with Color
    // and Shape at 1. Only containers were docked here, which the cast relies on.
    auto* first = static_cast<FloaterContainer*>(dock->side->getDockables()[1]);
    EXPECT_EQ(titles(first->mFloaters[0]), (Names{"Color", "Shape"}));
    EXPECT_TRUE(first->mFloaters[0]->isCollapsed());
}

TEST_F(DockingTest, ATabSetOfUnknownPagesLeavesNoEmptyWindow)
{
    dock->readLayout("<Layout><FloaterContainer><Floating>1</Floating><open>1</open>"
                     "<TabSet><Tab>Color</Tab></TabSet><TabSet><Tab>Nonesuch</Tab><Collapsed>1</Collapsed></TabSet>"
                     "</FloaterContainer>"
                     "<FloaterContainer><open>1</open><TabSet><Tab>Gone</Tab></TabSet></FloaterContainer>"
                     "<mDockArea><Dockable>Nothing</Dockable></mDockArea><mTimelineArea/></Layout>");
    const std::vector<FloaterContainer*>& containers = dock->host.containers();
    ASSERT_EQ(containers.size(), 2u);
    // The set naming only Nonesuch is dropped whole, its Collapsed flag with it, while the known
    // page beside it is kept.
    ASSERT_EQ(containers[0]->mFloaters.size(), 1u);
    EXPECT_EQ(titles(containers[0]->mFloaters[0]), (Names{"Color"}));
    // The container itself remains, but without windows, so its open flag does not bring it onto
    // the screen.
    EXPECT_TRUE(containers[1]->mFloaters.empty());
    EXPECT_FALSE(containers[1]->isVisible());
    EXPECT_FALSE(dock->side->hasStuff());
}

TEST_F(DockingTest, AnAreaReadsPagesAndTheTimelineInOrder)
{
    dock->container({{"Color"}});
    dock->finishInit();
    // Tag and name are both written in mixed case here to show that neither matters. The unknown
    // name is skipped without making the read fail.
    TiXmlElement element = parse("<mDockArea><dockable>Color</dockable><Dockable>layers</Dockable>"
                                 "<Dockable>Nothing</Dockable></mDockArea>");
    EXPECT_TRUE(dock->side->fromXML(&element));
    const std::vector<TykDockable*> docked = dock->side->getDockables();
    ASSERT_EQ(docked.size(), 2u);
    EXPECT_EQ(docked[0]->getIdentifier(), "Color");
    // The timeline answers to Layers in its layers-only view, so that is the name that docks it.
    EXPECT_EQ(docked[1], dock->timeline);
}

TEST_F(DockingTest, AnAreaSplitsAContainerAndPutsIndexZeroAtTheTop)
{
    dock->finishInit();
    FloaterContainer* three = dock->container({{"Color"}, {"Shape"}, {"Glow"}});
    // An area holds one window per container, so these three windows become three containers, the
    // last window on top.
    dock->side->addWidget(three, -1);
    std::vector<std::string> order;
    for (TykDockable* d : dock->side->getDockables())
        order.push_back(d->getIdentifier());
    EXPECT_EQ(order, (Names{"Glow", "Shape", "Color"}));
    // The container passed in is reused for its first window, Color, and so ends up at the bottom.
    EXPECT_EQ(dock->side->getDockables()[2], three);
    FloaterContainer* top = dock->container({{"Document"}});
    dock->side->addWidget(top, 0);
    EXPECT_EQ(dock->side->getDockables()[0], top);
    // The top line takes layout index 0, so a dockable's layout index here is its own index plus
    // one.
    EXPECT_EQ(dock->side->layout()->indexOf(top), 1); // right under the top line
    // Removing only undocks: the container lives on and no longer points to an area.
    dock->side->removeWidget(top);
    EXPECT_EQ(top->mDockArea, nullptr);
    EXPECT_EQ(dock->side->getDockables().size(), 3u);
}

namespace {

// A "TabName" drag entering the widget and dropped at a point of it, as the drag
// delivers them: the drop goes to the widget that accepted the entering drag.
void dropData(QWidget* target, const QMimeData& data, QPoint at)
{
    // Events sent this way are handled before sendEvent returns, so data may live on the caller's
    // stack.
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

void dropTab(QWidget* target, const std::string& name, QPoint at)
{
    QMimeData data;
    // The drag carries only the page's title; the receiver has to find the page by that name.
    data.setData("TabName", QByteArray::fromStdString(name));
    dropData(target, data, at);
}

} // namespace

TEST_F(DockingTest, ATabDroppedOnAStripGoesFirstOrLastAndShows)
{
    FloaterContainer* source = dock->container({{"Color", "Shape", "Glow"}});
    FloaterContainer* target = dock->container({{"Document", "Info"}});
    // Both are shown before any tab rectangle is read, so that the strip has been laid out by
    // then.
    source->show();
    target->show();
    ZwFloaterTabWidget* strip = target->mFloaters[0]->tabStrip();
    const QRect last = strip->visualItemRect(strip->item(1));
    // Two pixels inside the right end of the last tab, which puts the page after it. An item view
    // takes its drops on the viewport, and visualItemRect() uses the same coordinates.
    dropTab(strip->viewport(), "Shape", QPoint(last.right() - 2, last.center().y()));
    EXPECT_EQ(titles(target->mFloaters[0]), (Names{"Document", "Info", "Shape"}));
    EXPECT_EQ(target->mFloaters[0]->currentItem(), dock->pages["Shape"]);
    EXPECT_EQ(titles(source->mFloaters[0]), (Names{"Color", "Glow"}));

    const QRect first = strip->visualItemRect(strip->item(0));
    // The same distance inside the left end of the first tab puts the page before it.
    dropTab(strip->viewport(), "Glow", QPoint(first.left() + 2, first.center().y()));
    EXPECT_EQ(titles(target->mFloaters[0]), (Names{"Glow", "Document", "Info", "Shape"}));
    EXPECT_EQ(target->mFloaters[0]->currentItem(), dock->pages["Glow"]);
    // A drop without a tab name changes nothing.
    QMimeData plain;
    // The text is a real page title, so only the missing TabName format can be the reason that
    // Color stays where it is.
    plain.setText("Color");
    dropData(strip->viewport(), plain, first.center());
    EXPECT_EQ(titles(source->mFloaters[0]), (Names{"Color"}));
}

TEST_F(DockingTest, ATabDroppedOnTheColumnDocksItsPageInANewContainer)
{
    dock->finishInit();
    dock->window.show();
    FloaterContainer* source = dock->container({{"Color", "Shape"}});
    dropTab(dock->side, "Shape", QPoint(10, 10));
    ASSERT_EQ(dock->side->getDockables().size(), 1u);
    auto* docked = static_cast<FloaterContainer*>(dock->side->getDockables()[0]);
    // Only the dragged page is docked: it gets a container of its own, and the source keeps
    // floating with what remains.
    EXPECT_NE(docked, source);
    EXPECT_EQ(titles(docked->mFloaters[0]), (Names{"Shape"}));
    EXPECT_EQ(titles(source->mFloaters[0]), (Names{"Color"}));
    dropTab(dock->side, "Nonesuch", QPoint(10, 10));
    // An unknown name must not leave an empty container in the area.
    EXPECT_EQ(dock->side->getDockables().size(), 1u);
}

TEST_F(DockingTest, TheHelpButtonOpensTheShownPagesReference)
{
    testsupport::DesktopCatcher desktop;
    // The address is built from this setting, and the change below shows that it is read anew for
    // each request.
    useSettings("helpServer = https://help.example\n");
    FloaterContainer* c = dock->container({{"Document", "Info"}});
    HelpButton* help = c->mFloaters[0]->helpButton();
    help->pressed();
    ASSERT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.opened[0].toString().toStdString(), "https://help.example/wiki/Reference/Document_Tab");
    c->mFloaters[0]->setCurrentItem(1);
    help->pressed();
    EXPECT_EQ(desktop.opened.size(), 1u); // no reference page for the Info page
    HelpButton layers;
    // A button outside a floating window has no shown page to ask, so its link comes from this
    // property.
    layers.setProperty("HelpLink", "LayersTab");
    EXPECT_EQ(layers.helpAddress(), "https://help.example/wiki/Reference/Layers_Tab");
    useSettings("helpServer =\n");
    EXPECT_EQ(layers.helpAddress(), "");
}

TEST_F(DockingTest, TheFlashOfABroughtForwardPageFadesAndPutsTheSheetBack)
{
    FloaterContainer* c = dock->container({{"Color", "Shape"}});
    ZwFloatingWindow* w = c->mFloaters[0];
    w->steppedUpdate(0.01f);
    // The sheet is read after one update, so that it is the settled one that the end of the flash
    // has to restore.
    const QString sheet = w->styleSheet();
    w->switchToTab(dock->pages["Shape"]);
    EXPECT_NEAR(w->getFlashColor().alphaF(), 0.5, 0.01);
    // 0.5 - 0.045 leaves 0.455, just at the peak of the flash.
    w->steppedUpdate(0.045f);
    EXPECT_NEAR(w->getFlashColor().alphaF(), 1.0, 0.02);
    EXPECT_TRUE(w->styleSheet().contains("canFlash"));
    // 0.455 - 0.46 is just below zero, so the flash ends in this step, the colour becomes invalid
    // and the sheet returns.
    w->steppedUpdate(0.46f);
    EXPECT_FALSE(w->getFlashColor().isValid());
    EXPECT_EQ(w->styleSheet(), sheet);
    // The shown page ages with the window: 0.045 + 0.46 = 0.505.
    EXPECT_GT(dock->pages["Shape"]->mRunningTime, 0.5f);
}

namespace {

// The tips window over the program's own tips file, with the stored next tip.
class TipsTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        QDir::setCurrent(FAVELS_SOURCE_DIR);
    }
    static std::unique_ptr<ProTipsWindow> openWithStored(int next)
    {
        // Stored before the window is built, because the window picks its tip on opening and then
        // stores the next number.
        Prefs::instance().CurrentStartupTip = next;
        return std::make_unique<ProTipsWindow>(nullptr);
    }
};

} // namespace

TEST_F(TipsTest, TheStoredNumberChoosesTheTipAndTheNextIsStored)
{
    const int count = int(openWithStored(0)->tips().size());
    // The test opens the tip with index 3 below, so at least four are needed.
    ASSERT_GE(count, 4);
    // A stored number equal to the count is one past the last tip and starts again at the first.
    std::unique_ptr<ProTipsWindow> tips = openWithStored(count);
    EXPECT_EQ(tips->currentTip(), 0);
    EXPECT_EQ(tips->shownNumber(), QString("1/%1").arg(count));
    EXPECT_EQ(Prefs::instance().CurrentStartupTip, 1);
    tips->prevTip();
    // Stepping back from the first tip wraps to the last.
    EXPECT_EQ(tips->currentTip(), count - 1);
    tips = openWithStored(3);
    EXPECT_EQ(tips->currentTip(), 3);
    EXPECT_EQ(tips->shownNumber(), QString("4/%1").arg(count));
    // The number is stored without wrapping: with exactly four tips this 4 is past the end, and
    // the next opening turns it into 0.
    EXPECT_EQ(Prefs::instance().CurrentStartupTip, 4);
}

TEST_F(TipsTest, ATipWithAPictureWidensTheWindow)
{
    std::unique_ptr<ProTipsWindow> tips = openWithStored(0);
    for (int i = 0; i < int(tips->tips().size()); ++i) {
        // The tip is looked up by currentTip(), not by i, so the check holds wherever the window
        // started. Stepping once per tip visits each of them.
        const bool picture = !tips->tips()[size_t(tips->currentTip())].images.empty();
        EXPECT_EQ(tips->width(), picture ? 580 : 216) << tips->shownTitle().toStdString();
        tips->nextTip();
    }
    // A dollar sign left in a text would be a placeholder that was not filled in.
    for (const StartupTip& tip : tips->tips())
        EXPECT_EQ(tip.text.find('$'), std::string::npos) << tip.text;
}

TEST(DockingIcons, EveryPictureTheWindowAndTipFormsNameExists)
{
    const char* const bases[] = {"ui/collapse", "ui/expand", "ui/detach", "ui/halp", "tips/arrow_prev", "tips/arrow_next"};
    for (const char* base : bases)
        for (const char* state : {"normal", "over", "press"}) {
            const QString path = QString(FAVELS_SOURCE_DIR "/Resources/%1_%2.png").arg(base, state);
            // QImage is null both for a missing file and for one it cannot decode.
            EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
        }
}

TEST_F(DockingTest, WithoutADockAreaAContainerStaysFloating)
{
    QWidget plain;
    // This host is never given dock areas, so the drag and dock calls below must cope with having
    // nowhere to go.
    PanelHost bare(plain);
    FloaterContainer* c = bare.addFloatingWindow(nullptr);
    EXPECT_TRUE(c->getValidDockWidgets().empty());
    c->startedDraggingWindow();
    c->doneDraggingWindow();
    c->dockInAvailableArea();
    EXPECT_EQ(c->mDockArea, nullptr);
    EXPECT_TRUE(c->isFloating());
    // Declared after its parent, so it is destroyed first and takes itself off the parent's list
    // of children, which would otherwise delete an object on the stack.
    Timeline timeline(bare, &plain);
    EXPECT_TRUE(timeline.getValidDockWidgets().empty());
}

namespace {

// Counts the style changes the given widgets receive while it is installed.
class StyleChangeCounter : public QObject {
public:
    explicit StyleChangeCounter(QList<QWidget*> watched) : mWatched(std::move(watched))
    {
        // A filter on the application sees events before their receivers do, whichever widget they
        // go to, so the watched widgets need no filter of their own.
        qApp->installEventFilter(this);
    }
    ~StyleChangeCounter() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The pointer is only compared with the list, never followed, so the list may hold widgets
        // that have since been destroyed. The condition adds 1 or 0.
        count += event->type() == QEvent::StyleChange && mWatched.contains(static_cast<QWidget*>(watched));
        return QObject::eventFilter(watched, event);
    }

private:
    QList<QWidget*> mWatched;
};

} // namespace

TEST_F(DockingTest, AContainerGoingAwayRestylesNoneOfItsWindowsWidgets)
{
    // Under a sheet, as in the program, a widget's style reaches its children.
    dock->window.setStyleSheet("QToolButton { margin: 1px; }");
    FloaterContainer* c = dock->container({{"Color", "Shape"}, {"Glow"}});
    c->show();
    // Showing the container causes style changes of its own; they are dealt with here, before the
    // counting begins.
    QApplication::processEvents();
    QList<QWidget*> inside = c->widget()->findChildren<QWidget*>() + c->titleBarWidget()->findChildren<QWidget*>();
    // findChildren() leaves out the widget it is called on, so these two are added by hand.
    inside << c->widget() << c->titleBarWidget();
    // Guards against an empty or nearly empty list, with which the final count of 0 would prove
    // nothing.
    ASSERT_GT(inside.size(), 20);
    // A QPointer turns null when its object is destroyed, which shows below that the container
    // takes its pages with it.
    QPointer<FFGItem> page = dock->pages["Glow"];
    // Installed last, so that the changes counted are those caused by the delete.
    StyleChangeCounter changes(inside);
    delete c;
    EXPECT_TRUE(page.isNull());
    EXPECT_EQ(changes.count, 0);
}
