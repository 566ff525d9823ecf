/*
 * Turns arithmetic text into a flat array of elements and reduces that array in place to one
 * number. fromString appends elements and ends with the placement check; simplify then swaps each
 * innermost group for its result and folds what is left, multiplication and division before
 * addition and subtraction. The array itself is the working state, so the original expression is
 * gone after simplify. Some incomplete input passes the placement check and is refused only by
 * simplify, so callers need both results.
 */
#include "scripting/MathParser.h"

#include "foundation/UtilStrings.h"

#include <charconv>
#include <cstdio>

// Indexed by Kind, so the order here must match the enum.
const char* const EquationElementNames[8] = {"(none)", "value", "(", ")", "+", "-", "*", "/"};

namespace {

// Relies on the four operators being consecutive in the enum.
bool isOperator(int type) { return type >= Equation::Plus && type <= Equation::Divide; }

// Signs and exponents are not part of a number: a minus is handled as a symbol, and a letter such
// as e fails the parse.
bool isNumberCharacter(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// The number at the start of a run of digits and dots, read up to its second dot;
// -1 when the run holds no digit before it (a lone dot). Independent of the locale.
float readNumber(const std::string& run)
{
    float value = -1.0f;
    // from_chars leaves value alone when it finds no number, and stops quietly at a second dot:
    // 1.2.3 reads as 1.2.
    const std::from_chars_result read = std::from_chars(run.data(), run.data() + run.size(), value);
    return read.ec == std::errc() ? value : -1.0f;
}

float combine(int type, float a, float b)
{
    switch (type) {
    case Equation::Times:
        return a * b;
    case Equation::Divide:
        return a / b;
    case Equation::Plus:
        return a + b;
    default:
        return a - b;
    }
}

} // namespace

std::string Equation::EquationElement::toString() const
{
    // An empty element prints as its value too, which is 0.00 after a reset.
    if (type == None || type == Value)
        return Util::stringWithFormat("%.2f", double(value));
    if (type > Value && type <= Divide)
        return EquationElementNames[type];
    return "Invalid equation element type!";
}

bool Equation::append(int type, float value)
{
    // The array is fixed, so a full equation refuses the element and fromString reports a parse
    // error.
    if (count >= kMaxElements)
        return false;
    elements[count].type = type;
    elements[count].value = value;
    ++count;
    return true;
}

bool Equation::fromString(const std::string& text)
{
    // The order matches the enum from Open to Divide, since a symbol's position becomes its kind:
    // * is at position 4, and Open (2) + 4 gives Times (6).
    static const std::string kSymbols = "()+-*/";
    bool afterOperator = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        bool appended = true;
        if (c == ' ' || c == '\t' || c == '"') {
            continue;
        } else if (isNumberCharacter(c)) {
            size_t end = i;
            while (end < text.size() && isNumberCharacter(text[end]))
                ++end;
            appended = append(Value, readNumber(text.substr(i, end - i)));
            afterOperator = false;
            // The loop's own increment then moves on to the first character after the number.
            i = end - 1;
        } else if (c == '-' && afterOperator) {
            // A sign: times -1.
            appended = append(Value, -1.0f) && append(Times);
        } else if (kSymbols.find(c) != std::string::npos) {
            const int type = Open + int(kSymbols.find(c));
            appended = append(type);
            if (isOperator(type))
                afterOperator = true;
        } else {
            appended = false;
        }
        if (!appended) {
            message = "Parse Error";
            return false;
        }
    }
    return isValid();
}

bool Equation::isValid()
{
    // Tracks whether the next element must be a value. It starts true, so a leading operator is
    // refused, but it isn't tested at the end: a trailing operator passes here and fails later in
    // foldOperators.
    bool valueExpected = true;
    int depth = 0;
    for (int i = 0; i < count; ++i) {
        const int type = elements[i].type;
        if (type == Value) {
            if (!valueExpected) {
                message = Util::stringWithFormat("Expected operator (not value) at position %i", i);
                return false;
            }
            valueExpected = false;
        } else if (type == Close) {
            // At the end of the array a closing parenthesis is taken as the neighbour, which makes
            // the last position acceptable. A value or an opening parenthesis right after ) is
            // refused.
            const int next = i + 1 < count ? elements[i + 1].type : Close;
            if (next != Close && !isOperator(next)) {
                message = Util::stringWithFormat("Badly placed ) at position %i", i);
                return false;
            }
            // Checked before the decrement, so )( can't balance out to zero.
            if (depth == 0) {
                message = "Imbalanced ()'s";
                return false;
            }
            --depth;
        } else if (type == Open) {
            // The start of the array counts as an opening parenthesis, so a group may come first;
            // after a value or ) it is refused, as there is no implied multiplication.
            const int previous = i > 0 ? elements[i - 1].type : Open;
            if (previous != Open && !isOperator(previous)) {
                message = Util::stringWithFormat("Badly placed ( at position %i", i);
                return false;
            }
            ++depth;
        } else if (isOperator(type)) {
            if (valueExpected) {
                message = Util::stringWithFormat("Expected value (not operator) at position %i", i);
                return false;
            }
            valueExpected = true;
        }
    }
    message = depth == 0 ? "Valid" : "Imbalanced ()'s";
    return depth == 0;
}

bool Equation::simplify()
{
    // An innermost group holds no parenthesis, so its own simplify never recurses.
    for (int start = 0;;) {
        const Equation inner = getInnerParensEquations(start);
        if (start < 0)
            break;
        // For 2*(3+4), start is 2 and inner holds 3+4. Its five elements, parentheses included,
        // are replaced by the single 7, leaving 2*7, which folds to 14.
        Equation result = inner;
        // The result isn't tested here: a group that can't be reduced puts its leftover elements
        // back for the outer folding to judge.
        result.simplify();
        // The two extra elements are the parentheses. Folding never lengthens a group, so each
        // turn shortens the equation by at least two and the loop ends.
        replaceSubEquation(start, inner.count + 2, result);
    }
    // A parenthesis still here had no partner, since matched pairs are gone by now.
    for (int i = 0; i < count; ++i)
        if (elements[i].type == Open || elements[i].type == Close)
            return false;
    // The order of the two passes gives the precedence: 2+3*4 becomes 2+12, then 14.
    if (!foldOperators(Times, Divide) || !foldOperators(Plus, Minus))
        return false;
    // An empty equation ends here with a count of 0 and is refused.
    return count == 1 && elements[0].type == Value;
}

// Folds every operator of the two kinds, left to right, with the values beside it.
bool Equation::foldOperators(int first, int second)
{
    for (int i = 0; i < count; ++i) {
        const int type = elements[i].type;
        if (type != first && type != second)
            continue;
        // This is where an operator with a missing operand is caught, such as a trailing one that
        // isValid let through.
        if (i == 0 || i == count - 1 || elements[i - 1].type != Value || elements[i + 1].type != Value)
            return false;
        // The result takes the left operand's place, so the next operator finds it as its own left
        // value: 8/4*2 goes to 2*2, then 4.
        elements[i - 1].value = combine(type, elements[i - 1].value, elements[i + 1].value);
        removeElements(i, 2);
        // The next operator has moved into this position; stepping back keeps it from being
        // skipped.
        --i;
    }
    return true;
}

std::string Equation::toString() const
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += elements[i].toString();
    return text;
}

Equation Equation::getInnerParensEquations(int& start) const
{
    start = -1;
    for (int i = 0; i < count; ++i) {
        // A later opening parenthesis overrides an earlier one, so the first closing one after it
        // ends an innermost group.
        if (elements[i].type == Open)
            start = i;
        else if (elements[i].type == Close && start >= 0)
            return getSubEquation(start + 1, i - start - 1);
    }
    // An opening parenthesis may have been seen without a closing one; the reset tells simplify to
    // stop looking.
    start = -1;
    return Equation();
}

Equation Equation::getSubEquation(int first, int length) const
{
    Equation sub;
    if (first < 0 || length < 0 || first + length > count) {
        std::printf("invalid range for subequation!  %i to %i (we have %i)\n", first, first + length, length);
        return sub;
    }
    for (int i = 0; i < length; ++i)
        sub.elements[i] = elements[first + i];
    sub.count = length;
    return sub;
}

void Equation::replaceSubEquation(int first, int length, const Equation& replacement)
{
    // Checked before anything changes, so a refused replacement leaves the equation intact.
    if (first < 0 || length < 0 || first + length > count || count - length + replacement.count > kMaxElements) {
        std::printf("invalid range for replacing subequation!  %i to %i (we have %i)\n", first, first + length,
                    length);
        return;
    }
    // This lowers count, so the tail to shift below is already the shortened one. The replacement
    // must not be this same equation, as it would change along with it.
    removeElements(first, length);
    // Runs from the back, because source and destination overlap and a forward copy would
    // overwrite elements not yet moved.
    for (int i = count - 1; i >= first; --i)
        elements[i + replacement.count] = elements[i];
    for (int i = 0; i < replacement.count; ++i)
        elements[first + i] = replacement.elements[i];
    count += replacement.count;
}

void Equation::removeElements(int first, int length)
{
    if (first < 0 || length < 0 || first + length > count) {
        std::printf("Removing too many elements of an equation!");
        return;
    }
    for (int i = first; i + length < count; ++i)
        elements[i] = elements[i + length];
    // The vacated slots go back to None, so no stale elements remain beyond count.
    for (int i = count - length; i < count; ++i)
        elements[i] = EquationElement();
    count -= length;
}
