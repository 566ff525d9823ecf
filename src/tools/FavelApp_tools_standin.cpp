// STAND-IN: for what the move buffer of the tool framework answers the document
// edits: floating cells are never put down, since no tool floats cells yet.
#include "document/Favels.h"

#include "foundation/Loggin.h"

void FavelApp::dropMoveBuffer()
{
    if (getMoveBuffer()->hasContent())
        Util::debuggerBreak("Floating cells can't be put down yet");
}
