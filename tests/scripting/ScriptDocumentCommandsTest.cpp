// Script commands on the document settings: the glow strength in 512ths, refused when
// negative or unreadable, and the canvas image dropped from each canvas mode.
#include "ScriptFixture.h"

#include <gtest/gtest.h>

namespace {

using ScriptDocumentCommandsTest = ScriptFixture;

TEST_F(ScriptDocumentCommandsTest, GlowAmountIsGivenIn512thsAndRefusedBelowZero)
{
    struct Case {
        const char* line;
        ScriptResultStatus status;
        float glow;
    };
    const Case cases[] = {
        {"GLOWAMOUNT 51.2", ScriptResultStatus::Ok, 0.1f},
        {"GlowStrength 0", ScriptResultStatus::Ok, 0.0f},
        {"GLOWAMOUNT -1", ScriptResultStatus::OtherError, 0.5f},
        {"GLOWAMOUNT glow", ScriptResultStatus::OtherError, 0.5f},
        {"GLOWAMOUNT nan", ScriptResultStatus::OtherError, 0.5f},
        {"GLOWAMOUNT 1e39", ScriptResultStatus::OtherError, 0.5f},
    };
    for (const Case& c : cases) {
        app().getDocData().glowAmount = 0.5f;
        const ScriptResult result = line(c.line);
        EXPECT_EQ(result.status, c.status) << c.line;
        if (result.failed()) {
            EXPECT_EQ(result.message, "Invalid glow amount") << c.line;
        }
        EXPECT_FLOAT_EQ(app().getDocData().glowAmount, c.glow) << c.line;
    }
    EXPECT_EQ(line("GLOWAMOUNT").message, "GlowAmount <amount>");
    EXPECT_TRUE(records().empty());
}

TEST_F(ScriptDocumentCommandsTest, ClearCanvasBackgroundKeepsTheColourOrTransparency)
{
    const int after[] = {0, 1, 0, 1, 4};
    for (int mode = 0; mode < 5; ++mode) {
        app().getDocData().canvasMode = uint8_t(mode);
        ASSERT_EQ(line("CLEARCANVASBACKGROUND").status, ScriptResultStatus::Ok);
        EXPECT_EQ(app().getDocData().canvasMode, after[mode]) << mode;
    }
}

} // namespace
