// STAND-IN: for what the cell selection and the move buffer of the tool framework
// answer the document edits: the selection is checked only against the grid, and
// floating cells are never put down, since no tool floats cells yet.
#include "document/Favels.h"

#include "foundation/Loggin.h"

bool FavelApp::verifySelectionConsistency()
{
    const int64_t cells = int64_t(FAVEL_WIDTH) * FAVEL_HEIGHT;
    for (const ZizIndex& cell : getSelectedFavels()) {
        if (cell.index < 0 || cell.index >= cells) {
            Loggin::instance()(LOG_WARN, "Selected cell %i lies outside the grid\n", cell.index);
            return false;
        }
    }
    return true;
}

void FavelApp::dropMoveBuffer()
{
    if (getMoveBuffer()->hasContent())
        Util::debuggerBreak("Floating cells can't be put down yet");
}
