// The cell selection grown or shrunk by a ring of cells in the current display mode,
// and the band along its edge: the mode lists the cells, each edit installs them as
// the selection in one undo record.
#include "document/Favels.h"

#include "files/UndoField.h"
#include "files/UndoLinker.h"
#include "files/UndoScopes.h"
#include "foundation/Loggin.h"
#include "geometry/FavelDrawer.h"

namespace {

void installSelection(FavelApp& app, const std::vector<ZizIndex>& cells, const char* name)
{
    UndoRecordScope scope(app, UndoField::Select, name);
    app.setSelectionArea(cells, false);
}

} // namespace

void FavelApp::contractSelection()
{
    if (FavelDrawer* drawer = getCurrentDrawer(); drawer && !getSelectedFavels().empty())
        installSelection(*this, drawer->contractedSelection(), "Contract Selection");
}

void FavelApp::expandSelection()
{
    if (FavelDrawer* drawer = getCurrentDrawer(); drawer && !getSelectedFavels().empty())
        installSelection(*this, drawer->expandedSelection(), "Expand Selection");
}

void FavelApp::selectBorder(int count, bool outward)
{
    ScopedBlock block("selectBorder");
    UndoLinker group(*this, "Select Border", false);
    FavelDrawer* drawer = getCurrentDrawer();
    if (!drawer || getSelectedFavels().empty())
        return;
    const std::vector<ZizIndex> before = getSelectedFavels();
    for (int i = 0; i < count; ++i)
        outward ? expandSelection() : contractSelection();
    installSelection(*this, drawer->selectionBand(before, outward), "Select Border");
}
