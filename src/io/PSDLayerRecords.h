#pragma once
// The layer records of a Photoshop file, found by walking its sections (header,
// colour mode data, image resources, layer and mask information), so that the
// blend key, opacity and visibility of each layer can be patched in place.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace PSDLayerRecords {

// The offset of each layer record's blend-mode signature ("8BIM"), in file order;
// false when the bytes are not a Photoshop file whose records can be walked whole.
bool findBlendSignatures(const unsigned char* bytes, size_t length, std::vector<size_t>& signatures);

} // namespace PSDLayerRecords
