// The Info page's lines on the small painting document: which preference shows
// which line and how each reads, and the page's height of 16 pixels a line plus 3.
#include "document/Favels.h"
#include "foundation/Prefs.h"
#include "panels/InfoTab.h"
#include "tools/PaintingFixture.h"

#include <QAction>
#include <QMenu>

#include <functional>
#include <memory>

namespace {

// Every line's preference, so that a case turns on exactly the ones it names.
bool Prefs::*const kLines[] = {&Prefs::InfoTabZoom,         &Prefs::InfoTabColorUnderMouse,
                               &Prefs::InfoTabDocColorUnderMouse, &Prefs::InfoTabCursorCoords,
                               &Prefs::InfoTabSelection,    &Prefs::InfoTabDocColors,
                               &Prefs::InfoTabLayerColors,  &Prefs::InfoTabCelCount,
                               &Prefs::InfoTabDrawTime,     &Prefs::InfoTabGPUMemory,
                               &Prefs::InfoTabUndoMemory};

// Runs the Info page on a painted document with every line's preference off, so that a test sees
// just the lines it turns on. The public static functions pass on the fixture's helpers to the
// set-up functions in the table below, which are not members of the class.
class InfoPanel : public PaintingFixture {
public:
    // What a case's set-up does to the document.
    static void paintCell(Cel* c, int x, int y, uint32_t rgba) { paint(c, x, y, rgba); }
    static void pointAt(int x, int y) { moveTo(x, y); }
    static void selectCells(std::vector<ZizIndex> cells) { app().setSelectionArea(cells, true); }
    static ZizIndex whole(int x, int y) { return cellAt(x, y, 1.0f); }

protected:
    void SetUp() override
    {
        PaintingFixture::SetUp();
        // The preferences are one shared object, so a line left on would add its text to every
        // case. TearDown puts the defaults back for the tests that follow.
        for (bool Prefs::*line : kLines)
            Prefs::instance().*line = false;
        page = std::make_unique<InfoTab>(nullptr);
    }
    void TearDown() override
    {
        page.reset();
        Prefs::instance().setDefaults();
        PaintingFixture::TearDown();
    }

    // Returns the page's whole text and writes the number of lines in it to the argument.
    QString text(int& lines) const { return page->infoText(lines); }

    std::unique_ptr<InfoTab> page;
};

// One row of the table: the preference to turn on, what to do to the document first, and the exact
// text expected, line break included.
struct Line {
    const char* name;
    bool Prefs::*pref;
    std::function<void(InfoPanel&, Cel*)> setUp;
    std::string text;
};

void PrintTo(const Line& l, std::ostream* os) { *os << l.name; }

class InfoPanelLines : public InfoPanel, public ::testing::WithParamInterface<Line> {};

TEST_P(InfoPanelLines, ReadAsTheyShould)
{
    const Line& l = GetParam();
    Prefs::instance().*l.pref = true;
    l.setUp(*this, cel);
    int lines = 0;
    EXPECT_EQ(text(lines).toStdString(), l.text);
    // The line count is checked apart from the text because the page's height is worked out from
    // it.
    EXPECT_EQ(lines, 1);
}

void vectorMode(InfoPanel&, Cel*) { FavelApp::instance().getDocData().vectorMode = 1; }

INSTANTIATE_TEST_SUITE_P(Table, InfoPanelLines,
    ::testing::Values(
        Line{"ZoomInVectorModeHasTwoDecimals", &Prefs::InfoTabZoom,
             [](InfoPanel& t, Cel* c) {
                 // Without vector mode the same preference gives a percentage instead of a plain
                 // number.
                 vectorMode(t, c);
                 FavelApp::instance().getDocData().zoom = 2.5f;
             },
             "Zoom:  2.50\n"},
        Line{"ZoomInPixelModeIsAShareOfTheImagePixels", &Prefs::InfoTabZoom,
             [](InfoPanel&, Cel*) {
                 DocData& d = FavelApp::instance().getDocData();
                 // 8 out of 16 pixels per cell is one half, shown as 50%; a pixel scale of 1
                 // leaves that ratio alone.
                 d.zoom = 8.0f;
                 d.pixelsPerCell = 16;
                 d.pixelScale = 1;
             },
             "Zoom:  50%\n"},
        Line{"OpaqueColourAt100", &Prefs::InfoTabColorUnderMouse,
             [](InfoPanel&, Cel* c) {
                 // The bytes run alpha, blue, green, red from the top: 0x10 is red 16, 0x20 green
                 // 32, 0x30 blue 48. Alpha 0xFF is shown as 100.
                 InfoPanel::paintCell(c, 4, 4, 0xFF302010u);
                 InfoPanel::pointAt(4, 4);
             },
             "Layer:  R:  016  G:  032   B:  048  A:  100\n"},
        Line{"HalfAlphaAt50", &Prefs::InfoTabColorUnderMouse,
             [](InfoPanel&, Cel* c) {
                 // Colours are shown from 0 to 255 but alpha as a percentage: 0x80 is 128, and 128
                 // / 255 gives 50.
                 InfoPanel::paintCell(c, 4, 4, 0x80302010u);
                 InfoPanel::pointAt(4, 4);
             },
             "Layer:  R:  016  G:  032   B:  048  A:  050\n"},
        Line{"NoSampledDocumentColourShowsDashes", &Prefs::InfoTabDocColorUnderMouse,
             [](InfoPanel&, Cel*) { InfoPanel::pointAt(4, 4); },
             "Doc:    R:  -   G:  -   B:   -   A:  -\n"},
        Line{"NoSelection", &Prefs::InfoTabSelection, [](InfoPanel&, Cel*) {}, "Selection:  None\n"},
        Line{"ACellSelection", &Prefs::InfoTabSelection,
             [](InfoPanel&, Cel*) {
                 InfoPanel::selectCells({InfoPanel::whole(1, 1), InfoPanel::whole(2, 1)});
             },
             "Favel Selection:  2 Favels\n"},
        Line{"LayerColoursOfTheCurrentCel", &Prefs::InfoTabLayerColors,
             [](InfoPanel&, Cel* c) {
                 InfoPanel::paintCell(c, 1, 1, 0xFF0000FFu);
                 InfoPanel::paintCell(c, 2, 1, 0xFF00FF00u);
                 // The cel keeps its colour count until it is marked stale. Setting the mark makes
                 // the page count again and find the two colours just painted.
                 c->mColorCountStale = true;
             },
             "Layer Colors:  2\n"},
        Line{"CelsAndLayers", &Prefs::InfoTabCelCount, [](InfoPanel&, Cel*) {},
             "Cel Count:  1 cels in 1 layers\n"}),
    [](const ::testing::TestParamInfo<Line>& info) { return std::string(info.param.name); });

TEST_F(InfoPanel, TheCursorLineHasAPixelPartOnlyInPixelMode)
{
    Prefs::instance().InfoTabCursorCoords = true;
    DocData& d = app().getDocData();
    d.pixelsPerCell = 10;
    d.pixelScale = 2;
    moveTo(4, 4);
    int lines = 0;
    EXPECT_TRUE(text(lines).contains("  Pixel: ")) << text(lines).toStdString();
    // The reference is to the live document, so the next call for the text already sees vector
    // mode.
    d.vectorMode = 1;
    EXPECT_TRUE(text(lines).startsWith("Cursor: ")) << text(lines).toStdString();
    EXPECT_FALSE(text(lines).contains("Pixel")) << text(lines).toStdString();
}

TEST_F(InfoPanel, LayerColoursWithoutACelAddNoLine)
{
    Prefs::instance().InfoTabLayerColors = true;
    // A second line is turned on so that the count of 1 shows that only the colour line is
    // missing, not the whole text.
    Prefs::instance().InfoTabCelCount = true;
    // A second layer, current, with no cel.
    makeDocument(1, 1);
    app().setCel(1, 0);
    ASSERT_EQ(app().getCurrentLayer(), 1);
    int lines = 0;
    EXPECT_FALSE(text(lines).contains("Layer Colors")) << text(lines).toStdString();
    EXPECT_EQ(lines, 1);
}

TEST_F(InfoPanel, TheMenuStoresItsLineAndThePageFitsTheLines)
{
    page->show();
    page->updateUI();
    // The height is 16 * lines + 3, so with no line only the 3 remain.
    EXPECT_EQ(page->height(), 3) << "no line";
    // The menu lists the lines in the order of kLines, with Zoom at 0 and Cel Count at 7. The
    // texts are checked first, so a reordered menu stops the test here.
    QAction* zoom = page->optionsMenu()->actions().at(0);
    QAction* cels = page->optionsMenu()->actions().at(7);
    ASSERT_EQ(zoom->text(), "Zoom");
    ASSERT_EQ(cels->text(), "Cel Count");
    for (QAction* action : {zoom, cels}) {
        // Checking an action from code does not trigger it, so the page's handler is called by
        // hand afterwards; it has to find the new state already set.
        action->setChecked(true);
        page->menuAction(action);
    }
    EXPECT_TRUE(Prefs::instance().InfoTabZoom);
    EXPECT_TRUE(Prefs::instance().InfoTabCelCount);
    // Equal minimum and maximum fix the height at 35 for two lines; turning one off brings it to
    // 19.
    EXPECT_EQ(page->maximumHeight(), 16 * 2 + 3);
    EXPECT_EQ(page->minimumHeight(), 16 * 2 + 3);
    cels->setChecked(false);
    page->menuAction(cels);
    EXPECT_FALSE(Prefs::instance().InfoTabCelCount);
    EXPECT_EQ(page->maximumHeight(), 16 + 3);
}

} // namespace
