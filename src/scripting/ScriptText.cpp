/*
 * Counts with growthOfReplacing what a replacement would add, so that replaceWithin can refuse an
 * oversized result before building it, and offers a caseless search and a number reader; none of
 * them keeps state.
 */
#include "scripting/ScriptText.h"

#include "foundation/UtilStrings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>

size_t findIgnoringCase(const std::string& text, const std::string& needle, size_t from)
{
    // toupper is undefined for negative char values, hence the casts.
    const auto same = [](char a, char b) { return std::toupper(uint8_t(a)) == std::toupper(uint8_t(b)); };
    if (from > text.size())
        return std::string::npos;
    const auto at = std::search(text.begin() + std::ptrdiff_t(from), text.end(), needle.begin(), needle.end(), same);
    return at == text.end() ? std::string::npos : size_t(at - text.begin());
}

size_t growthOfReplacing(const std::string& text, const std::string& name, const std::string& value)
{
    if (name.empty() || value.size() <= name.size())
        return 0;
    size_t occurrences = 0;
    // Goes on after the whole name, so matches do not overlap: in "aXbX", replacing X by "123"
    // counts 2 and grows the text by 4.
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + name.size()))
        ++occurrences;
    const size_t each = value.size() - name.size();
    // Saturates instead of wrapping.
    return occurrences > SIZE_MAX / each ? SIZE_MAX : occurrences * each;
}

bool replaceWithin(std::string& text, const std::string& name, const std::string& value, size_t bound)
{
    if (name.empty())
        return true;
    const size_t growth = growthOfReplacing(text, name, value);
    // The growth is compared first, so that bound - growth cannot wrap below zero.
    if (growth > bound || text.size() > bound - growth)
        return false;
    Util::replaceInString(text, name, value, true);
    return true;
}

bool readScriptFloat(const std::string& text, float& value)
{
    size_t at = text.find_first_not_of(" \t");
    if (at == std::string::npos)
        return false;
    // from_chars takes neither leading blanks nor a plus sign; text after the number is ignored.
    if (text[at] == '+')
        ++at;
    float read = 0.0f;
    if (std::from_chars(text.data() + at, text.data() + text.size(), read).ec != std::errc())
        return false;
    value = read;
    return true;
}
