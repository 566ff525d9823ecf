// The arithmetic of $Math: precedence, parentheses, signs, placement errors with their
// positions, two decimals, and expressions past the element block refused.
#include "scripting/MathParser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The message is compared for each case, simplifies only where the text parses, and result only
// where it also simplifies.
struct Case {
    const char* text;
    bool parses;
    const char* message;
    bool simplifies;
    const char* result;
};

TEST(MathParser, EvaluatesByPrecedenceWithGroupsAndSignsToTwoDecimals)
{
    // Positions count parsed elements, not characters: in "2 3" the 3 is the third character but
    // is reported at position 1. A sign is accepted after an operator, as in "2*-3", but refused
    // at the start of the text or of a group that opens it.
    const Case cases[] = {
        {"2+3*4", true, "Valid", true, "14.00"},
        {"8/2*2", true, "Valid", true, "8.00"},
        {"5-3+1", true, "Valid", true, "3.00"},
        {"2*(1+2)", true, "Valid", true, "6.00"},
        {"2*-3", true, "Valid", true, "-6.00"},
        {"5--3", true, "Valid", true, "8.00"},
        {"0-5", true, "Valid", true, "-5.00"},
        {"2*(-5)", true, "Valid", true, "-10.00"},
        {"((1+2)*(3+4))", true, "Valid", true, "21.00"},
        {"\"1 + 2\"", true, "Valid", true, "3.00"},
        {" 1\t+ 2 ", true, "Valid", true, "3.00"},
        {".+1", true, "Valid", true, "0.00"},     // a lone dot reads as -1
        {"1.2.3+0", true, "Valid", true, "1.20"}, // a second dot ends the number
        {"10/4", true, "Valid", true, "2.50"},
        {"1/3", true, "Valid", true, "0.33"},
        {"2+", true, "Valid", false, ""},
        {"(-5)", false, "Expected value (not operator) at position 1", false, ""},
        {"-5", false, "Expected value (not operator) at position 0", false, ""},
        {"(1)(2)", false, "Badly placed ) at position 2", false, ""},
        {"2(3)", false, "Badly placed ( at position 1", false, ""},
        {"2 3", false, "Expected operator (not value) at position 1", false, ""},
        {"(1+2", false, "Imbalanced ()'s", false, ""},
        {"1+2)", false, "Imbalanced ()'s", false, ""},
        {"2^3", false, "Parse Error", false, ""},
        {"x", false, "Parse Error", false, ""},
    };
    for (const Case& c : cases) {
        Equation e;
        EXPECT_EQ(e.fromString(c.text), c.parses) << c.text;
        EXPECT_EQ(e.message, c.message) << c.text;
        // A refused text goes no further. Parsing alone does not prove an expression complete:
        // "2+" parses and then fails in simplify().
        if (!c.parses)
            continue;
        EXPECT_EQ(e.simplify(), c.simplifies) << c.text;
        if (c.simplifies) {
            EXPECT_EQ(e.toString(), c.result) << c.text;
        }
    }
}

TEST(MathParser, DivisionByZeroFollowsFloatingPoint)
{
    Equation e;
    ASSERT_TRUE(e.fromString("1/0"));
    ASSERT_TRUE(e.simplify());
    // The division counts as simplified, and infinity is printed as a word without the two
    // decimals.
    EXPECT_EQ(e.toString(), "inf");
}

TEST(MathParser, AnExpressionBeyondTheElementBlockIsAParseError)
{
    std::string fits = "1";
    // Each round adds an operator and a value. The expected 512.00 means 511 rounds, so the text
    // holds 512 values and 511 operators, 1023 elements in all.
    for (int i = 0; i < (Equation::kMaxElements - 1) / 2; ++i)
        fits += "+1";
    Equation whole;
    ASSERT_TRUE(whole.fromString(fits)) << whole.message;
    ASSERT_TRUE(whole.simplify());
    EXPECT_EQ(whole.toString(), "512.00");

    Equation over;
    // Two more elements make 1025, which no longer fit.
    EXPECT_FALSE(over.fromString(fits + "+1"));
    EXPECT_EQ(over.message, "Parse Error");
    // A sign takes two elements: the last one must fit as well.
    Equation signs;
    // Cutting off the last "1" leaves a trailing "+", so the minus that follows is read as a sign
    // and not as a subtraction.
    EXPECT_FALSE(signs.fromString(std::string(fits, 0, fits.size() - 1) + "-1*--1"));
}

TEST(MathParser, TheDeepestNestingTheBlockHoldsSimplifies)
{
    // Each level costs two elements, its opening and closing parenthesis, and the 7 takes one
    // more: 511 levels make 1023 elements, and simplify() has to work through all of them.
    const int depth = (Equation::kMaxElements - 1) / 2;
    const std::string text = std::string(size_t(depth), '(') + "7" + std::string(size_t(depth), ')');
    Equation e;
    ASSERT_TRUE(e.fromString(text)) << e.message;
    ASSERT_TRUE(e.simplify());
    EXPECT_EQ(e.toString(), "7.00");
}

TEST(MathParser, GroupsComeOutAndGoBackInPlace)
{
    Equation e;
    ASSERT_TRUE(e.fromString("2*(1+(3*4))"));
    int start = 0;
    const Equation inner = e.getInnerParensEquations(start);
    // The call sets start to the element index of the innermost "(": 2, *, (, 1 and + come before
    // it.
    EXPECT_EQ(start, 5);
    EXPECT_EQ(inner.toString(), "3.00*4.00");

    Equation twelve;
    ASSERT_TRUE(twelve.fromString("12"));
    // The returned group leaves out its own parentheses, so the range is 3 + 2 = 5 elements,
    // replaced by the single 12.
    e.replaceSubEquation(start, inner.count + 2, twelve);
    EXPECT_EQ(e.toString(), "2.00*(1.00+12.00)");

    // Ranges beyond the elements change nothing.
    e.replaceSubEquation(5, 9, twelve);
    // Seven elements are left by now, so this range and the two beside it run past the end; they
    // are ignored whole, not cut to fit.
    e.removeElements(0, 99);
    EXPECT_EQ(e.getSubEquation(3, 99).count, 0);
    EXPECT_EQ(e.toString(), "2.00*(1.00+12.00)");

    Equation none;
    ASSERT_TRUE(none.fromString("1+2"));
    EXPECT_EQ(none.getInnerParensEquations(start).count, 0);
    // Without parentheses the group comes back empty and start becomes -1, so a caller must check
    // before using it as an index.
    EXPECT_EQ(start, -1);
}

} // namespace
