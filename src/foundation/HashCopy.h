#pragma once
// Copying bytes and taking their hash in the same pass, for a large buffer written
// once: the copy's memory traffic and the hash's sums overlap.
#include <cstdint>

namespace Util {
// Copies length bytes from `from` to `to` (which do not overlap) and returns
// hashMore(h, to, length).
unsigned int copyHashing(unsigned int h, const unsigned char* from, unsigned char* to, int64_t length);
} // namespace Util
