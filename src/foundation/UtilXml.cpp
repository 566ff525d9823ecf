#include "foundation/UtilXml.h"

#include "foundation/Loggin.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilXmlNesting.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <strings.h>

namespace Util {

namespace {

TiXmlElement* elementWithText(const std::string& name, const std::string& text)
{
    TiXmlElement* element = new TiXmlElement(name);
    element->LinkEndChild(new TiXmlText(text));
    return element;
}

TiXmlElement* elementWithComponents(const std::string& name, const char* const* names, const float* values,
                                    int count)
{
    TiXmlElement* element = new TiXmlElement(name);
    for (int i = 0; i < count; ++i)
        element->LinkEndChild(makeElementWithNameAndValue(names[i], values[i]));
    return element;
}

// The text of an element's first child node, or null when it has none.
const char* firstChildText(TiXmlNode* element)
{
    if (!element || !element->FirstChild())
        return nullptr;
    return element->FirstChild()->Value();
}

// Truncates towards zero into int (an out-of-range or missing number clamps to
// the range or becomes -1), then wraps into the target type.
template <typename T>
bool readTruncated(TiXmlNode* element, T& out, const char* blockName)
{
    ScopedBlock block(blockName);
    const char* text = firstChildText(element);
    if (!text)
        return false;
    const float v = stringToFloat(text);
    const int whole = std::isnan(v) ? -1 : v >= 2147483520.0f ? INT_MAX : v <= -2147483648.0f ? INT_MIN : int(v);
    out = T(whole);
    return true;
}

// The file as the parser reads it: up to its first zero byte, with every line ending
// made '\n', followed by the zero bytes that findXmlExcess asks for.
Result readParserText(const std::string& path, int64_t maxBytes, std::string& text)
{
    std::string raw;
    if (Result read = readFileAtMost(path, maxBytes, raw); !read.ok())
        return read;
    const size_t end = std::min(raw.find('\0'), raw.size());
    text.clear();
    text.reserve(end + 3);
    for (size_t i = 0; i < end; ++i) {
        text += raw[i] == '\r' ? '\n' : raw[i];
        if (raw[i] == '\r' && i + 1 < end && raw[i + 1] == '\n')
            ++i;
    }
    text.append(3, '\0');
    return {};
}

// The one-based row and column of offset in text.
void rowAndColumn(const std::string& text, size_t offset, int& row, int& column)
{
    const size_t lineStart = text.rfind('\n', offset);
    row = 1 + int(std::count(text.begin(), text.begin() + long(offset), '\n'));
    column = int(lineStart == std::string::npos ? offset : offset - lineStart - 1) + 1;
}

} // namespace

std::unique_ptr<TiXmlDocument> loadXmlFile(const std::string& path, const XmlLimits& limits, XmlWhiteSpace whiteSpace)
{
    ScopedBlock block("loadXmlFile");
    if (path.empty())
        return nullptr;
    std::string text, error;
    int row = 0, column = 0;
    auto document = std::make_unique<TiXmlDocument>();
    const XmlShapeLimits shape = {kMaxXmlDepth, limits.maxElements, limits.maxAttributes};
    // The text is read once, so that what was checked is what gets parsed.
    if (const Result read = readParserText(path, limits.maxBytes, text); !read.ok()) {
        error = "The file can't be read: " + read.message();
    } else if (const XmlExcess excess = findXmlExcess(text.c_str(), shape); excess.what) {
        error = excess.what;
        rowAndColumn(text, excess.offset, row, column);
    } else {
        const bool condensed = TiXmlBase::IsWhiteSpaceCondensed();
        TiXmlBase::SetCondenseWhiteSpace(whiteSpace == XmlWhiteSpace::Condensed);
        document->Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
        TiXmlBase::SetCondenseWhiteSpace(condensed);
        if (!document->Error())
            return document;
        error = document->ErrorDesc();
        row = document->ErrorRow();
        column = document->ErrorCol();
    }
    Loggin::instance()(0x10, "Unable to load XML file %s\n", path.c_str());
    Loggin::instance()(0x10, "The error reported was:\n%s\nat row %i, column %i\n", error.c_str(), row, column);
    return nullptr;
}

TiXmlElement* makeElementWithNameAndValue(const std::string& name, float value)
{
    return elementWithText(name, floatToString(value));
}

TiXmlElement* makeElementWithNameAndValue(const std::string& name, const std::string& value)
{
    return elementWithText(name, value);
}

TiXmlElement* makeElementWithNameAndValue(const std::string& name, const char* value)
{
    return elementWithText(name, value ? value : "");
}

TiXmlElement* makeElementWithNameAndValue(const std::string& name, const QMath::Vec3& value)
{
    static const char* const names[] = {"x", "y", "z"};
    const float values[] = {value.x, value.y, value.z};
    return elementWithComponents(name, names, values, 3);
}

TiXmlElement* makeElementWithNameAndValue(const std::string& name, const QMath::Vec4& value)
{
    static const char* const names[] = {"r", "g", "b", "a"};
    const float values[] = {value.x, value.y, value.z, value.w};
    return elementWithComponents(name, names, values, 4);
}

TiXmlElement* makeElementWithNameAndValue(const std::string& name, const QMath::Quat& value)
{
    static const char* const names[] = {"x", "y", "z", "w"};
    const float values[] = {value.x, value.y, value.z, value.w};
    return elementWithComponents(name, names, values, 4);
}

bool readValue(TiXmlNode* element, float& out)
{
    ScopedBlock block("readValue float");
    const char* text = firstChildText(element);
    if (!text)
        return false;
    out = stringToFloat(text);
    return true;
}

bool readValue(TiXmlNode* element, int& out)
{
    return readTruncated(element, out, "readValue int");
}

bool readValue(TiXmlNode* element, char& out)
{
    return readTruncated(element, out, "readValue char");
}

bool readValue(TiXmlNode* element, unsigned char& out)
{
    return readTruncated(element, out, "readValue char");
}

bool readValue(TiXmlNode* element, bool& out)
{
    ScopedBlock block("readValue bool");
    const char* text = firstChildText(element);
    if (!text)
        return false;
    out = stringToBool(text);
    return true;
}

bool readValue(TiXmlNode* element, std::string& out)
{
    ScopedBlock block("readValue string");
    if (!element)
        return false;
    const char* text = firstChildText(element);
    out = text ? text : "";
    return text != nullptr;
}

bool readValue(TiXmlNode* element, QMath::Vec4& out)
{
    if (!element)
        return false;
    TiXmlElement* child = element->FirstChildElement();
    bool lastHasText = false;
    for (int i = 0; i < 4; ++i, child = child->NextSiblingElement()) {
        if (!child)
            return false;
        const char* text = child->GetText();
        lastHasText = text != nullptr;
        if (text)
            out[i] = stringToFloat(text);
    }
    return lastHasText;
}

float stringToFloat(std::string text)
{
    if (!text.empty() && text[0] == '"')
        text[0] = ' ';
    // The C locale whatever the user's: a decimal comma would not travel.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const char* start = text.c_str();
    char* end = nullptr;
    const float value = strtof_l(start, &end, cLocale);
    return end == start ? -1.0f : value;
}

int stringToInt(std::string text)
{
    if (!text.empty() && text[0] == '"')
        text[0] = ' ';
    const char* start = text.c_str();
    char* end = nullptr;
    const long value = std::strtol(start, &end, 0);
    if (end == start)
        return -1;
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int(value);
}

bool stringToBool(const std::string& text)
{
    const float v = stringToFloat(text);
    if (v == 0.0f)
        return false;
    if (v != -1.0f)
        return true;
    static const char* const yesWords[] = {"yes", "true", "si", "ja", "yup", "yeah", "affirmative"};
    for (const char* word : yesWords)
        if (strcasecmp(text.c_str(), word) == 0)
            return true;
    return false;
}

std::string floatToString(float value)
{
    std::string s;
    appendFloat(s, value);
    return s;
}

void appendFloat(std::string& out, float value)
{
    char text[64];
    char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6).ptr;
    // inf and nan have no point; the others lose their trailing zeros, and the point
    // when nothing follows it.
    if (std::find(text, end, '.') != end) {
        while (end[-1] == '0')
            --end;
        if (end[-1] == '.')
            --end;
    }
    out.append(text, size_t(end - text));
}

} // namespace Util
