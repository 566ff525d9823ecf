#include "geometry/DrawerContext.h"

#include "foundation/Loggin.h"

#include <cstdlib>

namespace {

DrawerContext* gInstalled = nullptr;

} // namespace

DrawerContext& drawerContext()
{
    if (!gInstalled) {
        // A mode asked before the program made its context: there is nothing to answer with.
        Loggin::instance()(LOG_ERROR, "A display mode was used before the program installed its context\n");
        std::abort();
    }
    return *gInstalled;
}

void installDrawerContext(DrawerContext* context) { gInstalled = context; }
