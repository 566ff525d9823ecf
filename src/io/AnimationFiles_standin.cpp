// STAND-IN: for the animated GIF and PNG writers; see AnimationFiles.h.
#include "io/AnimationFiles.h"

#include "foundation/Loggin.h"

namespace Util {

bool canWriteAnimatedFiles() { return false; }

bool writeAnimatedGIF(std::vector<ImageLayer>, std::string path, float, bool, bool)
{
    Loggin::instance()(LOG_WARN, "Animated files can't be written yet: %s\n", path.c_str());
    return false;
}

} // namespace Util
