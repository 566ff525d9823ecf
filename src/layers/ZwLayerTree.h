#pragma once
// The layer tree and, in cel-table mode, the timeline's cel table.
#include "foundation/UtilGUIHooks.h"

#include <string>

// STAND-IN: for the layer tree widget; it has no rows, so it keeps the selection it
// is given as text (32-character locators) and hands it back.
class ZwLayerTree {
public:
    void setSelectionFromLocatorString(const std::string& selection)
    {
        if (!selection.empty() && !Util::GUIUpdatesSuspended())
            mSelection = selection;
    }
    std::string getCurrentSelectionAsLocatorString() const
    {
        return Util::GUIUpdatesSuspended() ? std::string() : mSelection;
    }

private:
    std::string mSelection;
};
