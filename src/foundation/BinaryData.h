#pragma once
// A labelled byte buffer whose bytes are shared by all its copies: the unit in
// which serialised blocks travel between documents, undo, compression and the
// clipboard.
#include <cstdint>
#include <string>

class BinaryData {
public:
    BinaryData();
    // Takes ownership of an array made with new[].
    BinaryData(unsigned char* bytes, int size, bool skipHash = false);
    BinaryData(const BinaryData& other);
    BinaryData& operator=(const BinaryData& other);
    ~BinaryData();

    // A copy with bytes of its own.
    BinaryData clone() const;
    // Drops this value's share; the last share frees the bytes unless keepData is set.
    void minusRef();
    void updateHash();

    std::string name;
    unsigned int hash = 0;
    unsigned char* data = nullptr;
    int size = 0;
    bool valid = false;
    int* refCount = nullptr;
    // Set by a user that has taken the bytes for itself: the last share frees only the counter.
    bool keepData = false;

private:
    void addRef();
};

namespace Util {
constexpr unsigned int kHashStart = 1234;
// h = h * 31 + byte from kHashStart, modulo 2^32; 0 for a null pointer.
unsigned int hashData(const unsigned char* bytes, int64_t length);
// The same steps from h over more bytes: a buffer hashed in pieces, in order, has its
// hashData.
unsigned int hashMore(unsigned int h, const unsigned char* bytes, int64_t length);
} // namespace Util
