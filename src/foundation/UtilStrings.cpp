/*
 * Implements the text helpers for case, formatting, paths, names and colours. Lower-casing and
 * comparison go by ASCII value ranges, so they do not depend on the locale. stringWithFormat and
 * swf share formatList, which enlarges its buffer when the result needs it. Functions that take a
 * string by value work on their own copy, while toLower and replaceInString change the caller's
 * string.
 */
#include "foundation/UtilStrings.h"

#include "foundation/BinaryData.h"
#include "foundation/Loggin.h"
#include "foundation/Settings.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace Util {
namespace {

constexpr size_t kMaxFormatLength = 7000;
constexpr size_t kFormatBuffer = 8192;

std::string formatList(const char* format, va_list args)
{
    if (!format || std::char_traits<char>::length(format) > kMaxFormatLength)
        return std::string();
    std::vector<char> buffer(kFormatBuffer);
    va_list again;
    // The first vsnprintf uses up args, so a second pass needs its own copy, taken beforehand. The
    // returned length leaves out the terminator, hence a result of exactly 8192 characters already
    // needs the larger buffer.
    va_copy(again, args);
    const int needed = vsnprintf(buffer.data(), buffer.size(), format, args);
    if (needed >= 0 && static_cast<size_t>(needed) >= buffer.size()) {
        buffer.resize(static_cast<size_t>(needed) + 1);
        vsnprintf(buffer.data(), buffer.size(), format, again);
    }
    va_end(again);
    return needed < 0 ? std::string() : std::string(buffer.data(), static_cast<size_t>(needed));
}

// Knows upper-case digits only, so text has to be upper-cased first; -1 marks any other character.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

const char* const kMonths[12] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};

// One word for each value of a byte, so an index masked with 255 always fits. Reordering the words
// would change the nicknames.
const char* const kNicknameWords[256] = {
    "The", "And", "For", "Was", "Not", "Are", "But", "Had", "You", "One", "All", "Can", "Her", "Has", "Who", "She",
    "Its", "May", "Him", "New", "Out", "Two", "Any", "Our", "See", "Did", "Now", "How", "Man", "Way", "Use", "Own",
    "Day", "Too", "Old", "Law", "Few", "End", "Get", "Say", "Off", "Set", "Yet", "Far", "Act", "Put", "Let", "Why",
    "Age", "Air", "Low", "Nor", "Art", "Due", "Got", "Saw", "Fig", "Non", "Six", "Son", "Sea", "Sir", "Red", "Ten",
    "Run", "Pay", "Top", "Tax", "Led", "Cut", "Job", "Big", "Yes", "Oil", "Ask", "Met", "Try", "Sun", "Bad", "Key",
    "Eye", "Boy", "Lay", "Bed", "Box", "Toe", "Lot", "Add", "Gas", "Car", "Aid", "Sat", "Hot", "Dry", "Ill", "Van",
    "Bit", "Net", "Arm", "Fit", "Sum", "Bar", "Ran", "Pre", "Lie", "Buy", "Thy", "Ice", "Eat", "Sit", "Dog", "Map",
    "Web", "Bay", "Gum", "Mid", "Fat", "Sky", "Joy", "Sub", "Era", "Hit", "Aim", "Lee", "Ray", "Row", "Ear", "Tom",
    "Cup", "Tea", "Win", "Raw", "Ann", "Bud", "Pro", "Fed", "Don", "Fly", "Cry", "Wet", "Leg", "Est", "Cat", "Hat",
    "Gap", "Den", "Arc", "Spy", "Sad", "Fun", "Fee", "Cap", "Guy", "Bag", "Sam", "Log", "Bus", "Tip", "Joe", "Egg",
    "Ben", "Pan", "Jim", "Mix", "Odd", "Fox", "Pen", "Max", "Bow", "Fur", "Mad", "Bob", "Dad", "Tie", "Rod", "Rat",
    "Tin", "Lag", "Mud", "Fix", "Pot", "Ore", "Eve", "Oak", "Wit", "Rid", "Ate", "Lit", "Mom", "Cow", "Dan", "Hay",
    "Ton", "Inn", "Roy", "Pin", "Bid", "Pig", "Pit", "Kid", "Jan", "Fan", "Owe", "Hut", "Fax", "Lip", "Dam", "Ash",
    "Beg", "Pop", "Nay", "Leo", "Ali", "App", "Jet", "Pet", "Ink", "Pat", "Dim", "Hip", "Sue", "Una", "Bet", "Ram",
    "Wax", "Lab", "Mac", "Jaw", "Pad", "Hey", "Mob", "Bee", "Dug", "Rim", "Kim", "Lap", "Ban", "Tap", "Jay", "Tim",
    "Tab", "Kin", "Gel", "Fog", "Lad", "Dig", "Etc", "Doc", "Pie", "Tag", "Bat", "Hid", "Tan", "Mat", "Jar", "Bye",
};

} // namespace

void toLower(std::string& text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
}

bool CICompare(const std::string& a, const std::string& b)
{
    // ASCII letters only, as toUpper: compared in place, without copies.
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return upper(x) == upper(y); });
}

int CIFind(std::string haystack, std::string needle)
{
    toUpper(haystack);
    toUpper(needle);
    const size_t at = haystack.find(needle);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

std::string getFileExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const size_t separator = path.find_last_of("/\\");
    // A dot ahead of the last separator belongs to a folder: "v1.2/readme" has no extension,
    // whereas "a.tar.gz" gives "gz".
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return std::string();
    return path.substr(dot + 1);
}

std::string stringWithFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = formatList(format, args);
    va_end(args);
    return text;
}

std::string swf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = formatList(format, args);
    va_end(args);
    return text;
}

std::string formatInt(long v)
{
    // The magnitude as unsigned, so that the most negative value has one too.
    unsigned long rest = v < 0 ? 0UL - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
    if (rest <= 9999)
        return stringWithFormat("%li", v);
    std::string text;
    char group[8];
    while (rest >= 1000) {
        // Three digits are cut from the right each time and padded with zeros, so 10005 becomes
        // "10,005". For 1234567 the groups ",567" and then ",234" go in, and the 1 left over is
        // put in front.
        snprintf(group, sizeof(group), ",%03u", static_cast<unsigned>(rest % 1000));
        text.insert(0, group);
        rest /= 1000;
    }
    text.insert(0, std::to_string(rest));
    return v < 0 ? "-" + text : text;
}

bool replaceInString(std::string& s, const std::string& find, const std::string& replacement, bool all)
{
    if (find.empty())
        return false;
    size_t at = s.find(find);
    if (at == std::string::npos)
        return false;
    do {
        s.replace(at, find.size(), replacement);
        // The search resumes behind the inserted text, so replacing "a" with "aa" ends instead of
        // matching its own output.
        at = s.find(find, at + replacement.size());
    } while (all && at != std::string::npos);
    return true;
}

std::string removeSurroundingQuotes(std::string s)
{
    if (!s.empty() && s.front() == '"')
        s.erase(0, 1);
    // Emptiness is tested again because a string of one quote has just lost it. Each side is
    // handled alone, so an unmatched quote is removed too.
    if (!s.empty() && s.back() == '"')
        s.pop_back();
    return s;
}

std::string addCopyToString(const std::string& name)
{
    // The last "copy" counts, even at the end of a longer word: "photocopy" becomes "photocopy 2".
    const size_t at = name.rfind("copy");
    if (at == std::string::npos)
        return name + " copy";
    const size_t afterCopy = at + 4;
    if (afterCopy == name.size())
        return name + " 2";
    // "copy" followed by a number, read as "%i" reads it.
    const char* digits = name.c_str() + afterCopy;
    char* end = nullptr;
    const long long number = std::strtoll(digits, &end, 0);
    if (end == digits || number == LLONG_MAX)
        return name + " copy";
    return name.substr(0, at) + "copy " + std::to_string(number + 1);
}

QMath::Vec4 colorFromZiz(std::string digits)
{
    if (digits.size() <= 5) {
        Loggin::instance()(8, "Can't convert string %s to a color\n", digits.c_str());
        return QMath::Vec4(-1.0f, -1.0f, 0.0f, 0.0f);
    }
    toUpper(digits);
    int d[8];
    // Missing digits count as F, so six digits give full opacity: "FF8000" becomes about (1,
    // 0.502, 0, 1). Characters past the eighth are ignored.
    for (size_t i = 0; i < 8; ++i)
        d[i] = i < digits.size() ? hexDigit(digits[i]) : 15;
    const auto channel = [&d](int first) { return static_cast<float>(d[first] * 16 + d[first + 1]) / 255.0f; };
    return QMath::Vec4(channel(0), channel(2), channel(4), channel(6));
}

std::string convertShortcut(std::string s)
{
    replaceInString(s, "Ctrl", "Command", true);
    return s;
}

// The whole name must match: "JAN" gives 1 but "january" gives 0.
int getMonth(std::string name)
{
    toLower(name);
    for (int month = 0; month < 12; ++month)
        if (name == kMonths[month])
            return month + 1;
    return 0;
}

std::string SillyName(unsigned long value)
{
    if (value == 0)
        return "<null>";
    unsigned char bytes[8];
    // Shifting takes the low byte first and the value is widened to 64 bits, so the hashed bytes
    // do not depend on the machine's byte order or the size of long. Different values can still
    // share a name.
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<unsigned char>((static_cast<unsigned long long>(value) >> (8 * i)) & 0xFF);
    const unsigned int h = hashData(bytes, 8);
    return std::string(kNicknameWords[(h >> 24) & 255]) + kNicknameWords[(h >> 16) & 255] + "-" +
           kNicknameWords[(h >> 8) & 255] + kNicknameWords[h & 255];
}

} // namespace Util
