#pragma once
// The arithmetic of scripts: numbers, + - * / and parentheses in single precision,
// parsed into a fixed block of elements, checked for placement, and simplified in
// place (each innermost group first, then * and /, then + and -) to one number.
#include <string>

class Equation {
public:
    static constexpr int kMaxElements = 1024;

    enum Kind { None = 0, Value = 1, Open = 2, Close = 3, Plus = 4, Minus = 5, Times = 6, Divide = 7 };

    struct EquationElement {
        int type = None;
        float value = 0.0f;
        // A number as "%.2f", an operator or parenthesis as its symbol.
        std::string toString() const;
    };

    // Appends the parsed elements; true when the text parsed and passes isValid. A text
    // beyond kMaxElements elements is a parse error.
    bool fromString(const std::string& text);
    // Checks the placement of values, operators and parentheses; sets message.
    bool isValid();
    // Evaluates in place; true when exactly one element is left.
    bool simplify();
    // Every element's text, without separators.
    std::string toString() const;

    // The first innermost parenthesised group's contents; start becomes the position
    // of its "(" (-1, and an empty equation, when there is none).
    Equation getInnerParensEquations(int& start) const;
    Equation getSubEquation(int first, int length) const;
    void replaceSubEquation(int first, int length, const Equation& replacement);
    void removeElements(int first, int length);

    EquationElement elements[kMaxElements];
    int count = 0;
    // "Valid", "Parse Error" or where the placement went wrong.
    std::string message;

private:
    bool append(int type, float value = 0.0f);
    bool foldOperators(int first, int second);
};

// The display names of the element kinds, by kind.
extern const char* const EquationElementNames[8];
