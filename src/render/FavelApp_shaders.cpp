/*
 * Hands shader look-ups by name, the grouped shader lists and the debug switch on to the catalogue
 * in mShaders and returns what it gives back. Saving the logs also keeps the latest error text in
 * the application and may raise a warning, while the test mode is just a flag held here.
 */
#include "document/Favels.h"

#include "foundation/Loggin.h"
#include "foundation/Prefs.h"
#include "foundation/UserFolders.h"
#include "render/TykShader.h"

TykShader* FavelApp::getBlendShader(const std::string& name) const
{
    return mShaders.getBlendShader(name);
}

TykShader* FavelApp::getPostShader(const std::string& name) const
{
    return mShaders.getPostShader(name);
}

TykShader* FavelApp::getDrawShader(const std::string& name) const
{
    return mShaders.getDrawShader(name);
}

TykShader* FavelApp::getGlowShader(const std::string& name) const
{
    return mShaders.getGlowShader(name);
}

TykShader* FavelApp::getPixelToolShader(const std::string& name) const
{
    return mShaders.getPixelToolShader(name);
}

std::vector<ShaderCatalogue::Group> FavelApp::getPostShaderLists() const
{
    return mShaders.getPostShaderLists();
}

std::vector<ShaderCatalogue::Group> FavelApp::getBlendShaderLists() const
{
    return mShaders.getBlendShaderLists(Util::addOnsDirectory());
}

void FavelApp::saveShaderLogs()
{
    mShaderErrorText.clear();
    ShaderCatalogue::LogResult result = mShaders.saveShaderLogs(Loggin::logDirectory());
    // The user is warned only while ShowShaderErrors is off, but the error text is stored either
    // way, once the warning call has returned.
    if (result.anyBroken && !Prefs::instance().ShowShaderErrors)
        showWarning(ShaderCatalogue::kErrorWarning);
    mShaderErrorText = result.latestError;
}

void FavelApp::setShaderDebugMode(bool on)
{
    mShaders.setShaderDebugMode(on);
}

void FavelApp::setShaderTestMode(bool on)
{
    mShaderTestMode = on;
}
