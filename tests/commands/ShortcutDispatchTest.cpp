// Keys to actions on the stepped clock: double taps, auto-repeat, held keys, keys
// bound to nothing and keys bound twice.
#include "ActionFixture.h"

#include <functional>

namespace {

using namespace Akt;

// The clock moves by after before the event is sent, so a gap belongs to the key that follows it.
// The bound field is the dispatcher's expected answer for this one event; whether an action ran is
// checked separately, through the sequence's ran list.
struct Key {
    double after; // seconds since the previous event
    const char* keys;
    bool pressed;
    bool autoRepeat;
    bool bound; // what the dispatcher answers
};

// A row holds its own bindings and the actions expected over the whole row, in order. The run list
// is compared once, after the last key, so an extra run fails the row just as a lost one does.
struct Sequence {
    const char* what;
    std::function<void()> bind;
    std::vector<Key> keys;
    std::vector<std::string> ran;
};

Key press(double after, const char* keys, bool bound = true) { return {after, keys, true, false, bound}; }
// A repeat is a press with the auto-repeat flag set. It takes no bound argument, so it suits bound
// keys only.
Key repeat(double after, const char* keys) { return {after, keys, true, true, true}; }
Key release(double after, const char* keys, bool bound = true) { return {after, keys, false, false, bound}; }

// The rows place the double-tap limit between 0.3 s, which still pairs two presses, and 0.4 s,
// which does not. In the row with the unbound J, the two K presses are 0.1 + 0.05 + 0.1 = 0.25 s
// apart, so they must still pair.
const Sequence kSequences[] = {
    {"a double tap runs the double-tap form, a third quick press starts over", [] {},
     {press(0, "Shift+B"), press(0.3, "Shift+B"), press(0.2, "Shift+B")},
     {"CycleBrush", "CycleBrush", "CycleBrush"}},
    {"a double tap of the opacity drag sets full opacity", [] { _setShortcutForAction(BrushOpacityDrag, "K"); },
     {press(0, "K"), press(0.3, "K")},
     {"BrushOpacityDrag", "Opacity100"}},
    {"presses 0.4 s apart are two single presses", [] { _setShortcutForAction(BrushOpacityDrag, "K"); },
     {press(0, "K"), press(0.4, "K")},
     {"BrushOpacityDrag", "BrushOpacityDrag"}},
    {"a repeating action runs on every auto-repeat", [] {},
     {press(0, "]"), repeat(0.5, "]"), repeat(0.5, "]"), release(0.1, "]")},
     {"BrushSizeUp", "BrushSizeUp", "BrushSizeUp"}},
    {"a non-repeating action runs on the first press only", [] {},
     {press(0, "C"), repeat(0.5, "C"), repeat(0.5, "C"), release(0.1, "C")},
     {"ShowColorPicker"}},
    {"releasing a hold action's key ends it, releasing another does nothing", [] {},
     {press(0, "Space"), release(1, "Space"), press(1, "B"), release(1, "B")},
     {"TempPan", "Brush"}},
    {"a key bound to nothing between two presses keeps their double tap",
     [] { _setShortcutForAction(BrushOpacityDrag, "K"); },
     {press(0, "K"), press(0.1, "J", false), release(0.05, "J", false), press(0.1, "K")},
     {"BrushOpacityDrag", "Opacity100"}},
    {"a key bound twice runs the higher id", [] { _setShortcutForAction(ColorSwap, "J"); _setShortcutForAction(TabColor, "J"); },
     {press(0, "J")},
     {"TabColor"}},
    {"keys match without regard to case", [] { _setShortcutForAction(SelectAllWrapped, "ctrl+shift+a"); },
     {press(0, "Ctrl+Shift+A")},
     {"SelectAllWrapped"}},
};

class ShortcutDispatch : public ActionFixture {};

TEST_F(ShortcutDispatch, KeySequencesRunTheirActions)
{
    for (const Sequence& s : kSequences) {
        // Reset, binding and opacity come before the log is made, so that every row starts from
        // the same state and the log covers the keys alone.
        resetShortcutState();
        s.bind();
        app().setAlpha(0.5f);
        RunLog log;
        for (const Key& k : s.keys) {
            mClock.advance(k.after);
            // The answer says that the key is bound, not that something ran: both auto-repeats of
            // C expect true, while ShowColorPicker is logged once.
            EXPECT_EQ(doActionForShortcut(k.keys, k.pressed, k.autoRepeat), k.bound) << s.what << ": " << k.keys;
        }
        EXPECT_EQ(log.actions(), s.ran) << s.what;
        // Ten seconds is far past the double-tap limit. Without this gap the K that ends one row
        // could pair with the K that opens the next at a delay of 0.
        mClock.advance(10);
    }
}

TEST_F(ShortcutDispatch, AHoldKeyTurnsQuickPanOnUntilItIsReleased)
{
    ASSERT_TRUE(doActionForShortcut("Space", true, false));
    EXPECT_TRUE(app().mQuickPan);
    EXPECT_TRUE(isHeld(TempPan));
    // Auto-repeats of the held key neither run it again nor end it.
    EXPECT_TRUE(doActionForShortcut("Space", true, true));
    // Some platforms report auto-repeat as pairs of release and press, so a release flagged as a
    // repeat must not count as letting go of the key.
    EXPECT_TRUE(doActionForShortcut("Space", false, true));
    EXPECT_TRUE(app().mQuickPan);
    EXPECT_TRUE(doActionForShortcut("Space", false, false));
    EXPECT_FALSE(app().mQuickPan);
    EXPECT_FALSE(isHeld(TempPan));
}

TEST_F(ShortcutDispatch, AnUnboundKeyLeavesThePressMaskAlone)
{
    // Space is held first so that there is a hold to lose; J is then both pressed and released,
    // since either event could disturb it.
    doActionForShortcut("Space", true, false);
    EXPECT_FALSE(doActionForShortcut("J", true, false));
    EXPECT_FALSE(doActionForShortcut("J", false, false));
    EXPECT_TRUE(isHeld(TempPan));
}

TEST_F(ShortcutDispatch, TheFirstReadLoadsTheKeyFileAndFillsTheDefaults)
{
    // This read has to come first, because it is what triggers the load; the next check expects
    // exactly one call on the window from it.
    EXPECT_EQ(shortcutForAction(Akt::Brush), "B");
    // No key file: the menus are told to refresh from the defaults.
    EXPECT_EQ(mWindow.calls, std::vector<std::string>{"updateShortcuts"});
    EXPECT_EQ(actionFromShortcut("ctrl+z"), Undo);
    EXPECT_EQ(actionFromShortcut("Opacity0"), None);
    // Giving Undo a different key string must also take the old one out of the lookup, or Ctrl+Z
    // would still find it.
    _setShortcutForAction(Undo, "");
    EXPECT_EQ(actionFromShortcut("Ctrl+Z"), None);
}

} // namespace
