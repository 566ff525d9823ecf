#include "document/Favels.h"

// The next scene draw renders every layer again instead of its cached stacks.
void FavelApp::clearCache()
{
    mLowerCacheValid = false;
    mUpperCacheValid = false;
}
