// STAND-IN: for baking a post effect into a cel, which renders the cel through the
// effect's shader and stores the result; until the bake exists it changes nothing
// and says so in the log.
#include "document/Favels.h"

#include "foundation/Loggin.h"

void FavelApp::bakeShader(Cel* cel, ShaderProperties* properties, bool final, bool redraw)
{
    Loggin::instance()(LOG_WARN, "Baking post effects into cels isn't available yet; nothing was %s\n",
                       final ? "applied" : "previewed");
}
