#include "document/Favels.h"

#include "textures/Texturer.h"

// STAND-IN: for the texture store the document owns; one store for the process.
Texturer& FavelApp::getTexturer()
{
    static Texturer store;
    return store;
}
