#pragma once
// Text helpers of the script engine, bounded so that a script cannot make a line or a
// search cost more than its own size.
#include <cstddef>
#include <string>

// The first position of needle at or after from, letter case ignored; npos if none.
size_t findIgnoringCase(const std::string& text, const std::string& needle, size_t from);
// Every occurrence of name (exact case, never searched inside a replacement) replaced
// by value; false, the text unchanged, when that would make it longer than bound.
bool replaceWithin(std::string& text, const std::string& name, const std::string& value, size_t bound);
// How much longer replacing every occurrence of name by value makes the text (0 when
// it does not grow).
size_t growthOfReplacing(const std::string& text, const std::string& name, const std::string& value);
// The number at the start of text, independent of the locale; false when none.
bool readScriptFloat(const std::string& text, float& value);
