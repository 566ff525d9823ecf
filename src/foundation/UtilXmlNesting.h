#pragma once
// The shape of an XML text read the way TinyXML reads it: how deeply its elements nest,
// how many there are and how many attributes each has. The parser descends once per
// nested element, so a text nested deeply enough would overflow its stack, and it checks
// each new attribute against all of its element's earlier ones, so an element with tens
// of thousands of them takes it seconds; this walk keeps counts instead of a stack.
#include <cstddef>
#include <cstdint>
#include <string>

namespace Util {

struct XmlShapeLimits {
    int maxDepth;
    int64_t maxElements;
    int maxAttributes; // of any one element
};

// The first element that passes a limit: which limit (null when none does) and the
// offset of the element's '<'.
struct XmlExcess {
    const char* what = nullptr;
    size_t offset = std::string::npos;
};

// The text ends at its first zero byte, and three more zero bytes must follow: the
// parser may step that far past the end inside a multi-byte character.
XmlExcess findXmlExcess(const char* text, const XmlShapeLimits& limits);

} // namespace Util
