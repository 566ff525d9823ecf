#include "document/Favels.h"

#include "color/Palette.h"

// STAND-IN: for the palette the document owns; one empty palette for the process.
Palette& FavelApp::getPalette()
{
    static Palette palette;
    return palette;
}
