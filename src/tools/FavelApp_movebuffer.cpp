// STAND-IN: for the three move buffers of the tool framework; one buffer of
// picked-up cells, which stays empty until the tools pick cells up.
#include "document/Favels.h"

#include "tools/MoveBuffer.h"

MoveBuffer* FavelApp::getMoveBuffer()
{
    static MoveBuffer picked;
    return &picked;
}
