// Script commands on the display modes: a mode chosen by its internal name, a script
// stopped quietly in a mode it was not written for, a mode's settings replayed byte by
// byte with one undo step, and conversions refused for unknown modes.
#include "ScriptFixture.h"

#include "foundation/UtilBinary.h"
#include "geometry/FavelDrawer.h"

#include <string>
#include <vector>

namespace {

class ScriptDisplayModeTest : public ScriptFixture {
protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        // The mode list, as the program's start builds it.
        app().getCurrentDrawer();
        app().setCurrentDrawer(0);
    }
    void TearDown() override
    {
        app().setCurrentDrawer(0);
        ScriptFixture::TearDown();
    }
    static std::string currentName() { return app().getCurrentDrawer()->getName(); }
    static std::vector<char> savedState()
    {
        Util::ByteWriter out;
        app().getCurrentDrawer()->saveState(out);
        return std::vector<char>(out.data(), out.data() + out.size());
    }
};

TEST_F(ScriptDisplayModeTest, SetRenderModeTakesTheInternalNameInAnyCase)
{
    struct Case {
        const char* name;
        ScriptResultStatus status;
        const char* current;
    };
    const Case cases[] = {
        {"voronoi", ScriptResultStatus::Ok, "Voronoi"},
        {"Pixel", ScriptResultStatus::Ok, "Pixel"}, // not offered in the mode chooser
        {"zuravo", ScriptResultStatus::Ok, "Zuravo"},
        {"STANDARD", ScriptResultStatus::Ok, "Standard"},
        {"Classic", ScriptResultStatus::OtherError, "Standard"}, // the name the user sees
        {"\"Voronoi\"", ScriptResultStatus::OtherError, "Standard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptResult result = line(std::string("SETRENDERMODE ") + c.name);
        EXPECT_EQ(result.status, c.status);
        if (result.failed())
            EXPECT_EQ(result.message, std::string("Couldn't find rendermode ") + c.name);
        EXPECT_EQ(currentName(), c.current);
    }
    EXPECT_EQ(app().getUndoName(), "Change Render Mode");
    EXPECT_EQ(line("SETRENDERMODE").message, "SetRenderMode <modeName>");
}

// The names the user sees: Classic for Standard, Zuravo for Shards.
TEST_F(ScriptDisplayModeTest, RequireRenderModeStopsTheScriptAndItsCallersAfterOneAlert)
{
    runKeepingState("RequireRenderMode classic\n# went on in classic");
    app().setCurrentDrawer(std::string("Shards"));
    runKeepingState("RequireRenderMode zuravo\n# went on in shards");
    EXPECT_TRUE(alerts.texts().isEmpty());
    struct Case {
        const char* mode;
        const char* required;
    };
    const Case cases[] = {
        {"Voronoi", "classic"}, {"Zuravo", "zuravo"}, {"Standard", "Standard"}, {"Standard", "\"Classic\""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.required);
        app().setCurrentDrawer(c.mode);
        const int before = alerts.texts().size();
        const LogTail tail;
        runKeepingState(std::string("RequireRenderMode ") + c.required + "\n# never");
        ASSERT_EQ(alerts.texts().size(), before + 1) << "no error alert follows";
        EXPECT_EQ(alertText(before), std::string("This script can only run when the shape mode is set to ") +
                                         c.required + ".");
        EXPECT_FALSE(tail.has("# never"));
        EXPECT_EQ(data().mLastError, "");
    }
    EXPECT_EQ(line("REQUIRERENDERMODE").status, ScriptResultStatus::WrongArgumentCount);
}

TEST_F(ScriptDisplayModeTest, SetRenderModeDataReplaysTheSettingsBlockAsOneUndoStep)
{
    ASSERT_EQ(line("SETRENDERMODE Custom").status, ScriptResultStatus::Ok);
    const int undos = app().getUndoCount();
    const std::vector<char> before = savedState();
    ASSERT_EQ(line("SETRENDERMODEDATA").status, ScriptResultStatus::Ok);
    EXPECT_EQ(savedState(), before) << "an empty block leaves the settings";
    EXPECT_EQ(app().getUndoCount(), undos);
    // The Custom mode's block for a triangle as the mode writes it: length, version 4, the
    // biased count 3, the corners (0, 0), (1, 0), (0, 1), offset 0.5, spacings 1, no
    // flips or turns; -128 is 128 as a byte.
    const std::vector<int> block{57, 0, 0, 0, 4, 8, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 63, -128, 0, 0, 0, 0, 0, 0,
                                 0, 0, 0, 0, 63, -128, 0, 0, 63, 0, 0, 0, 63, -128, 0, 0, 63, -128, 0, 0, 0, 0, 0, 0,
                                 0, 0, 0, 0, 0, 0, 0, 0};
    std::string command = "SETRENDERMODEDATA";
    std::vector<char> expected;
    for (int b : block) {
        command += " " + std::to_string(b);
        expected.push_back(char(b));
    }
    ASSERT_EQ(line(command).status, ScriptResultStatus::Ok);
    EXPECT_EQ(savedState(), expected);
    EXPECT_EQ(app().getUndoCount(), undos + 1);
    EXPECT_EQ(app().getUndoName(), "Change Shape Settings");
}

TEST_F(ScriptDisplayModeTest, VisualConvertNeedsEightArgumentsAndKnownModes)
{
    const ScriptResult few = line("VISUALCONVERT Standard Voronoi 8 8 0 0 1");
    EXPECT_EQ(few.status, ScriptResultStatus::WrongArgumentCount);
    EXPECT_EQ(few.message, "Need lots of arguments for VisualConvert!");
    for (const char* names : {"Classic Voronoi", "Standard \"Voronoi\"", "Nothing Nothing"}) {
        const ScriptResult unknown = line(std::string("VISUALCONVERT ") + names + " 8 8 0 0 1 1");
        EXPECT_EQ(unknown.status, ScriptResultStatus::OtherError) << names;
        EXPECT_EQ(unknown.message, "Couldn't find the specified shape modes");
    }
    ASSERT_EQ(line("VISUALCONVERT standard Voronoi 8 8 0 0 1 1").status, ScriptResultStatus::Ok);
    EXPECT_EQ(app().getUndoName(), "Shape Conversion");
    ASSERT_EQ(line("VISUALCONVERT Voronoi Voronoi 8 8 1 0 1 1 45").status, ScriptResultStatus::Ok);
}

} // namespace
