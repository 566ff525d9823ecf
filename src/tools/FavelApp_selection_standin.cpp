// STAND-IN: for what the cell move buffer does for the tools: moving the selection
// is logged and refused, so that the document is left unchanged, until the move
// buffer exists.
#include "document/Favels.h"

#include "foundation/Loggin.h"

void FavelApp::moveSelection(int dx, int dy, bool moveFavels, bool noUndo)
{
    Loggin::instance()(LOG_ECHO, "Moving the selection by %i, %i (cells %i, no undo %i) waits for the move buffer\n", dx,
                       dy, int(moveFavels), int(noUndo));
}
