#pragma once
// A document from another writer whose mode section holds the six listed modes'
// blocks and, when asked, those of the retired Bevel, Plus, Cubes and Starburst
// modes among them; Voronoi is current, with a jitter of 0.3.
#include "DocumentFiles.h"

#include <cstring>
#include <string>

namespace retireddocument {

// A float most significant byte first.
inline std::string be(float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return std::string{char(bits >> 24), char(bits >> 16), char(bits >> 8), char(bits)};
}

// A mode's entry: name, current flag and a state block of version and fields.
inline void mode(FileBytes& f, const std::string& name, bool current, int version, const std::string& fields)
{
    f.i32(int32_t(name.size())).raw(name).u8(current ? 1 : 0).i32(int32_t(5 + fields.size())).u8(version).raw(fields);
}

} // namespace retireddocument

inline std::string retiredModeDocument(bool withRetired)
{
    using retireddocument::be;
    using retireddocument::mode;
    DocData doc;
    doc.setCanvasRect(0, 0, 20, 20);
    FileBytes f;
    f.magic(13).grid(1, 1).settings(doc).i32(0).i32(withRetired ? 10 : 6);
    mode(f, "Standard", false, 0, "");
    if (withRetired)
        mode(f, "Bevel", false, 1, be(0.7f) + be(10) + be(20) + be(1) + be(0) + be(0) + be(1));
    mode(f, "Shards", false, 1, be(0.75f));
    if (withRetired)
        mode(f, "Cubes", false, 1, std::string(84, '\x3f'));
    mode(f, "Voronoi", true, 1, be(1.25f) + be(0.1f) + be(0.2f) + be(0.3f));
    if (withRetired)
        mode(f, "Plus", false, 1, be(0.2f) + be(0.4f));
    mode(f, "Custom", false, 0, "");
    if (withRetired)
        mode(f, "Starburst", false, 2, std::string(40, '\x3e'));
    mode(f, "Pixel", false, 2, std::string(1, '\1') + be(0.5f));
    mode(f, "Zuravo", false, 0, "");
    return f.versionBlock().s;
}
