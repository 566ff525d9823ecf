#pragma once
// Values in XML files: loading a file with its parse errors logged, elements that
// hold a number, text, vector, colour or quaternion, and readers that take such a
// value back. Numbers are written and read in the C locale, so files travel
// between machines.
#include "foundation/QMath.h"

#include <tinyxml.h>

#include <cstdint>
#include <memory>
#include <string>

namespace Util {

// The deepest nesting of elements that loadXmlFile accepts.
constexpr int kMaxXmlDepth = 1000;

// What a file may hold before loadXmlFile refuses it unparsed: its bytes, its elements
// and the attributes of any one element. The program's own settings files set theirs
// from what their writers write; these serve the files of other sizes.
struct XmlLimits {
    int64_t maxBytes = int64_t(4) << 20;
    int64_t maxElements = 100000;
    // The program writes at most one attribute to an element.
    int maxAttributes = 16;
};

// How a file's element text is read: condensed (each run of white space one space,
// none at the ends), as hand-written files with wrapped text want, or kept as written,
// for files whose text is the user's own names and paths. Text of white space alone
// is never kept. The parser holds the choice process-wide while it reads, so files
// are read on the main thread.
enum class XmlWhiteSpace { Condensed, Kept };

// The parsed UTF-8 file, or null (an empty path, an unreadable file, one past its
// limits or with elements nested deeper than kMaxXmlDepth, or a parse error), which is
// logged with its row and column.
std::unique_ptr<TiXmlDocument> loadXmlFile(const std::string& path, const XmlLimits& limits = XmlLimits(),
                                           XmlWhiteSpace whiteSpace = XmlWhiteSpace::Condensed);

// New elements, owned by the caller until linked into a document.
TiXmlElement* makeElementWithNameAndValue(const std::string& name, float value);
TiXmlElement* makeElementWithNameAndValue(const std::string& name, const std::string& value);
TiXmlElement* makeElementWithNameAndValue(const std::string& name, const char* value);
// Children "x", "y", "z".
TiXmlElement* makeElementWithNameAndValue(const std::string& name, const QMath::Vec3& value);
// Children "r", "g", "b", "a".
TiXmlElement* makeElementWithNameAndValue(const std::string& name, const QMath::Vec4& value);
// Children "x", "y", "z", "w".
TiXmlElement* makeElementWithNameAndValue(const std::string& name, const QMath::Quat& value);

// Each reader leaves out untouched and answers false for a missing element or value.
bool readValue(TiXmlNode* element, float& out);
// The number truncated towards zero (and wrapped into the byte types).
bool readValue(TiXmlNode* element, int& out);
bool readValue(TiXmlNode* element, char& out);
bool readValue(TiXmlNode* element, unsigned char& out);
bool readValue(TiXmlNode* element, bool& out);
// An element without text gives an empty string and false.
bool readValue(TiXmlNode* element, std::string& out);
// The first four child elements, whatever their names; true when the fourth has a text.
bool readValue(TiXmlNode* element, QMath::Vec4& out);

// A leading double quote counts as a blank; -1 when no number can be read.
float stringToFloat(std::string text);
// Decimal, 0x hexadecimal or 0 octal; -1 when no number can be read.
int stringToInt(std::string text);
// Any number but 0 and -1 is true; otherwise yes, true, si, ja, yup, yeah or
// affirmative in any case.
bool stringToBool(const std::string& text);
// "%f" without trailing zeros or a trailing point: 1.5, 2, 100, 0.25.
std::string floatToString(float value);
// Appends floatToString's text of the value.
void appendFloat(std::string& out, float value);

} // namespace Util
