/*
 * problemsOf parses the bytes of one document and gathers a line of text for each kind of broken
 * rule, so one call reports as much as it can. Only a refused parse returns at once. The settings
 * are looked at first, then the root layer and the layer list go through checkLayer, and the cels
 * come last, because they are held against the loaded layers and the slot count from textureSlots.
 */
#pragma once
// A strict reading of a document file: it parses, and every enumeration, texture
// id and layer-type rule of what it holds is one the program writes. Gives the
// problems found, empty for a sound file.
#include "DocumentFiles.h"

#include "foundation/UtilMath.h"

#include <string>
#include <vector>

namespace strict {

// Holds only while TweenLinear and TweenNone are the lowest and highest tween values; one added
// outside that range would be reported as unknown.
inline bool knownTween(int tween) { return tween >= TweenLinear && tween <= TweenNone; }

// The slots of a texture block: its count after the version byte, and slot 0 without one.
inline int textureSlots(const DocumentFile::DocumentLoad& load)
{
    // One version byte and a four-byte count make five bytes, so a shorter block has no count to
    // read.
    if (load.textureBlock.size() < 5)
        return 1;
    Util::ByteReader in(load.textureBlock.data() + 1, 4);
    // A count of zero or below still leaves slot 0, so cells with texture id 0 pass.
    return std::max(1, Util::oldReadInt32(in));
}

inline void checkLayer(Layer& layer, std::vector<std::string>& problems)
{
    const std::string which = "layer " + std::to_string(layer.mNumber);
    if (layer.mStatic.pixelLayer != 0 && layer.mStatic.pixelLayer != 1)
        problems.push_back(which + ": pixel-layer flag " + std::to_string(layer.mStatic.pixelLayer));
    // A newly made plain layer supplies the expected names, compared row by row, so the right sets
    // in another order are problems too.
    const Layer fresh(Layer::LayerPlain);
    for (size_t row = 0; row < layer.mBuiltIn.size(); ++row) {
        if (layer.mBuiltIn[row].name != fresh.mBuiltIn[row].name)
            problems.push_back(which + ": built-in set named " + layer.mBuiltIn[row].name);
    }
    // Built-in, blend and post-effect sets are collected as plain pointers so that one loop checks
    // the tweens of them all; the layer still owns them.
    std::vector<const ShaderProperties*> sets;
    for (const ShaderProperties& set : layer.mBuiltIn)
        sets.push_back(&set);
    for (const auto* list : {&layer.mBlendSets, &layer.mPostEffects}) {
        for (const auto& set : *list)
            sets.push_back(set.get());
    }
    for (const ShaderProperties* set : sets) {
        if (!set->tweens.framesWhere([](int8_t t) { return !knownTween(t); }).empty())
            problems.push_back(which + ": unknown tween in set " + set->name);
    }
    // One bad tween of the four marks a frame, and however many frames are bad the layer gets a
    // single line.
    const auto badFlat = [](const Layer::DynamicProps& d) {
        return !knownTween(d.opacityTween) || !knownTween(d.glowTween) || !knownTween(d.transformTween) ||
               !knownTween(d.gridTween);
    };
    if (!std::as_const(layer.mDynamic).framesWhere(badFlat).empty())
        problems.push_back(which + ": unknown tween in its frames");
}

inline std::vector<std::string> problemsOf(const std::string& file)
{
    DocumentFile::DocumentLoad load;
    std::string why;
    if (!DocumentFile::parse(file.data(), file.size(), DocumentFile::Questions(), load, why))
        return {"refused: " + why};
    std::vector<std::string> problems;
    // A parse can succeed and still have repaired blocks; the checks below then go on over what
    // was loaded.
    if (load.repaired)
        problems.push_back("damaged blocks");
    if (load.settings.canvasMode > 3)
        problems.push_back("canvas mode " + std::to_string(load.settings.canvasMode));
    if (load.exportSettings.type < 0 || load.exportSettings.type > 8)
        problems.push_back("export type " + std::to_string(load.exportSettings.type));
    if (load.root)
        checkLayer(*load.root, problems);
    for (const auto& layer : load.layers) {
        if (layer)
            checkLayer(*layer, problems);
    }
    const int slotCount = textureSlots(load);
    for (const auto& cel : load.cels) {
        if (!cel)
            continue;
        const std::string which = "cel " + std::to_string(cel->mIndex);
        const int layer = cel->mProperties.layer;
        // The range is tested before the list is indexed, and an empty slot counts as missing, so
        // the group test below has a layer to look at.
        if (layer < 0 || size_t(layer) >= load.layers.size() || !load.layers[size_t(layer)])
            problems.push_back(which + ": on missing layer " + std::to_string(layer));
        else if (load.layers[size_t(layer)]->mType == Layer::LayerGroup)
            problems.push_back(which + ": on group layer " + std::to_string(layer));
        if (cel->mType != Cel::FavelCel || !cel->favels())
            continue;
        // Counted over the whole cel to give at most one line of each kind. With 4 slots the ids 0
        // to 3 pass and 4 is the first bad one; shard shape 8 still passes.
        int textures = 0, shards = 0;
        cel->favels()->forEachStored([&](Favel& cell) {
            textures += cell.texID >= slotCount;
            shards += cell.shardShape > 8;
        });
        if (textures > 0)
            problems.push_back(which + ": texture ids past the " + std::to_string(slotCount) + " slots");
        if (shards > 0)
            problems.push_back(which + ": unknown shard modes");
    }
    return problems;
}

} // namespace strict
