// The panel layout and the cursors in the program on an X server of its own: a tab
// dragged out of its floating window onto the canvas gets a window of its own, which
// the layout file keeps at quit and the next start puts back; a tool chosen by its
// key gives the canvas its cursor.
#include "support/ProgramOnDisplay.h"

#include <QImage>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace {

using testsupport::ProgramOnDisplay;

constexpr QPoint kContainer(760, 160);

// A floating container of the layout file: its place and its windows' tabs.
struct Floater {
    int x = 0, y = 0;
    bool open = false;
    std::vector<std::vector<std::string>> tabs;
};

int childInt(TiXmlElement* e, const char* name)
{
    TiXmlElement* child = e->FirstChildElement(name);
    return child && child->GetText() ? std::atoi(child->GetText()) : 0;
}

std::vector<Floater> floaters()
{
    TiXmlDocument file;
    EXPECT_TRUE(file.LoadFile((ProgramOnDisplay::dataFolder() + "uistate.xml").c_str()));
    std::vector<Floater> found;
    for (TiXmlElement* e = file.FirstChildElement("FloaterContainer"); e; e = e->NextSiblingElement("FloaterContainer")) {
        Floater f{childInt(e, "x"), childInt(e, "y"), childInt(e, "open") != 0, {}};
        for (TiXmlElement* set = e->FirstChildElement("TabSet"); set; set = set->NextSiblingElement("TabSet")) {
            f.tabs.emplace_back();
            for (TiXmlElement* tab = set->FirstChildElement("Tab"); tab; tab = tab->NextSiblingElement("Tab"))
                f.tabs.back().push_back(tab->GetText() ? tab->GetText() : "");
        }
        found.push_back(f);
    }
    return found;
}

const Floater* holdingOnly(const std::vector<Floater>& all, const std::string& tab)
{
    for (const Floater& f : all)
        if (f.tabs == std::vector<std::vector<std::string>>{{tab}})
            return &f;
    return nullptr;
}

class LayoutProgram : public testsupport::ProgramTest {
protected:
    // The container's strip of two tabs: the bounds of their black frames in its top;
    // null before its window shows them.
    static QRect tabStrip(const QImage& screen)
    {
        QRect strip;
        for (int y = kContainer.y(); y < kContainer.y() + 80; ++y)
            for (int x = kContainer.x(); x < kContainer.x() + 295; ++x)
                if (screen.pixel(x, y) == qRgb(0, 0, 0))
                    strip |= QRect(x, y, 1, 1);
        // A window not painted yet shows the black screen below it.
        return strip.height() <= 40 && strip.width() > 100 ? strip : QRect();
    }

    // The shown tab opens onto its page: its fill, inside its frame's bottom left corner,
    // is the page's colour below the strip, and the other tab's is not.
    static bool showsFirstTab(const QImage& screen, QRect strip)
    {
        const QRgb page = screen.pixel(strip.left() + 3, strip.bottom() + 4);
        const QPoint inside(3, -3);
        const QPoint second(strip.width() / 2, 0);
        return screen.pixel(strip.bottomLeft() + inside) == page &&
               screen.pixel(strip.bottomLeft() + inside + second) != page;
    }

    void quit()
    {
        ASSERT_TRUE(mDisplay.pressUntil({"Control_L", "q"}, "lockfile removal:  0")) << output();
        ASSERT_EQ(mDisplay.waitForExit(), 0) << output();
    }
};

TEST_F(LayoutProgram, ATabDraggedOutGetsItsOwnWindowWhichTheNextStartPutsBack)
{
    ProgramOnDisplay::useLayout(ProgramOnDisplay::closedPanels({"Color", "Texture"}, kContainer));
    start();
    x().raiseSmallerWindowsOf(mDisplay.processId());
    const QImage screen = mDisplay.screenshotShowing([](const QImage& s) { return !tabStrip(s).isNull(); });
    const QRect strip = tabStrip(screen);
    ASSERT_FALSE(strip.isNull()) << "the container shows its tabs";
    ASSERT_TRUE(showsFirstTab(screen, strip)) << "the Color tab shows selected";
    // The Texture tab is the strip's second, as wide as the first.
    const QPoint texture(strip.left() + strip.width() * 3 / 4, strip.center().y());
    const QPoint drop(300, 600);
    x().moveTo(texture.x(), texture.y());
    x().button(1, true);
    const int from = int(mDisplay.output().size());
    for (int step = 1; step <= 8; ++step) {
        const QPoint at = texture + (drop - texture) * step / 8;
        x().moveTo(at.x(), at.y());
        mDisplay.readFor(80);
    }
    // A loaded machine may start the drag late: the pointer goes on moving over the
    // canvas until the canvas has taken the drag, and only then lets go.
    bool entered = false;
    for (int wiggle = 0; wiggle < 40 && !entered; ++wiggle) {
        x().moveTo(drop.x() + wiggle % 2, drop.y());
        entered = mDisplay.waitForOutput("got a drag enter", 250, from);
    }
    ASSERT_TRUE(entered) << "the canvas takes the dragged tab: " << output();
    const int held = int(mDisplay.output().size());
    x().button(1, false);
    // The drop makes the page's own container, floating, before the quit reads the layout.
    ASSERT_TRUE(mDisplay.waitForOutput("Set floating on FloaterContainer", ProgramOnDisplay::kTimeoutMs, held))
        << output();
    quit();

    const std::vector<Floater> saved = floaters();
    const Floater* own = holdingOnly(saved, "Texture");
    ASSERT_NE(own, nullptr) << "the Texture page has a window of its own";
    EXPECT_TRUE(own->open);
    EXPECT_NE(holdingOnly(saved, "Color"), nullptr) << "Color stays where it was";

    start();
    x().raiseSmallerWindowsOf(mDisplay.processId());
    EXPECT_TRUE(mDisplay.waitForOutput(QString("Restored floating container at %1, %2").arg(own->x).arg(own->y)))
        << output();
    quit();
    const std::vector<Floater> restored = floaters();
    const Floater* again = holdingOnly(restored, "Texture");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(QPoint(again->x, again->y), QPoint(own->x, own->y));
    EXPECT_TRUE(again->open);
}

TEST_F(LayoutProgram, AToolChosenByItsKeyGivesTheCanvasItsCursor)
{
    ProgramOnDisplay::useLayout(ProgramOnDisplay::closedPanels());
    start();
    ASSERT_TRUE(mDisplay.waitForOutput("Switch from cursor 1 to 2")) << "the paint tool's cross";
    struct Case {
        const char* key;
        const char* report;
    };
    const Case cases[] = {
        {"z", "Switch from cursor 2 to 19"}, // zoom in
        {"i", "Switch from cursor 19 to 9"}, // the eyedropper
        {"z", "Switch from cursor 9 to 19"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(mDisplay.pressUntil(c.key, c.report)) << c.key << ": " << output();
}

} // namespace
