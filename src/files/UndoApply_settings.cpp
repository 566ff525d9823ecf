// Undoing and redoing the settings kinds: the display mode, its settings, the
// document settings and the texture slots.
#include "files/UndoApplier.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/UtilGUIHooks.h"
#include "geometry/FavelDrawer.h"

std::string UndoApplier::checkRenderMode() const
{
    const std::string& name = undo ? r.oldDrawerName : r.newDrawerName;
    for (FavelDrawer* drawer : app.getDrawers()) {
        if (drawer->getName() == name)
            return "";
    }
    return "its display mode is missing";
}

std::string UndoApplier::checkDrawerState() const
{
    return app.getCurrentDrawer() ? "" : "no display mode is current";
}

void UndoApplier::restoreRenderMode()
{
    const std::string& name = undo ? r.oldDrawerName : r.newDrawerName;
    Loggin::instance()(LOG_ECHO, undo ? "Switch back to %s\n" : "Switch forward to %s\n", name.c_str());
    app.setCurrentDrawer(name);
}

void UndoApplier::loadDrawerState()
{
    FavelDrawer* drawer = app.getCurrentDrawer();
    const std::vector<char>& state = undo ? r.oldDrawerState : r.newDrawerState;
    int offset = 0;
    if (!drawer->loadData(state.data(), offset, int(state.size())))
        Util::debuggerBreak("The display mode's settings didn't read back");
    app.createRenderModeUndoState(true, false);
    app.adjustCanvasSize();
    Util::updateGUIValues(true);
}

void UndoApplier::restoreDocData()
{
    Loggin::instance()(LOG_ECHO, undo ? "Undo doc data change\n" : "Redo doc data change\n");
    app.setDocData(undo ? r.oldDocData : r.newDocData);
}

// The slot list comes back whole; the current slot and live update stay as they are.
// Undo runs suspended, so the texture record only takes its new snapshot.
void UndoApplier::restoreTextures()
{
    app.getTexturer().restoreState(undo ? r.oldTextures : r.newTextures);
    app.createTextureUndoState();
}
