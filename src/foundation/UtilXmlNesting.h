#pragma once
// How deeply the elements of an XML text nest, read the way TinyXML reads it. The parser
// descends once per nested element, so a text nested deeply enough would overflow its
// stack; this walk keeps a count instead of a stack.
#include <cstddef>
#include <string>

namespace Util {

// Where the first element nested deeper than maxDepth opens (the offset of its '<'), or
// npos. The text ends at its first zero byte, and three more zero bytes must follow:
// the parser may step that far past the end inside a multi-byte character.
size_t findTooDeepElement(const char* text, int maxDepth);

} // namespace Util
