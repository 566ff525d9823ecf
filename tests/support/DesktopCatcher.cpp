/*
 * Registers the object as Qt's handler for a fixed list of schemes while it lives;
 * QDesktopServices calls the open slot by its name.
 */
#include "support/DesktopCatcher.h"

#include <QDesktopServices>

namespace testsupport {
namespace {
const char* const kSchemes[] = {"http", "https", "mailto", "file", "javascript", "custom"};
} // namespace

DesktopCatcher::DesktopCatcher()
{
    for (const char* scheme : kSchemes)
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

DesktopCatcher::~DesktopCatcher()
{
    for (const char* scheme : kSchemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

} // namespace testsupport
