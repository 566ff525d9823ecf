// The layer tree as indented text, one line per layer, for the draw report.
#include "document/Favels.h"

#include "document/Layer.h"
#include "foundation/UtilStrings.h"

#include <algorithm>

namespace {
// Names are padded with spaces to at least this many bytes so that the columns behind them line
// up. A longer name keeps its full length and pushes its own line to the right.
constexpr size_t kNameColumn = 32;

// Opacity, blend mode and glow appear for plain layers and groups, the cel for plain layers and
// masks, so an adjustment layer shows its name, type, visibility and flags.
std::string layerLine(const Layer& layer, int frame, int depth, bool glowOn, bool current)
{
    std::string name = layer.mStatic.name;
    name.resize(std::max(name.size(), kNameColumn), ' ');
    std::string line;
    for (int i = 0; i < depth; ++i)
        line += "---";
    line += name + Util::swf(" [%02i](%s)  ", layer.mNumber, Layer::nameForLayerType(layer.mType).c_str());
    line += Util::swf("Viz:  %i   ", int(layer.mStatic.visible));
    if (layer.mType == Layer::LayerPlain || layer.mType == Layer::LayerGroup) {
        const Layer::DynamicProps d = layer.dynamicDataf(float(frame));
        line += "Blend Mode:  " + layer.mStatic.blendMode + Util::swf("   (%.0f%%)", double(d.opacity) * 100.0);
        if (glowOn)
            line += Util::swf("  Glow: %.0f%%", double(d.glow) * 100.0);
    }
    if (layer.mType == Layer::LayerPlain || layer.mType == Layer::LayerMask) {
        bool isKey = false;
        // isKey is filled in by this call and is printed when a cel was found.
        const Cel* cel = FavelApp::instance().getCel(layer.mNumber, frame, isKey);
        line += cel ? Util::swf("   Cel: %i (%s)", cel->mIndex, isKey ? "Key" : "Not Key") : "   (No Cel)";
    }
    if (layer.mStatic.clipped)
        line += "  [CLIPPED]";
    if (current)
        line += "  [CURRENT LAYER]";
    return line + "\n";
}
} // namespace

std::string FavelApp::getLayerAsText(Layer* layer, int frame)
{
    // Counts the calls now running, across the recursion. Nest raises it on entry and lowers it on
    // each return, so the outermost layer prints at depth 0, and its mask and children at depth 1.
    static int nesting = 0;
    if (!layer)
        return "(NULL Layer)\n";
    struct Nest {
        Nest() { ++nesting; }
        ~Nest() { --nesting; }
    } nest;
    std::string text = layerLine(*layer, frame, nesting - 1, !mDocument.mDocData.glowOff, layer->mNumber == mDocument.mCurrentLayer);
    if (Layer* mask = layer->getMaskLayer())
        text += "Mask:  \n" + getLayerAsText(mask, frame);
    if (!layer->mPostEffects.empty()) {
        text += "PFX:  ";
        for (size_t i = 0; i < layer->mPostEffects.size(); ++i)
            text += (i ? ", " : "") + layer->mPostEffects[i]->name;
        text += "\n";
    }
    // A tree read from a file has been checked, but a cycle must still not recurse forever.
    if (nesting > Layer::kMaxLayers)
        return text;
    // Walks the children from last to first, so the last entry of the list is printed on top.
    for (auto it = layer->mChildren.rbegin(); it != layer->mChildren.rend(); ++it)
        text += getLayerAsText(getLayer(*it), frame);
    return text;
}
