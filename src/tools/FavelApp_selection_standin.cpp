// STAND-IN: for what the cell selection and the cell move buffer do for the tools:
// moving the selection and selecting single cells are logged and refused, so that
// the document is left unchanged, until those subsystems exist.
#include "document/Favels.h"

#include "foundation/Loggin.h"

void FavelApp::moveSelection(int dx, int dy, bool moveFavels, bool noUndo)
{
    Loggin::instance()(LOG_ECHO, "Moving the selection by %i, %i (cells %i, no undo %i) waits for the move buffer\n", dx,
                       dy, int(moveFavels), int(noUndo));
}

void FavelApp::selectFavel(const ZizIndex& cell)
{
    Loggin::instance()(LOG_ECHO, "Selecting cell %i waits for the cell selection\n", int(cell.index));
}

void FavelApp::deselectFavel(int x, int y)
{
    Loggin::instance()(LOG_ECHO, "Deselecting cell %i, %i waits for the cell selection\n", x, y);
}
