// The rows of the layer tree: what layer each belongs to, and their descriptions.
#include "layers/LayerRow.h"

#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "layers/PropertyRoot.h"
#include "layers/ShaderProperties.h"

Layer* LayerRow::getLayer()
{
    if (Layer* self = asLayer())
        return self;
    if (ShaderProperties* set = asShaderProperties())
        return set->layer;
    if (PropertyRoot* root = asPropertyRoot())
        return root->layer;
    Util::debuggerBreak("Bad subtype of LayerRow?!");
    return nullptr;
}

ShaderProperties* LayerRow::asShaderProperties()
{
    return dynamic_cast<ShaderProperties*>(this);
}

std::string LayerRow::getDescription()
{
    Layer* layer = getLayer();
    if (!layer)
        return "No layer";
    std::string text = layer->mStatic.name + "(" + std::to_string(layer->mNumber) + ")";
    if (asPropertyRoot())
        text += ": Property Root";
    else if (ShaderProperties* set = asShaderProperties())
        text += ": " + set->name;
    return text;
}

bool PropertyRoot::isAncestorOf(LayerRow* row)
{
    ShaderProperties* set = row ? row->asShaderProperties() : nullptr;
    return set && layer && set->getLayer() == layer;
}

Locator PropertyRoot::locator(int frame)
{
    return Locator(Locator::PropertyRootKind, layer ? layer->mNumber : -1, frame, -1);
}
