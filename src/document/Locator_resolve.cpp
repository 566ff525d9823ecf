// What a locator names in the open document.
#include "document/Locator.h"

#include "document/Favels.h"
#include "document/Layer.h"

Layer* Locator::resolveLayer() const
{
    if (kind == Invalid || kind == Frame || kind == ColorSwatch)
        return nullptr;
    return FavelApp::instance().getLayer(layer);
}

ShaderProperties* Locator::resolveProperty() const
{
    // A PropertyRootKind locator gives null here, although resolveLayer accepts that kind.
    if (kind != Property && kind != PropertyKey && kind != PropertyNonKey)
        return nullptr;
    Layer* owner = resolveLayer();
    // Locators read from text can carry any number, so the index is checked against the layer's
    // present property count.
    if (!owner || property < 0 || property >= owner->getPropertyCount())
        return nullptr;
    return owner->getProperty(property);
}
