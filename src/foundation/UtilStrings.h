#pragma once
// Text helpers on 8-bit strings (only ASCII letters change case): case-insensitive
// comparison, formatting, search and replace, duplicate names, colours from
// hexadecimal text, month names and readable nicknames for numbers.
#include "foundation/QMath.h"

#include <string>

namespace Util {

void toLower(std::string& text);
// Equal length and equal after upper-casing.
bool CICompare(const std::string& a, const std::string& b);
// Position of needle in haystack ignoring case, or -1.
int CIFind(std::string haystack, std::string needle);
// The text after the last "." of the file name (after the last separator), or empty.
std::string getFileExtension(const std::string& path);

// printf-style; a format over 7,000 characters gives an empty string.
std::string stringWithFormat(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
std::string swf(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Decimal text with thousands separators from 10,000 on: 9999, 10,000, -20,500.
std::string formatInt(long v);
// Replaces the first (or every) occurrence, never searching inside a replacement;
// false when find does not occur or is empty.
bool replaceInString(std::string& s, const std::string& find, const std::string& replacement, bool all);
std::string removeSurroundingQuotes(std::string s);
// "Layer" -> "Layer copy" -> "Layer copy 2" -> "Layer copy 3".
std::string addCopyToString(const std::string& name);
// RRGGBB or RRGGBBAA (any case, no "#"); (-1, -1, 0, 0) with a warning for text too short.
QMath::Vec4 colorFromZiz(std::string digits);
// Every "Ctrl" becomes "Command".
std::string convertShortcut(std::string s);
// 1..12 for "jan".."dec" in any case, else 0.
int getMonth(std::string name);
// Four words from a hash of the value, "<null>" for 0: tells objects apart in debug output.
std::string SillyName(unsigned long value);

} // namespace Util
