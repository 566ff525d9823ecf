// The action table: names and their lookups, categories, flags and the tool slots.
#include "commands/Akt.h"
#include "document/Favels.h"

#include <QFile>

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace Akt;

// An identifier and a GUI name are separate keys: "Brush" as a GUI name gives BrushAndCycle, while
// "BrushSizeUp" is no GUI name and gives None. Unknown and empty texts give None too.
TEST(ActionTable, NamesLookUpInAnyCaseAndSharedGUINamesGiveTheHigherId)
{
    struct Case {
        const char* text;
        bool gui;
        Action expected;
    };
    const Case cases[] = {
        {"BrushSizeUp", false, BrushSizeUp}, {"bRUSHsIZEuP", false, BrushSizeUp}, {"brushsizeup", false, BrushSizeUp},
        {"", false, None},                   {"NoSuchAction", false, None},        {"Opacity40", false, Opacity40},
        {"hardness100", false, Hardness100}, {"color picker", true, ShowColorPicker}, {"Brush", true, BrushAndCycle},
        {"Gradient", true, Gradient},        {"40% brush flow", true, Flow40},     {"Big Vud", true, SubGridBigZiz},
        {"BrushSizeUp", true, None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.gui ? actionFromGUIName(c.text) : actionFromName(c.text), c.expected) << c.text;
}

// The key file uses these identifiers as element names, so two actions sharing one, or a name that
// does not lead back to its action, would load a binding onto the wrong action.
TEST(ActionTable, EveryIdentifierNameIsUniqueAndFindsItsAction)
{
    std::set<std::string> names;
    for (int a = 0; a < kActionCount; ++a) {
        const std::string name = nameForAction(Action(a));
        // insert() reports false in second when the name is already in the set, which is how a
        // duplicate shows up.
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(actionFromName(name), a) << name;
    }
    EXPECT_EQ(nameForAction(TempLayerAudition), "TempLayerAudition");
    EXPECT_EQ(nameForAction(Hardness100), "Hardness100");
}

TEST(ActionTable, TextColumnsOfChosenActions)
{
    struct Case {
        Action a;
        const char* gui;
        const char* key;
        const char* category;
    };
    // The opacity keys do not follow the number directly: "1" to "9" stand for 10% to 90%, "0"
    // stands for 100%, and 0% has no key.
    const Case cases[] = {
        {None, "None", "", ""},
        {SetBW, "Set Black & White", "", "Tools|Color"},
        {Undo, "Undo", "Ctrl+Z", "Edit"},
        {EraseSelection, "Erase Selection", "", "Select"},
        {ClearSnapTargets, "Clear Snap-Points", "", "Edit"},
        {BrushHardnessUp, "Brush Hardness +", "Shift+}", "Tools|Brush"},
        {TempPan, "Pan (Hold)", "Space", "Tools|Transform"},
        {ImportSpritesheet, "Import Spritesheet", "", "Animation"},
        {ToggleFullscreen, "Toggle Fullscreen", "Ctrl+Return", "View"},
        {HoldRadialMenu, "Radial Menu (Hold)", "", "View"},
        {TempLayerAudition, "Isolate Layer (Hold)", "`", "Layers"},
        {SubGridExel, "X-els", "Alt+9", "Zuravo Grid"},
        {Opacity0, "0% Brush Opacity", "", "Tools|Brush"},
        {Opacity10, "10% Brush Opacity", "1", "Tools|Brush"},
        {Opacity90, "90% Brush Opacity", "9", "Tools|Brush"},
        {Opacity100, "100% Brush Opacity", "0", "Tools|Brush"},
        {Flow50, "50% Brush Flow", "", "Tools|Brush"},
        {Hardness100, "100% Brush Hardness", "", "Tools|Brush"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GUINameForAction(c.a), c.gui) << c.a;
        EXPECT_EQ(defaultShortcutForAction(c.a), c.key) << c.a;
        EXPECT_EQ(categoryForAction(c.a), c.category) << c.a;
    }
    EXPECT_EQ(descriptionForAction(SubGridHalf120), "Change to the 'Ramp Right' Zuravo subgrid.");
    EXPECT_EQ(descriptionForAction(SelectAll), "");
    EXPECT_EQ(descriptionForAction(Opacity50), "");
    EXPECT_EQ(iconForAction(Copy), "./Resources/ui/actions/copy.png");
    EXPECT_EQ(iconForAction(Undo), "./Resources/ui/Radial_Undo_Normal.png");
    EXPECT_EQ(iconForAction(ZoomPixelTemp), "");
}

TEST(ActionTable, EveryDescribedActionHasOneSentenceAndEveryNamedIconExists)
{
    // The range runs over consecutive ids, so an action added between SelectNone and LayerSettings
    // is covered at once and needs a description or a place among the seven exceptions. The
    // comparison works both ways: a description given to one of the seven fails as well.
    for (int a = SelectNone; a <= LayerSettings; ++a) {
        const bool none = a == SelectAll || a == InvertSelection || a == FillSelection || a == ZoomIn ||
                          a == ZoomOut || a == Save || a == ToggleFullscreen;
        EXPECT_EQ(descriptionForAction(Action(a)).empty(), none) << nameForAction(Action(a));
    }
    for (int a = 0; a < kActionCount; ++a) {
        const std::string icon = iconForAction(Action(a));
        if (!icon.empty()) {
            // Icon paths begin with "./"; substr(1) drops the dot, so
            // "./Resources/ui/actions/copy.png" becomes the source directory followed by
            // "/Resources/ui/actions/copy.png".
            EXPECT_TRUE(QFile::exists(QString::fromStdString(std::string(FAVELS_SOURCE_DIR) + icon.substr(1))))
                << icon;
        }
    }
}

// The ids are written as plain numbers, so inserting or moving an action in the enumeration shifts
// every id after it and these lists have to shift with it.
TEST(ActionTable, FlagsHoldForExactlyTheListedIds)
{
    struct Flag {
        const char* what;
        bool (*flag)(Action);
        std::set<int> ids;
    };
    // The exceptions are the shorter list for this flag and for the radial one, so those are
    // written down and inverted below. The draggable ids 27 to 30, 81, 158 and 159 are all among
    // them: what can be dragged has no key to customize.
    std::set<int> customFalse = {0, 1, 2, 3, 4, 5, 6, 7, 8, 19, 25, 27, 28, 29, 30, 81, 132, 158, 159};
    for (int a = 95; a <= 104; ++a)
        customFalse.insert(a);
    for (int a = 116; a <= 124; ++a)
        customFalse.insert(a);
    std::set<int> radialFalse = {0, 1, 2, 3, 24, 49, 52, 55, 60, 70, 71, 109, 110, 127, 128, 129};
    // 39 is left out on purpose of the list: it lies between the excluded ids but may be on a
    // radial menu.
    for (int a : {31, 32, 33, 34, 35, 36, 37, 38, 40, 41, 42, 43, 44})
        radialFalse.insert(a);
    for (int a = 161; a <= 193; ++a)
        radialFalse.insert(a);
    // Gives the complement within 0 to kActionCount - 1, so a new action counts as customizable
    // and as fit for the radial menu until its id is added to the exceptions.
    auto invert = [](const std::set<int>& ids) {
        std::set<int> rest;
        for (int a = 0; a < kActionCount; ++a)
            if (!ids.count(a))
                rest.insert(a);
        return rest;
    };
    const Flag flags[] = {
        {"repeats", actionCanAutorepeat, {4, 5, 31, 32, 37, 38, 131, 133}},
        {"hold", isMomentaryAction, {49, 52, 70, 85, 125, 126, 127, 129, 143, 144, 147}},
        {"checkable", actionIsCheckable, {51, 66, 111, 112, 113, 115, 135, 146}},
        {"draggable", actionIsDraggable, {27, 28, 29, 30, 81, 158, 159}},
        {"customizable", canCustomizeKey, invert(customFalse)},
        {"radial", actionCanBeOnRadialMenu, invert(radialFalse)},
        {"separator", actionWantsSeparator,
         {8, 12, 16, 19, 25, 48, 51, 56, 61, 67, 72, 78, 81, 86, 94, 113, 124, 135, 139, 141, 147, 153, 157, 159}},
    };
    // Collecting the ids first and comparing whole sets makes a failure print both the missing and
    // the surplus ids of a flag at once.
    for (const Flag& f : flags) {
        std::set<int> got;
        for (int a = 0; a < kActionCount; ++a)
            if (f.flag(Action(a)))
                got.insert(a);
        EXPECT_EQ(got, f.ids) << f.what;
        // kActionCount is one past the last action, and no flag may hold for it.
        EXPECT_FALSE(f.flag(Action(kActionCount))) << f.what;
    }
}

TEST(ActionTable, ToolSlotsAndIdsOutsideTheTable)
{
    // The position in this array is the tool slot, so the order matters. Outline and ZoomTool each
    // serve two neighbouring slots (9 and 10, 16 and 17), and slot 14 has no action. There are 24
    // entries for the loop to index; a new tool needs one here.
    const Action tools[] = {Akt::Brush,       FloodFill,     ColorDropper, Pan,       Erase,        Line,
                            SimpleShape, TwoAxisShape,  BrushSelect,  Akt::Outline, Akt::Outline,      MarqueeSelect,
                            LassoSelect, PolySelect,    None,         MagicWand, ZoomTool,     ZoomTool,
                            FrameTool,   Gradient,      Noise,        FreeTransform, LayerTransform, QuickSelectTool};
    for (int t = 0; t < FavelApp::NUM_CLICK_MODES; ++t)
        EXPECT_EQ(getActionForTool(t), tools[t]) << t;
    EXPECT_EQ(getActionForTool(24), None);
    EXPECT_EQ(getActionForTool(-1), None);
    EXPECT_EQ(nameForAction(Action(kActionCount)), "(No Name)");
    // The category differs just past the table: the id kActionCount itself gives an empty text,
    // while the next one falls through to "General".
    EXPECT_EQ(categoryForAction(Action(kActionCount)), "");
    EXPECT_EQ(categoryForAction(Action(kActionCount + 1)), "General");
    // A fixed key is still a key: PlayPause cannot be customized but has its default "P".
    EXPECT_FALSE(canCustomizeKey(PlayPause));
    EXPECT_EQ(defaultShortcutForAction(PlayPause), "P");
}

} // namespace
