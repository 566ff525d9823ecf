#include "foundation/UtilXmlNesting.h"

#include <cctype>
#include <cstring>

namespace Util {
namespace {

// Every step below mirrors the parser's: where the parser skips white space, a name,
// a character or a node, so does the walk, and where the parser gives up (null) the
// walk ends, since nothing after that point is parsed. Where the walk goes on past
// an error of the parser's, it can only refuse a text that fails anyway.

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) || c == '\n' || c == '\r'; }

// The byte-order marks that the parser skips as white space.
bool isByteOrderMark(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return u[0] == 0xef && ((u[1] == 0xbb && u[2] == 0xbf) || (u[1] == 0xbf && (u[2] == 0xbe || u[2] == 0xbf)));
}

const char* skipSpace(const char* p)
{
    while (*p && (isByteOrderMark(p) || isSpace(*p)))
        p += isByteOrderMark(p) ? 3 : 1;
    return p;
}

bool startsWith(const char* p, const char* tag, bool ignoreCase)
{
    for (; *tag; ++p, ++tag) {
        const bool same = ignoreCase ? std::tolower(static_cast<unsigned char>(*p)) == *tag : *p == *tag;
        if (!*p || !same)
            return false;
    }
    return true;
}

// Bytes from 127 up count as letters.
bool isNameStart(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 127 || std::isalpha(u) || c == '_';
}

bool isNameChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 127 || std::isalnum(u) || c == '_' || c == '-' || c == '.' || c == ':';
}

const char* skipName(const char* p)
{
    if (!isNameStart(*p))
        return nullptr;
    while (isNameChar(*p))
        ++p;
    return p;
}

// The bytes a UTF-8 lead byte takes, whatever follows it.
int sequenceLength(unsigned char lead)
{
    return lead >= 0xc2 && lead <= 0xdf ? 2 : lead >= 0xe0 && lead <= 0xef ? 3 : lead >= 0xf0 && lead <= 0xf4 ? 4 : 1;
}

// A character reference "&#...;" or "&#x...;" runs to the next ';' when everything between
// that ';' and the nearest '#' or 'x' before it is a digit, even over a quote or a '<'.
const char* skipCharacterReference(const char* p)
{
    const bool hex = p[2] == 'x';
    if (hex && !p[3])
        return nullptr;
    const char* end = std::strchr(p + 2, ';');
    if (!end)
        return nullptr;
    for (const char* q = end - 1; *q != (hex ? 'x' : '#'); --q)
        if (!(hex ? std::isxdigit(static_cast<unsigned char>(*q)) : std::isdigit(static_cast<unsigned char>(*q))))
            return nullptr;
    return end + 1;
}

// One character of text or of an attribute value.
const char* skipChar(const char* p)
{
    const int length = sequenceLength(static_cast<unsigned char>(*p));
    for (int i = 1; i < length; ++i)
        if (!p[i])
            return p + i; // the text ends inside the character, and so does the parse
    if (length > 1)
        return p + length;
    return p[0] == '&' && p[1] == '#' && p[2] ? skipCharacterReference(p) : p + 1;
}

// To the first character that is c (or the end).
const char* skipCharsTo(const char* p, char c)
{
    while (p && *p && *p != c)
        p = skipChar(p);
    return p;
}

// name = "value", 'value' or an unquoted value.
const char* skipAttribute(const char* p)
{
    p = skipName(skipSpace(p));
    if (!p)
        return nullptr;
    p = skipSpace(p);
    if (*p != '=')
        return nullptr;
    p = skipSpace(p + 1);
    const char quote = *p;
    if (quote == '"' || quote == '\'') {
        p = skipCharsTo(p + 1, quote);
        return p && *p ? p + 1 : nullptr;
    }
    for (; *p && !isSpace(*p) && *p != '/' && *p != '>'; ++p)
        if (*p == '"' || *p == '\'')
            return nullptr;
    return p;
}

// From '<' past the '>' of a start tag (open) or the "/>" of an empty element, counting
// its attributes.
const char* skipStartTag(const char* p, bool& open, int& attributes)
{
    p = skipName(skipSpace(p + 1));
    while (p && *p) {
        p = skipSpace(p);
        if (*p == '/')
            return p[1] == '>' ? p + 2 : nullptr;
        if (*p == '>') {
            open = true;
            return p + 1;
        }
        p = *p ? skipAttribute(p) : nullptr;
        ++attributes;
    }
    return nullptr;
}

const char* skipEndTag(const char* p)
{
    p = skipName(p + 2);
    if (!p)
        return nullptr;
    p = skipSpace(p);
    return *p == '>' ? p + 1 : nullptr;
}

// "<?xml": only its version, encoding and standalone attributes are read as attributes
// (with their quotes); anything else is skipped a word at a time, up to the first '>'.
const char* skipDeclaration(const char* p)
{
    for (p += 5; p && *p;) {
        if (*p == '>')
            return p + 1;
        p = skipSpace(p);
        if (!*p)
            return nullptr;
        if (startsWith(p, "version", true) || startsWith(p, "encoding", true) || startsWith(p, "standalone", true)) {
            p = skipAttribute(p);
            continue;
        }
        while (*p && *p != '>' && !isSpace(*p))
            ++p;
    }
    return nullptr;
}

// Past the end mark, or at the end of the text.
const char* skipPast(const char* p, const char* mark)
{
    const char* end = std::strstr(p, mark);
    return end ? end + std::strlen(mark) : p + std::strlen(p);
}

// One node from its '<' (element: whether it is a start tag). Processing instructions,
// DOCTYPE and other declarations end at their first '>', quoted or not, as the parser
// ends them.
const char* skipNode(const char* p, bool& element, bool& open, int& attributes)
{
    if (startsWith(p, "<?xml", true))
        return skipDeclaration(p);
    if (startsWith(p, "<!--", false))
        return skipPast(p + 4, "-->");
    if (startsWith(p, "<![CDATA[", false))
        return skipPast(p + 9, "]]>");
    element = p[1] != '!' && isNameStart(p[1]);
    if (element)
        return skipStartTag(p, open, attributes);
    return skipPast(p + 1, ">");
}

} // namespace

XmlExcess findXmlExcess(const char* text, const XmlShapeLimits& limits)
{
    int depth = 0;
    int64_t elements = 0;
    for (const char* p = skipSpace(text); p && *p; p = p ? skipSpace(p) : p) {
        if (*p != '<') {
            if (depth == 0)
                break; // text outside the root ends the parse
            p = skipCharsTo(p, '<');
        } else if (depth > 0 && p[1] == '/') {
            p = skipEndTag(p);
            --depth;
        } else {
            bool element = false, open = false;
            int attributes = 0;
            const char* start = p;
            p = skipNode(p, element, open, attributes);
            const size_t at = size_t(start - text);
            if (open && ++depth > limits.maxDepth)
                return {"Elements are nested too deeply", at};
            if (element && ++elements > limits.maxElements)
                return {"The file has too many elements", at};
            if (attributes > limits.maxAttributes)
                return {"An element has too many attributes", at};
        }
    }
    return {};
}

} // namespace Util
