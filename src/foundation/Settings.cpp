/*
 * Reads a text file of key=value lines into a map and hands the values out converted to the type
 * of the caller's variable. A load clears the table, reads the text under a size limit and stores
 * it line by line under upper-case keys. Every getter looks its key up through find, which aborts
 * the program if no load was tried before, and notes a key that is absent. The stored text is
 * parsed anew on each call, and the notes collect until the next reload for missingReport. The
 * free functions at the end split, trim and convert text and keep no state.
 */
#include "foundation/Settings.h"

#include "foundation/Loggin.h"
#include "foundation/UtilFiles.h"

#include <QFileInfo>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <optional>
#include <sstream>

namespace {

const char kByteOrderMark[] = "\xEF\xBB\xBF";

// The numeric getters read from at most this many characters of a value.
constexpr size_t kMaxNumberText = 55;

std::string numberText(const std::string& value) { return value.substr(0, kMaxNumberText); }

// Reads like "%i": decimal, 0x hexadecimal or 0 octal, clamped to int.
std::optional<int> parseInt(const std::string& value)
{
    const std::string text = numberText(value);
    char* end = nullptr;
    // Base 0 picks the radix from the prefix: "12" is 12, "0x10" is 16 and "010" is 8. Text after
    // the digits is ignored.
    const long v = std::strtol(text.c_str(), &end, 0);
    // No digit was read, as in an empty value or "abc"; this differs from a real 0.
    if (end == text.c_str())
        return std::nullopt;
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

// Reads like "%x": hexadecimal digits with an optional 0x.
std::optional<unsigned int> parseHex(const std::string& value)
{
    const std::string text = numberText(value);
    char* end = nullptr;
    // The digits are hexadecimal even without the prefix, so "10" gives 16.
    const unsigned long v = std::strtoul(text.c_str(), &end, 16);
    if (end == text.c_str())
        return std::nullopt;
    return v > UINT_MAX ? UINT_MAX : static_cast<unsigned int>(v);
}

// Reads a decimal number with "." as the point whatever the user's locale.
std::optional<float> parseFloat(const std::string& value)
{
    // A stream with the classic locale is used because strtof follows the C locale, where "0.5"
    // may stop at the point.
    std::istringstream in(numberText(value));
    in.imbue(std::locale::classic());
    float v = 0.0f;
    if (!(in >> v))
        return std::nullopt;
    return v;
}

// The words are tried first and then a whole number, so "no" and "0" are false, "Yes" and "2" are
// true, and "on" is unreadable.
std::optional<bool> parseBool(const std::string& value)
{
    std::string upper = value;
    toUpper(upper);
    if (upper == "FALSE" || upper == "NO")
        return false;
    if (upper == "TRUE" || upper == "YES")
        return true;
    if (const auto number = parseInt(value))
        return *number != 0;
    return std::nullopt;
}

// Writes out only after a successful parse, so a value that is present but unreadable also leaves
// the caller's default in place.
template <typename T>
bool store(const std::optional<T>& parsed, T& out)
{
    if (!parsed)
        return false;
    out = *parsed;
    return true;
}

} // namespace

Settings& Settings::instance()
{
    static Settings settings;
    return settings;
}

bool Settings::load(const std::string& path) { return instance().loadFile(path); }

bool Settings::loadFile(const std::string& path)
{
    mFileName = path;
    return reload();
}

bool Settings::reload()
{
    ScopedBlock block("reload");
    // Set before the file is looked for, so that after a failed load the getters report missing
    // keys instead of aborting.
    mLoadAttempted = true;
    mMissing.clear();
    // The old values go first: if the file has vanished or is refused, the table stays empty and
    // does not keep stale settings.
    mValues.clear();
    std::string text;
    if (!QFileInfo::exists(QString::fromStdString(mFileName))) {
        printf("Unable to find settings file %s\n", mFileName.c_str());
        mFileFound = false;
        return false;
    }
    // Stays true when the file is refused below, so that missingReport does not call an existing
    // file missing.
    mFileFound = true;
    if (const Util::Result read = Util::readFileAtMost(mFileName, kMaxBytes, text); !read.ok()) {
        Loggin::instance()(LOG_WARN, "Not reading the settings file %s: %s; every setting keeps its default\n",
                           mFileName.c_str(), read.message().c_str());
        return false;
    }
    // Left in place, the mark would fail the first-character test in readLine and the first
    // setting would be lost. A text shorter than three bytes simply compares unequal.
    if (text.compare(0, 3, kByteOrderMark) == 0)
        text.erase(0, 3);
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        readLine(line);
    return true;
}

void Settings::readLine(std::string line)
{
    // Also removes the carriage return that getline leaves on lines ending in CR LF.
    line = cleanUp(line);
    if (line.empty())
        return;
    const unsigned char first = static_cast<unsigned char>(line[0]);
    // Comments start with "/" or "#"; keys start with a letter.
    if (first < 'A' || first > 'z')
        return;
    // Empty pieces are dropped, so "KEY=" yields one piece and counts as not defined, while
    // "a=b=c" stores only "b".
    const std::vector<std::string> pieces = tokenize(line, "=");
    if (pieces.size() < 2)
        return;
    std::string key = cleanUp(pieces[0]);
    toUpper(key);
    mValues.emplace(key, cleanUp(pieces[1])); // the first definition wins
}

void Settings::checkForEarlySettingRequest() const
{
    if (mLoadAttempted)
        return;
    printf("\n\n********Internal Error********\n"
           "Requested a setting before we even tried to load a file.\n"
           "Please contact the support for this software.\n"
           "******************************\n");
    // abort need not write out buffered output, so without this the message could be lost.
    fflush(stdout);
    std::abort();
}

// The returned pointer refers into mValues and is good only until the next reload clears it.
const std::string* Settings::find(const std::string& key, const char* typeLabel)
{
    checkForEarlySettingRequest();
    std::string upper = key;
    toUpper(upper);
    const auto it = mValues.find(upper);
    if (it == mValues.end()) {
        // Noted in the caller's spelling, so two spellings of one key make two rows in the report.
        mMissing[key] = typeLabel;
        return nullptr;
    }
    return &it->second;
}

bool Settings::getValue(const std::string& key, int& out)
{
    const std::string* value = find(key, "Integer Value");
    return value && store(parseInt(*value), out);
}

bool Settings::getValue(const std::string& key, unsigned int& out)
{
    // The unsigned overload reads hexadecimal: a stored "20" gives 32 here and 20 through the int
    // overload.
    const std::string* value = find(key, "Integer Value");
    return value && store(parseHex(*value), out);
}

bool Settings::getValue(const std::string& key, char& out)
{
    const std::string* value = find(key, "Single Character");
    // A stored value can be empty, as from "KEY= =x", and then has no first character to give.
    if (!value || value->empty())
        return false;
    out = (*value)[0];
    return true;
}

bool Settings::getValue(const std::string& key, float& out)
{
    const std::string* value = find(key, "Decimal Value");
    return value && store(parseFloat(*value), out);
}

bool Settings::getValue(const std::string& key, bool& out)
{
    const std::string* value = find(key, "Boolean (true or false)");
    return value && store(parseBool(*value), out);
}

bool Settings::getValue(const std::string& key, std::string& out)
{
    const std::string* value = find(key, "Text String");
    if (!value)
        return false;
    out = *value;
    return true;
}

std::string Settings::missingReport() const
{
    if (mMissing.empty())
        return std::string();
    std::string report = "\n--------Settings Summary--------\n";
    if (mLoadAttempted) {
        report += "The following settings were requested by the program, but\n";
        report += "were not found in the file " + mFileName + ":\n\n";
        const std::string rule = "|___________________________________|____________________________|\n";
        report += " ___________________________________.____________________________ \n";
        report += "|               Name                |        Data Type           |\n";
        report += rule;
        char row[256];
        for (const auto& [name, type] : mMissing) {
            // The widths match the ruled header, 35 columns for the name and 5 + 23 for the type.
            // A longer name pushes the columns out, and a row is cut at 255 characters.
            snprintf(row, sizeof(row), "|%-35s|     %-23s|\n", name.c_str(), type.c_str());
            report += row;
        }
        report += rule + "\n";
    } else {
        report += "Settings Error!  Settings were requested but none were found";
        report += " because a settings file was never loaded!";
    }
    if (mLoadAttempted && !mFileFound)
        report += "Warning!  The settings file\n \"" + mFileName + "\" \nwasn't found.  Please make sure it exists.\n";
    return report;
}

Settings::~Settings() = default;

void toUpper(std::string& text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
}

std::vector<std::string> tokenize(const std::string& text, const std::string& delimiters)
{
    // One pass over the text against a table of the delimiters: scripts of many
    // thousand lines are split line by line and then word by word.
    bool isDelimiter[256] = {};
    // The cast matters where char is signed: a byte above 127 would otherwise be a negative index.
    for (const char c : delimiters)
        isDelimiter[static_cast<unsigned char>(c)] = true;
    const auto delimiter = [&](const char* at) { return isDelimiter[static_cast<unsigned char>(*at)]; };
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    // Counted first, so that the list is allocated once.
    size_t count = 0;
    // A token starts at a non-delimiter that is first in the text or follows a delimiter. Testing
    // for begin first keeps at - 1 inside the text.
    for (const char* at = begin; at != end; ++at)
        count += !delimiter(at) && (at == begin || delimiter(at - 1));
    std::vector<std::string> tokens;
    tokens.reserve(count);
    const char* at = begin;
    while (at != end) {
        while (at != end && delimiter(at))
            ++at;
        const char* const start = at;
        while (at != end && !delimiter(at))
            ++at;
        // Trailing delimiters bring the scan to the end with nothing collected, and no empty token
        // is added.
        if (at != start)
            tokens.emplace_back(start, at);
    }
    return tokens;
}

std::vector<std::string> quoteTokenize(const std::string& text, bool keepQuotes)
{
    if (text.find('"') == std::string::npos)
        return tokenize(text, " \t");
    std::vector<std::string> tokens;
    // Cutting at the quotes leaves pieces that are in turn outside and inside them: say "big red"
    // now gives say, big red and now, with only the outer pieces split at blanks.
    bool quoted = text[0] == '"';
    for (const std::string& piece : tokenize(text, "\"")) {
        if (quoted) {
            tokens.push_back(keepQuotes ? "\"" + piece + "\"" : piece);
        } else {
            for (std::string& word : tokenize(piece, " \t"))
                tokens.push_back(std::move(word));
        }
        quoted = !quoted;
    }
    // Each replacement removes one backslash, so searching again from the start comes to an end.
    for (std::string& token : tokens)
        for (size_t at = token.find("\\n"); at != std::string::npos; at = token.find("\\n"))
            token.replace(at, 2, "\n");
    return tokens;
}

float stringToFloat(const std::string& text)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    float v = 0.0f;
    // A number out of range, such as 1e99, fails the read as well and gives 0.
    return (in >> v) ? v : 0.0f;
}

std::string cleanUp(std::string text)
{
    const size_t first = text.find_first_not_of(" \t\n");
    if (first == std::string::npos)
        return std::string();
    text.erase(0, first);
    // A text of returns only gets past the first search, which does not skip them. Here the search
    // finds nothing, npos + 1 wraps to 0 and the whole text is erased.
    text.erase(text.find_last_not_of(" \t\n\r") + 1);
    return text;
}
