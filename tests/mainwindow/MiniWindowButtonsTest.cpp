// The main form's toggle buttons on a stepped clock: single clicks switch the grid
// and glow, double clicks also bring their pages forward; the framing tool's button.
#include "mainwindow/MiniWindowButtons.h"

#include "panels/DockingFixture.h"
#include "support/SteppingClock.h"

#include <QToolButton>

using namespace panelstest;

namespace {

// Puts the pages Color, Document and Glow in one floating window and gives the class under test
// real buttons. The tests flip `refreshing` after construction and expect the change to be
// noticed, so the flag is shared, not a start-up setting.
class MiniWindowButtonsTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        dock = std::make_unique<DockingWindow>();
        window = dock->container({{"Color", "Document", "Glow"}})->mFloaters[0];
        for (QToolButton*& button : buttons) {
            // Each button is a child of the dock's window, which deletes it; the array only points
            // at them.
            button = new QToolButton(&dock->window);
            button->setCheckable(true);
        }
        minis = std::make_unique<MiniWindowButtons>(dock->host, refreshing);
        minis->setButtons({buttons[0], buttons[1], buttons[2], buttons[3], nullptr});
    }
    void TearDown() override
    {
        // Goes before the dock, because it was built on the dock's host and holds buttons that the
        // dock's window owns.
        minis.reset();
        dock.reset();
    }

    // A click as the user makes it: the button turns, then says so.
    void click(QToolButton* button, double after)
    {
        clock.advance(after);
        // setChecked() turns the button without emitting clicked(), so hit() has to be called by
        // hand, and it must see the new state.
        button->setChecked(!button->isChecked());
        minis->hit(button);
    }

    DocData& doc() { return app().getDocData(); }

    testsupport::SteppingClock clock{100.0};
    std::unique_ptr<DockingWindow> dock;
    ZwFloatingWindow* window = nullptr;
    std::array<QToolButton*, 4> buttons{};
    bool refreshing = false;
    std::unique_ptr<MiniWindowButtons> minis;
};

TEST_F(MiniWindowButtonsTest, AGridDoubleClickSwitchesOnceThenOpensTheDocumentPage)
{
    doc().gridDisabled = 1;
    click(buttons[0], 1.0);
    EXPECT_EQ(doc().gridDisabled, 0);
    EXPECT_EQ(window->currentItem(), dock->pages["Color"]);
    // Only 0.3 after the last click, so it counts as the second half of a double click. It
    // unchecks the button while the grid stays on, so the two now disagree.
    click(buttons[0], 0.3);
    EXPECT_EQ(doc().gridDisabled, 0) << "the second click leaves the grid as the first set it";
    EXPECT_EQ(window->currentItem(), dock->pages["Document"]);

    // Checks the button again, which matches the grid that is already on. The next click unchecks
    // it and really switches the grid off.
    click(buttons[0], 1.0);
    EXPECT_EQ(doc().gridDisabled, 0) << "a click that leaves the button agreeing with the grid does nothing";
    click(buttons[0], 1.0);
    EXPECT_EQ(doc().gridDisabled, 1);
}

TEST_F(MiniWindowButtonsTest, AGlowDoubleClickSwitchesTwiceAndOpensTheGlowPage)
{
    doc().glowOff = 0;
    // Starts the button in step with the glow being on; the two clicks then uncheck and recheck
    // it, taking glowOff from 0 to 1 and back.
    buttons[2]->setChecked(true);
    click(buttons[2], 1.0);
    EXPECT_EQ(doc().glowOff, 1);
    EXPECT_EQ(window->currentItem(), dock->pages["Color"]);
    click(buttons[2], 0.3);
    EXPECT_EQ(doc().glowOff, 0);
    EXPECT_EQ(window->currentItem(), dock->pages["Glow"]);
}

TEST_F(MiniWindowButtonsTest, NothingActsDuringARefreshAndTheFramingButtonFollowsTheTool)
{
    doc().gridDisabled = 1;
    refreshing = true;
    click(buttons[0], 1.0);
    EXPECT_EQ(doc().gridDisabled, 1);
    refreshing = false;

    click(buttons[3], 1.0);
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::FRAMING);
    click(buttons[3], 1.0);
    EXPECT_TRUE(buttons[3]->isChecked()) << "unchecking while the framing tool is current leaves it checked";
    app().setTool(FavelApp::PAINT);
    buttons[3]->setChecked(true);
    minis->hit(buttons[3]);
    EXPECT_EQ(app().getCurrentToolSlot(), FavelApp::FRAMING);
    EXPECT_FALSE(refreshing);
}

} // namespace
