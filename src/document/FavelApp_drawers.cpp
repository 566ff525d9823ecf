// The list of display modes, in their fixed order; the current mode is found again
// by name when the list is rebuilt.
#include "document/Favels.h"

#include "document/AppDrawerContext.h"
#include "foundation/Loggin.h"
#include "geometry/FavelDrawer.h"
#include "modes/ClassicDrawer.h"
#include "modes/CustomDrawer.h"
#include "modes/PixelDrawer.h"
#include "modes/ShardDrawer.h"
#include "modes/VoronoiDrawer.h"
#include "modes/ZuravoDrawer.h"

#include <algorithm>

// Builds the list of display modes in a fixed order and carries over what an earlier list held. A
// mode already present under the same name keeps its old object, and the fresh one is deleted.
// Entries taken over are nulled in the old list, so the delete loop after it frees just those that
// no new mode matched. getCurrentDrawer triggers the build on first use, and processDownloadedXML
// adds shapes to the custom mode in the list.
void FavelApp::updateInterfaceForCurrentVersion()
{
    ScopedBlock block("updateInterfaceForCurrentVersion");
    const bool currentValid = mCurrentDrawerIndex >= 0 && mCurrentDrawerIndex < int(mDrawers.size());
    const std::string currentName = currentValid ? mDrawers[size_t(mCurrentDrawerIndex)]->getName() : "";
    std::vector<FavelDrawer*> modes{new ClassicDrawer(), new ShardDrawer(),  new VoronoiDrawer(),
                                    new CustomDrawer(),  new PixelDrawer(), new ZuravoDrawer()};
    int current = -1;
    for (FavelDrawer* mode : modes)
        mode->bind(appDrawerContext());
    for (size_t i = 0; i < modes.size(); ++i) {
        const std::string name = modes[i]->getName();
        for (FavelDrawer*& old : mDrawers) {
            if (!old || old->getName() != name)
                continue;
            // The old object keeps the mode's settings.
            delete modes[i];
            modes[i] = old;
            old = nullptr;
        }
        if (currentValid && name == currentName)
            current = int(i);
    }
    for (FavelDrawer* unlisted : mDrawers)
        delete unlisted;
    // List and index are both set before the undo states are created, so a call to
    // getCurrentDrawer from there finds a filled list and starts no second rebuild.
    mDrawers = modes;
    mCurrentDrawerIndex = current;
    Loggin::instance()(LOG_ECHO, "Current drawer is %s\n", currentName.c_str());
    // The first list has no mode to find again; a current mode the new list lacks is news.
    if (mCurrentDrawerIndex < 0) {
        if (currentValid)
            Loggin::instance()(LOG_ECHO, "Invalid drawer %i, switching back to 0\n", mCurrentDrawerIndex);
        mCurrentDrawerIndex = 0;
    }
    createRenderModeUndoState(true, false);
    createDocDataUndoState(true, false);
}

FavelDrawer* FavelApp::getCurrentDrawer()
{
    if (mDrawers.empty())
        updateInterfaceForCurrentVersion();
    // An index out of range still yields a mode: 7 with six modes gives the last one, 5.
    return mDrawers[size_t(std::clamp(mCurrentDrawerIndex, 0, int(mDrawers.size()) - 1))];
}

void FavelApp::processDownloadedXML(TiXmlElement* feed)
{
    for (const CustomShape& shape : CustomDrawer::shapesOfFeed(feed)) {
        Loggin::instance()(LOG_ECHO, "Adding custom shape to custom drawer\n");
        for (FavelDrawer* mode : mDrawers)
            if (auto* custom = dynamic_cast<CustomDrawer*>(mode))
                custom->addPreset(shape);
    }
}
