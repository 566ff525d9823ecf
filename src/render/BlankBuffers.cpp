/*
 * Keeps a per-buffer note of known content and holds the tests that decide whether a layer would
 * add anything to its buffer. When a test cannot be sure, it gives the answer that leads to real
 * drawing.
 */
#include "render/BlankBuffers.h"

#include "document/Cel.h"
#include "document/DocData.h"
#include "document/Layer.h"

#include <cmath>

BlankBuffers::Content BlankBuffers::of(int id) const
{
    const auto found = mContent.find(id);
    return found == mContent.end() ? Content::Unknown : found->second;
}

void BlankBuffers::set(int id, Content content)
{
    // Unknown is stored as absence, so of gives the same answer for an erased id and one never
    // set.
    if (content == Content::Unknown)
        mContent.erase(id);
    else
        mContent[id] = content;
}

BlankBuffers::Content BlankBuffers::background(const DocData& doc)
{
    if (doc.canvasMode == 1 || doc.canvasMode == 3)
        return Content::Blank;
    // The top byte is the alpha: 0xFF336699 counts as Background, 0x80336699 as Unknown.
    return (doc.canvasColor >> 24) == 0xFF ? Content::Background : Content::Unknown;
}

bool layerDrawsNothing(const Layer& layer, int frame, bool cellsFloating)
{
    if (layer.mType != Layer::LayerPlain || layer.mStatic.onionSkin || cellsFloating)
        return false;
    const ShaderProperties* grid = layer.getProperty(Layer::GridRow);
    if (grid && grid->enabled)
        return false;
    Cel* cel = layer.getCelAtFrame(frame);
    if (!cel)
        return true;
    Cel* content = cel->resolve();
    // Outlines draw even when no cell was touched, so either list being filled rules out a blank
    // result.
    if (!content || content->mType != Cel::FavelCel || !content->outlines.cells.empty() ||
        !content->outlines.ordered.empty())
        return false;
    const FavelCells cells = content->favels();
    return cells && cells->untouched();
}

bool finiteWeights(const Layer& layer, float frame)
{
    const Layer::DynamicProps props = layer.dynamicDataf(frame);
    // Zero times infinity or NaN is NaN, so such a weight would spoil even a transparent picture.
    return std::isfinite(props.opacity) && std::isfinite(props.glow);
}

std::string compositeBlend(Layer* layer, ShaderProperties& properties)
{
    const std::string normal = "Normal";
    if (!layer) {
        properties = ShaderProperties();
        return normal;
    }
    // The settings written to properties must belong to the mode returned, hence the second fetch
    // when Normal takes over.
    properties = layer->getPropertiesForBlendShader(layer->mStatic.blendMode);
    if (properties.enabled && layer->isVisible())
        return layer->mStatic.blendMode;
    properties = layer->getPropertiesForBlendShader(normal);
    return normal;
}
