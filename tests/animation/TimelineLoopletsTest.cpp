// Sub-loops made and removed from the cel table's selection: the frames a new loop
// fills, the selections that cannot make one, the loop that Remove takes, and the
// cap on a layer's loops.
#include "animation/LoopletCommands.h"
#include "animation/TimelinePanelFixture.h"

#include "document/Cel.h"
#include "document/Locator.h"
#include "layers/ZwLayerTree.h"

#include <string>
#include <vector>

namespace {

// Joins the locators without a separator. Their texts have one fixed length, by which a reader can
// split them again.
std::string locators(const std::vector<Locator>& all)
{
    std::string text;
    for (const Locator& l : all)
        text += l.toString();
    return text;
}

// Makes an active loop over start to end, both frames included. The numbers are narrowed to 16
// bits, so they must fit int16_t.
Layer::CelLoop loop(int start, int end)
{
    Layer::CelLoop l;
    l.start = int16_t(start);
    l.end = int16_t(end);
    l.active = 1;
    return l;
}

TEST(LoopletCommands, ASelectionOfOneLayersCelsNamesItsStretch)
{
    using LoopletCommands::selectedStretch;
    // The cels come out of order and with gaps: from 7, 3 and 5 the stretch is the smallest to the
    // largest, 3 to 7. An empty cel counts as an end too, provided a key cel is among the
    // selected.
    const auto stretch = selectedStretch(
        locators({{Locator::EmptyCel, 1, 7, -1}, {Locator::KeyCel, 1, 3, -1}, {Locator::KeyCel, 1, 5, -1}}), 1);
    ASSERT_TRUE(stretch);
    EXPECT_EQ(stretch->start, 3);
    EXPECT_EQ(stretch->end, 7);
    // Each of these breaks one condition: something is selected, all of it cels of the one current
    // layer (1 here), at least one of them a key cel, and the text made of whole locators.
    const std::string refused[] = {
        "",
        locators({{Locator::KeyCel, 1, 3, -1}, {Locator::KeyCel, 2, 5, -1}}), // two layers
        locators({{Locator::KeyCel, 2, 3, -1}}),                             // not the current layer
        locators({{Locator::EmptyCel, 1, 3, -1}, {Locator::EmptyCel, 1, 4, -1}}), // no key cel
        locators({{Locator::KeyCel, 1, 3, -1}, {Locator::Frame, -1, 4, -1}}),
        locators({{Locator::KeyCel, 1, 3, -1}}).substr(0, 20), // cut short
    };
    for (const std::string& text : refused)
        EXPECT_FALSE(selectedStretch(text, 1)) << text;
}

TEST(LoopletCommands, AStretchMustKeepApartFromEveryLoop)
{
    // Both ends of a loop belong to it. 6 to 9 just fits between the two, 5 to 8 shares frame 5
    // with the first, and 1 to 13 is refused because it encloses both, although neither of its
    // ends lies in a loop.
    const std::vector<Layer::CelLoop> loops = {loop(2, 5), loop(10, 12)};
    const struct {
        int start, end;
        bool apart;
    } cases[] = {{6, 9, true}, {5, 8, false}, {0, 2, false}, {3, 4, false}, {1, 13, false}, {13, 20, true}};
    for (const auto& c : cases)
        EXPECT_EQ(LoopletCommands::isApart(loops, {c.start, c.end}), c.apart) << c.start << ".." << c.end;
    // Frame 4 lies in both loops and the first in the list is named, as an index. Frame 7 lies
    // between the two loops, for which the answer is -1.
    EXPECT_EQ(LoopletCommands::firstLoopHolding({loop(2, 5), loop(4, 8)}, 4), 0);
    EXPECT_EQ(LoopletCommands::firstLoopHolding(loops, 7), -1);
}

// Twelve frames with key cels of layer 0 at 2 to 5, which leaves frames 6 to 11 for a loop to
// fill. The tests select cels through the table as a user would and read the result from the
// document's frames.
class TimelineLooplets : public TimelinePanel {
protected:
    void SetUp() override
    {
        TimelinePanel::SetUp();
        app().setNumAnimationFrames(12);
        for (int f = 2; f <= 5; ++f)
            app().addCel(0, f, Cel::FavelCel);
        // Brings the per-frame cel tables up to date with the added cels; filled() reads those
        // tables.
        app().rebuildFramesAndLayers();
        app().setCel(0, 2);
        showIn(true);
    }
    // Selects the cels of layer 0 at these frames in the cel table.
    void selectCels(std::initializer_list<int> frames, int layer = 0)
    {
        std::vector<Locator> all;
        for (int f : frames)
            all.emplace_back(Locator::KeyCel, layer, f, -1);
        line->getCelTable()->setSelectionFromLocatorString(locators(all));
    }
    // For frames 6 to 11 of layer 0, the first frame showing the same cel.
    static std::string filled()
    {
        std::string out;
        for (int f = 6; f < 12; ++f) {
            const int cel = app().getKeyFrame(f).celInLayer[0];
            int source = 0;
            // Ends at frame f at the latest, since f itself shows the cel. A result equal to f
            // therefore means the cel first appears there, and a smaller one that an earlier frame
            // is repeated.
            while (app().getKeyFrame(source).celInLayer[0] != cel)
                ++source;
            out += (out.empty() ? "" : " ") + (cel < 0 ? std::string(".") : std::to_string(source));
        }
        return out;
    }
};

TEST_F(TimelineLooplets, ALoopOfTheSelectedCelsFillsTheFramesAfterIt)
{
    for (const bool bounce : {false, true}) {
        SCOPED_TRACE(bounce ? "bouncing" : "plain");
        withoutRecords([] {
            Layer::StaticProps props = app().getLayer(0)->mStatic;
            // The loop of the first pass covers the same frames, and a stretch that touches a loop
            // cannot become one.
            props.loops.clear();
            app().setStaticLayerProperties(0, props, true);
        });
        selectCels({2, 3, 4, 5});
        ASSERT_TRUE(line->celSelectionIsLoopable());
        line->createLooplet(bounce);
        ASSERT_EQ(app().getLayer(0)->mStatic.loops.size(), 1u);
        const Layer::CelLoop& made = app().getLayer(0)->mStatic.loops[0];
        EXPECT_EQ(made.start, 2);
        EXPECT_EQ(made.end, 5);
        EXPECT_EQ(made.active, 1);
        EXPECT_EQ(made.mode, bounce ? 1 : 0);
        // The plain loop starts again at 2 after 5. The bouncing one turns round without showing
        // an end twice: after 5 come 4 3 2, then 3 4 5.
        EXPECT_EQ(filled(), bounce ? "4 3 2 3 4 5" : "2 3 4 5 2 3");
        EXPECT_EQ(records().size(), 1u);
    }
    // A key cel of its own at frame 9 ends the filling there.
    app().addCel(0, 9, Cel::FavelCel);
    app().rebuildFramesAndLayers();
    // The loop is still the bouncing one of the last pass. It fills 6 to 8 with 4 3 2, then the
    // new cel holds from 9 on.
    EXPECT_EQ(filled(), "4 3 2 9 9 9");
}

TEST_F(TimelineLooplets, RemoveTakesTheFirstLoopHoldingTheCurrentFrame)
{
    withoutRecords([] {
        Layer::StaticProps props = app().getLayer(0)->mStatic;
        // Two overlapping loops, written straight into the layer since a selection could not make
        // them. Frame 4 is in both, and the list's order decides: 3 to 4 goes although 2 to 5
        // starts earlier.
        props.loops = {loop(3, 4), loop(2, 5)};
        app().setStaticLayerProperties(0, props, true);
        app().setCel(0, 4);
    });
    ASSERT_TRUE(line->celSelectionIsDeLoopable());
    // The same call makes or removes. With the current frame inside a loop it removes one, and the
    // bounce argument adds nothing.
    line->createLooplet(true);
    ASSERT_EQ(app().getLayer(0)->mStatic.loops.size(), 1u);
    EXPECT_EQ(app().getLayer(0)->mStatic.loops[0].start, 2);
    // A selection touching the remaining loop cannot make one.
    app().setCel(0, 7);
    EXPECT_FALSE(line->celSelectionIsDeLoopable());
    // Frame 5 is the last frame of the remaining loop, 2 to 5, which is enough to refuse the
    // selection.
    selectCels({5, 6});
    EXPECT_FALSE(line->celSelectionIsLoopable());
}

TEST_F(TimelineLooplets, ALayerHoldsAtMost127Loops)
{
    withoutRecords([] {
        Layer::StaticProps props = app().getLayer(0)->mStatic;
        // The loops lie at frames 100 to 353, far from the selected 2 and 3, so the cap is the one
        // reason left to refuse a new loop.
        for (int i = 0; i < Layer::kMaxLoops; ++i)
            props.loops.push_back(loop(100 + 2 * i, 101 + 2 * i));
        app().setStaticLayerProperties(0, props, true);
    });
    app().mWarningText.clear();
    selectCels({2, 3});
    // The cap is not part of this answer: the selection still counts as loopable, and
    // createLooplet then refuses with a warning and without a record.
    ASSERT_TRUE(line->celSelectionIsLoopable());
    line->createLooplet(false);
    EXPECT_EQ(app().getLayer(0)->mStatic.loops.size(), size_t(Layer::kMaxLoops));
    EXPECT_EQ(app().mWarningText, "A layer holds at most 127 sub-loops.");
    EXPECT_TRUE(records().empty());
}

} // namespace
