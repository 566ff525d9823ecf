/*
 * Judges whether the reported GL and GLSL versions are enough and builds the alert texts for when
 * they are not, or when shaders or framebuffer objects are missing. The texts invite the user to
 * click Yes to see the log, so the alert that shows them must offer that button.
 */
#include "render/GLRequirements.h"

#include "foundation/UtilAlerts.h"
#include "render/GLCaps.h"

namespace {
// Just below the versions required, so that a float read of "2.1" or "1.20" passes.
constexpr float kMinGLVersion = 2.099f;
constexpr float kMinGLSLVersion = 1.199f;

// The alert text holds HTML markup, so strings from the driver are escaped before they are joined
// to it.
std::string orEmpty(const char* text) { return text ? Util::escapeForAlert(text) : std::string(); }

std::string supportLink()
{
    return std::string(" Learn more at the <a href=\"") + GLRequirements::kSupportPage + "\">Favels Support Page.</a>";
}
} // namespace

namespace GLRequirements {

bool versionsSuffice(const char* glVersion, const char* glslVersion)
{
    // Text without a leading number parses as 0 and fails. A GLSL string of "1.20" passes and
    // "1.10" does not.
    return glVersion && glslVersion && GLCaps::parseVersion(glVersion) >= kMinGLVersion &&
           GLCaps::parseVersion(glslVersion) >= kMinGLSLVersion;
}

std::string versionAlertText(const char* renderer, const char* glVersion, const char* glslVersion)
{
    return "Favels requires support for OpenGL 2.1 and GLSL 1.2.\t\t  Check that your graphics drivers are up to "
           "date.  Further information may be found in your Favels-log.txt file. Click \"Yes\" to show it.   "
           "<BR><BR><br>Graphics Card Found:  " +
           orEmpty(renderer) + "<br>OpenGL Version: " + orEmpty(glVersion) + "<br>  GLSL Version: " +
           orEmpty(glslVersion) + "<BR>" + supportLink();
}

std::string missingFeatureAlertText(bool shadersMissing)
{
    // The flag changes only this opening sentence; false means that framebuffer objects are what
    // is missing.
    const std::string start = shadersMissing
                                  ? "Favels was unable to initialize shaders on your computer.  "
                                  : "Favels was unable to initialize framebuffer objects on your computer.  ";
    return start + "Favels needs these to run, and must quit now.  Check that your grpahics drivers are up-to-date "
                   "and contact " +
           kSupportContact +
           " for more information. Click Yes to view your logfile (favels-log.txt), which may have more "
           "information about the problem.";
}

} // namespace GLRequirements
