// STAND-IN: for the document's colour list and count, which the colour panels
// recompute when they are stale; only the stale mark exists yet.
#include "document/Favels.h"

void FavelApp::markDocumentColorsStale()
{
    mDocumentColorsStale = true;
}
