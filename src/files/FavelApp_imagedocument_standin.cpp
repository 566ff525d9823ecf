// STAND-IN: for opening an image file as a new document (its size, pixel layer and
// name); it refuses with a log line, so that reading an image never parses it as a
// document.
#include "document/Favels.h"

#include "foundation/Loggin.h"

bool FavelApp::newFileWithImage(std::string path, bool)
{
    Loggin::instance()(LOG_WARN, "Can't open the image %s as a document yet\n", path.c_str());
    return false;
}
