// Filling in a line: automatic and user variables, the last command's value, the five
// functions (one call each per line, every $Math), nesting through the arguments,
// quoted parentheses, the failures of unusable calls, and the bounds on what a line
// can grow to; and the paths of script file arguments.
#include "ScriptFixture.h"

#include "scripting/ScriptVariables.h"

#include <gtest/gtest.h>

namespace {

class ScriptVariablesTest : public ScriptFixture {
protected:
    // Folds both outcomes into one string to compare: the filled line when it worked, otherwise
    // "status " and the number of the status.
    static std::string fill(const std::string& line)
    {
        const ScriptResult result = fillInAutoVariables(app(), line);
        return result.status == ScriptResultStatus::Ok ? result.message
                                                       : "status " + std::to_string(int(result.status));
    }
};

// The quoted and the bare shot.png share one counter, and the number goes in before the extension,
// or at the end when there is none. Running a script clears the counters, so the name is back at
// 001 afterwards.
TEST_F(ScriptVariablesTest, SequencedNamesCountPerNameAndStartAgainAfterAFreshStart)
{
    EXPECT_EQ(fill("Export $SequencedName(\"shot.png\")"), "Export shot001.png");
    EXPECT_EQ(fill("Export $SequencedName(shot.png)"), "Export shot002.png");
    EXPECT_EQ(fill("Export $sequencedname(shot.png) $SequencedName(shot.png)"),
              "Export shot003.png $SequencedName(shot.png)")
        << "one call per line";
    EXPECT_EQ(fill("$SequencedName(Shot.png)"), "Shot001.png") << "letter case counts apart";
    EXPECT_EQ(fill("$SequencedName(shot)"), "shot001");
    run("# a new script", 1.0f);
    EXPECT_EQ(fill("$SequencedName(shot.png)"), "shot001.png");
}

TEST_F(ScriptVariablesTest, UserVariablesFillInByNameOrderAndTheResultByItsThreeNames)
{
    data().mVariables["$A"] = "\"one\"";
    data().mVariables["$AB"] = "\"two\"";
    // Variables are replaced as plain text in the order of their names. $A is handled before $AB
    // and also matches its first two characters, which leaves the B standing.
    EXPECT_EQ(fill("Say $AB $A"), "Say \"one\"B \"one\"") << "$A sorts first";
    data().mReturnValue = "7";
    EXPECT_EQ(fill("$RESULT $RETURN_VALUE $RETURNVALUE $result"), "7 7 7 $result");
    EXPECT_EQ(fill("$UNDEFINED stays"), "$UNDEFINED stays");
}

TEST_F(ScriptVariablesTest, AutomaticVariablesReadTheApplication)
{
    app().getDocData().x0 = 2;
    app().getDocData().x1 = 10;
    app().getDocData().y0 = 1;
    app().getDocData().y1 = 4;
    data().mSelectedFile = "\"/in/a.png\"";
    // Width and height are differences of the document's bounds: 10 - 2 = 8 and 4 - 1 = 3.
    EXPECT_EQ(fill("$CANVAS_FAVEL_WIDTH x $CANVAS_FAVEL_HEIGHT"), "8 x 3");
    EXPECT_EQ(fill("$CURRENT_LAYER"), "1");
    EXPECT_EQ(fill("Open $SELECTED_FILE"), "Open \"/in/a.png\"");
    EXPECT_EQ(fill("$EMBEDDED_EXPORT_SETTINGS"), "20.000000 2");
    EXPECT_EQ(getAutoVariable(app(), "$current_layer").message, "1") << "asked for in any case";
    EXPECT_EQ(getAutoVariable(app(), "$NOPE").status, ScriptResultStatus::ParseError);
    EXPECT_EQ(fill("$current_layer"), "$current_layer") << "but filled in by its exact name";
}

// The settings start out unconfirmed, and a line that needs them then fails instead of being
// filled with defaults. Once confirmed they give the zoom with six decimals, then the aaFactor.
TEST_F(ScriptVariablesTest, ExportSettingsThatAreNotChosenStopTheLine)
{
    EXPECT_EQ(fill("Export $SELECTED_EXPORT_SETTINGS"), "status 6");
    data().mExportSettings.unconfirmed = false;
    data().mExportSettings.zoom = 4.0f;
    data().mExportSettings.aaFactor = 1;
    EXPECT_EQ(fill("Export $SELECTED_EXPORT_SETTINGS"), "Export 4.000000 1");
}

// A line and the text it must turn into. The unnamed namespace keeps this type apart from a Case
// in another test file.
struct Case {
    const char* line;
    const char* filled;
};

// $Cat joins its first two arguments and ignores a third; with a single one it returns it
// unquoted. A parenthesis inside quotes does not end the call.
TEST_F(ScriptVariablesTest, TheFunctionsOfQuotedPaths)
{
    const Case cases[] = {
        {"$Cat(\"a\" \"b\")", "\"ab\""},
        {"$Cat(a b c)", "\"ab\""},
        {"$Cat(a)", "a"},
        {"$Cat(\"a)b\" c)", "\"a)bc\""},
        {"$AppendToName(\"out/pic.png\" _small)", "\"out/pic_small.png\""},
        {"$AppendToName(\"out/pic\" \"_small\")", "\"out/pic\"_small"},
        {"$NameAsPNG(\"doc.fvd\")", "\"doc.png\""},
        {"$NameAsPNG(a.fvd) $NameAsPNG(b.fvd)", "a.png $NameAsPNG(b.fvd)"},
        {"$NAMEASPNG(\"$DOC.fvd\")", "\"b.png\""},
    };
    // Variables are filled in before functions run, so $NAMEASPNG already sees "b.fvd" as its
    // argument.
    data().mVariables["$DOC"] = "b";
    for (const Case& c : cases)
        EXPECT_EQ(fill(c.line), c.filled) << c.line;
}

// An inner result goes into the outer call as text with two decimals: $Math(2*3) becomes 6.00, and
// 1+6.00 then gives 7.00. Parentheses that only group are kept as part of the expression.
TEST_F(ScriptVariablesTest, EveryMathCallIsEvaluatedNestedCallsFirst)
{
    const Case cases[] = {
        {"Move $Math(1+$Math(2*3)) $Math(\"10 / 4\")", "Move 7.00 2.50"},
        {"$Math($Math($Math(1+1)*2)*2)", "8.00"},
        {"$math(2*(1+2))x$MATH(1)", "6.00x1.00"},
        {"$Math( (1+2) )", "3.00"},
        {"no call here", "no call here"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fill(c.line), c.filled) << c.line;
}

// Empty arguments, broken expressions and calls that are never closed. One bad call fails the
// whole line, even after a good one as in the last entry; in the $Cat entry the only closing
// parenthesis is inside quotes.
TEST_F(ScriptVariablesTest, UnusableCallsFailTheLineWithStatusThree)
{
    const char* const lines[] = {
        "$Math()",         "$Math(2+)",         "$Math(2^3)",     "$Math(1",      "$SequencedName()",
        "$SequencedName(", "$NameAsPNG(a.fvd",  "$Cat(\"a)\" b", "$AppendToName(", "x $Math(1) $Math(",
    };
    for (const char* line : lines)
        EXPECT_EQ(fill(line), "status 3") << line;
}

TEST_F(ScriptVariablesTest, HostileLinesFailInsteadOfExhaustingTheProgram)
{
    std::string nested = "1";
    for (int i = 0; i < 10000; ++i)
        nested = "$Math(" + nested + ")";
    EXPECT_EQ(fill(nested), "status 3") << "ten thousand nested calls";

    // Each variable names the next twice: the line would double 40 times.
    for (char c = 'A'; c < 'A' + 40; ++c)
        data().mVariables[std::string("$V") + c] = std::string("$V") + char(c + 1) + "$V" + char(c + 1);
    // Filling this in full would give 2 to the power of 40 names, over a million million, so the
    // growth has to be stopped on the way.
    EXPECT_EQ(fill("$VA"), "status 3");

    std::string many;
    for (int i = 0; i < 20000; ++i)
        many += "$Math(1) ";
    const std::string filled = fill(many);
    // Length alone is no reason to fail. Each "$Math(1) " of 9 characters becomes "1.00 " of 5,
    // which is 4 fewer for each of the 20000 calls.
    ASSERT_EQ(filled.size(), many.size() - 20000 * 4);
    EXPECT_EQ(filled.substr(0, 10), "1.00 1.00 ");
}

// The counter is the witness: the indented comment uses up x001.png, the one in the first column
// uses none, and so the last call gets 002.
TEST_F(ScriptVariablesTest, ACommentNotInTheFirstColumnStillRunsItsFunctions)
{
    EXPECT_EQ(app().doAction(ScriptLine("  # $SequencedName(x.png)")).status, ScriptResultStatus::Comment);
    EXPECT_EQ(app().doAction(ScriptLine("# $SequencedName(x.png)")).status, ScriptResultStatus::Comment);
    EXPECT_EQ(fill("$SequencedName(x.png)"), "x002.png");
}

// Relative names are joined to the script's folder, absolute ones are not. Quotes are dropped from
// both, and "..", "." and doubled slashes are resolved.
TEST_F(ScriptVariablesTest, ScriptFileNamesResolveAgainstTheScriptFolder)
{
    data().mScriptDirectory = "\"/tmp/x\"";
    EXPECT_EQ(app().fileNameForScripting("a/../b.fvd"), "/tmp/x/b.fvd");
    EXPECT_EQ(app().fileNameForScripting("\"c d.fvd\""), "/tmp/x/c d.fvd");
    EXPECT_EQ(app().fileNameForScripting("/tmp//y/./z.fvd"), "/tmp/y/z.fvd");
}

TEST_F(ScriptVariablesTest, CallsAreFoundWithTheirArgumentsPastQuotedParentheses)
{
    const ScriptFunctionCall call = getArgument("x $cat(\"(\" b) y", "$Cat");
    EXPECT_TRUE(call.found);
    EXPECT_FALSE(call.unterminated);
    // Positions count from 0: the call starts at its $ sign, and the end is the closing
    // parenthesis itself, not the character after it.
    EXPECT_EQ(call.start, 2u);
    EXPECT_EQ(call.end, 12u);
    EXPECT_EQ(call.argument, "\"(\" b");
    EXPECT_TRUE(getArgument("$Cat(", "$Cat").unterminated);
    // A name without an opening parenthesis is no call at all, whereas an open one without its end
    // is reported as unterminated.
    EXPECT_FALSE(getArgument("$Cat x", "$Cat").found);
}

} // namespace
