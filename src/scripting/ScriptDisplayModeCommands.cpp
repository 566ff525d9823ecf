// Script commands on the display modes: choosing one by its internal name, stopping a
// script written for another mode (named as the user sees it), replaying a mode's saved
// settings and converting the drawing between two modes' grids. Names are compared
// without regard to case, quotes and all.
#include "scripting/ScriptCommandList.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilXml.h"
#include "geometry/FavelDrawer.h"

#include <cstdio>
#include <vector>

namespace {

// The position in the mode list of the first mode of that internal name; -1 when none has it.
int modePosition(FavelApp& app, const std::string& name)
{
    const std::vector<FavelDrawer*>& modes = app.getDrawers();
    for (size_t i = 0; i < modes.size(); ++i)
        if (Util::CICompare(modes[i]->getName(), name))
            return int(i);
    return -1;
}

// The last mode of that internal name, as the conversion picks it; null when none has it.
FavelDrawer* lastModeNamed(FavelApp& app, const std::string& name, const char* found)
{
    FavelDrawer* mode = nullptr;
    for (FavelDrawer* candidate : app.getDrawers())
        if (Util::CICompare(candidate->getName(), name)) {
            std::printf(found, name.c_str());
            mode = candidate;
        }
    return mode;
}

} // namespace

ScriptResult scriptSetRenderMode(ScriptCall& call)
{
    if (call.count < 2)
        return ScriptResult(ScriptResultStatus::WrongArgumentCount, "SetRenderMode <modeName>");
    const int position = modePosition(call.app, call.tokens[1]);
    if (position < 0)
        return scriptRefusal("Couldn't find rendermode " + call.tokens[1]);
    call.app.setCurrentDrawer(position);
    return ScriptResult();
}

// In another mode the script ends quietly after the alert, with the scripts that called it.
ScriptResult scriptRequireRenderMode(ScriptCall& call)
{
    if (call.count < 2)
        return ScriptResult(ScriptResultStatus::WrongArgumentCount,
                            "RequireRenderMode <classic, voronoi, custom, square, zuravo>");
    const std::string& name = call.tokens[1];
    if (Util::CICompare(call.app.getCurrentDrawer()->getDisplayName(), name))
        return ScriptResult();
    Loggin::instance()(LOG_ECHO, "Aborting script because required shape mode isn't active\n");
    Util::showAlert(Util::swf("This script can only run when the shape mode is set to %s.", name.c_str()));
    call.app.mScripting.mLines.clear();
    return ScriptResult();
}

// Each value's lowest 8 bits once cut toward zero; the mode keeps its settings when the
// block is too short for it.
ScriptResult scriptSetRenderModeData(ScriptCall& call)
{
    std::vector<char> block;
    for (int i = 1; i < call.count; ++i)
        block.push_back(char(scriptLowByte(call.tokens[size_t(i)])));
    int position = 0;
    call.app.getCurrentDrawer()->loadData(block.data(), position, int(block.size()));
    call.app.createRenderModeUndoState(false, false);
    return ScriptResult();
}

// The current mode stays; a refused conversion has shown its alert.
ScriptResult scriptVisualConvert(ScriptCall& call)
{
    if (call.count < 9)
        return ScriptResult(ScriptResultStatus::WrongArgumentCount, "Need lots of arguments for VisualConvert!");
    FavelDrawer* from = lastModeNamed(call.app, call.tokens[1], "Found the old drawer (%s)\n");
    FavelDrawer* to = lastModeNamed(call.app, call.tokens[2], "Found the new drawer (%s)\n");
    if (!from || !to)
        return scriptRefusal("Couldn't find the specified shape modes");
    const auto number = [&](int argument) { return Util::stringToFloat(call.tokens[size_t(argument)]); };
    const QMath::IVec2 size(scriptCut(call, 3, 0.0), scriptCut(call, 4, 0.0));
    call.app.convertShape(from, to, size, QMath::Vec3(number(5), number(6), 0.0f), QMath::Vec3(number(7), number(8), 0.0f),
                          call.count >= 10 ? number(9) : 0.0f);
    return ScriptResult();
}
