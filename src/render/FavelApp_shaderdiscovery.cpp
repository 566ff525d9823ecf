// Finding the shaders of the built-in and add-on folders at start-up, installing a
// user's fragment shader into the add-ons folder, and reloading every shader.
#include "document/Favels.h"

#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "foundation/UserFolders.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"
#include "render/TykShader.h"

#include <QDir>

#include <memory>

namespace {

// The order matters: the two folders below are built from this string, and globals in one file are
// initialised from top to bottom. The closing slash is needed too, since file names are appended
// directly.
const std::string kShaders = "./Resources/Shaders/";
const std::string kPixelTools = kShaders + "Pixel Tools/";
const std::string kGlow = kShaders + "Glow/";

std::string nameWithoutExtension(const std::string& file)
{
    return Util::changeExtension(Util::getFileSansDirectory(file), "");
}

bool isListed(const std::vector<TykShader*>& list, const std::string& baseName)
{
    for (const TykShader* shader : list) {
        if (shader->mBaseName == baseName)
            return true;
    }
    return false;
}

// Compares text only, so both paths must be spelled the same way: "./A/x.frag" is under "./A/",
// but "A/x.frag" is not. An empty folder would be a prefix of every path and so counts as holding
// nothing.
bool underFolder(const std::string& path, const std::string& folder)
{
    return !folder.empty() && path.compare(0, folder.size(), folder) == 0;
}

} // namespace

void FavelApp::loadFinalShader()
{
    // The result flag isn't read here; shadersLoaded later judges the shader by its own fields.
    bool ok = false;
    delete mShaders.mFinalShader;
    mShaders.mFinalShader = new TykShader(kShaders + "HDR2SDR", ok);
}

void FavelApp::discoverShaders()
{
    ScopedBlock block("discoverShaders");
    // Built-in folders are searched before the add-ons because addShader keeps the first shader of
    // a given short name in a list. Add-on files lying directly in this folder are taken as well,
    // which is where an install puts them, so an installed shader is found again at the next
    // start.
    const std::string addOns = Util::addOnsDirectory() + "Shaders/";
    discoverEffectShaders(kShaders);
    discoverEffectShaders(addOns);
    for (const std::string& file : Util::listDir(addOns, false))
        addShader(addOns + file, false, false);
    discoverDrawShaders();
    discoverGlowShaders();
    for (const std::string& folder : {kPixelTools, addOns + "Pixel Tools/", std::string("./Add-Ons/Shaders/Pixel Tools/")})
        discoverPixelToolShaders(folder);
}

// The blend modes ("Normal" always first) and post effects below one shader folder.
void FavelApp::discoverEffectShaders(const std::string& shaderFolder)
{
    const std::string blendFolder = shaderFolder + "Blend Modes/";
    // Normal is put in front by hand, and the folder listing may bring it up again. That repeat
    // does no harm: addShader drops a short name its list already has, and a folder without the
    // file only gets a log line.
    std::vector<std::string> blends{"Normal.frag"};
    for (const std::string& file : Util::listDir(blendFolder, false))
        blends.push_back(file);
    for (const std::string& file : blends)
        addShader(blendFolder + file, false, true);
    const std::string postFolder = shaderFolder + "Post Effects/";
    // The header pair is what every post effect is built on, not an effect of its own.
    for (const std::string& file : Util::listDir(postFolder, false)) {
        // Other files that aren't fragment shaders need no test here, as addShader refuses any
        // extension but .frag.
        if (nameWithoutExtension(file) != "Header")
            addShader(postFolder + file, false, false);
    }
}

void FavelApp::discoverDrawShaders()
{
    const std::string folder = kShaders + "Draw";
    for (const std::string& file : Util::listDir(folder, false)) {
        const std::string name = nameWithoutExtension(file);
        if (name.empty())
            continue;
        // The catalogue's lists hold plain pointers, so release() hands the shader over to the
        // list.
        mShaders.mDrawShaders.push_back(ShaderCatalogue::makeDrawShader(folder + "/" + name).release());
    }
}

// Each glow file is linked onto the shared scatter shader.
void FavelApp::discoverGlowShaders()
{
    bool ok = false;
    delete mShaders.mGlowBlurShader;
    // The blur stands outside the list of glow shaders, which is why reloadShaders has to reload
    // it separately.
    mShaders.mGlowBlurShader = new TykShader(kGlow + "Blur", ok);
    for (const std::string& file : Util::listDir(kGlow, false)) {
        const std::string name = nameWithoutExtension(file);
        // Blur was made just above and Scatter is the base of the others, so neither is a glow to
        // choose. A file Soft.frag, for example, becomes Scatter linked with Soft.frag under the
        // base name "Soft" in the glow folder.
        if (name.empty() || name == "Blur" || name == "Scatter")
            continue;
        auto* shader = new TykShader(kGlow + "Scatter", kGlow + file, kGlow + name, ok);
        std::printf("Got glow shader named %s\n", name.c_str());
        mShaders.mGlowShaders.push_back(shader);
    }
}

// Each tool file is linked onto the shared pixel base; a name already found in the
// built-in folder is not listed again.
void FavelApp::discoverPixelToolShaders(const std::string& folder)
{
    std::vector<std::string> files{"Paint.frag"};
    for (const std::string& file : Util::listDir(folder, false))
        files.push_back(file);
    for (const std::string& file : files) {
        const std::string name = nameWithoutExtension(file);
        // The name is looked up under the built-in folder whichever folder is being read, so an
        // add-on tool can't take the place of a built-in one. Pixel_Base is skipped because it is
        // the base each tool is linked onto.
        if (name.empty() || name == "Pixel_Base" || isListed(mShaders.mPixelToolShaders, kPixelTools + name))
            continue;
        bool ok = false;
        auto* shader = new TykShader(kPixelTools + "Pixel_Base", folder + file, folder + name, ok);
        Loggin::instance()(LOG_ECHO, "Got Pixel Tool shader named %s\n", name.c_str());
        mShaders.mPixelToolShaders.push_back(shader);
    }
}

// Returns an empty string when there is nothing to report, "canceled" when the user declines to
// overwrite, and otherwise a message to show. An install passes through here twice: first with the
// user's file, then from installShader with the copied file and install off.
std::string FavelApp::addShader(std::string path, bool install, bool blend)
{
    Loggin& log = Loggin::instance();
    std::string extension = Util::getFileExtension(path);
    if (!Util::CICompare(extension, "frag")) {
        log(LOG_ECHO, "The file %s wasn't a shader file\n", path.c_str());
        return "File didn't have the .frag extension";
    }
    bool readable = false;
    const std::string text = Util::loadTextFile(path, readable);
    if (!readable) {
        log(LOG_ECHO, "The shader %s couldn't be read\n", path.c_str());
        return "Favels couldn't open the shader file";
    }
    const std::string addOns = Util::addOnsDirectory();
    const std::string fileName = Util::getFileSansDirectory(path);
    const std::string target = addOns + "Shaders/" + fileName;
    bool overwriting = false;
    // Only the question is asked here. The older file stays in place until installShader has
    // compiled the new one, so a shader that fails to compile leaves it untouched.
    if (install && Util::fileExists(target)) {
        log(LOG_ECHO, "Shader already exists at %s\n", target.c_str());
        if (!Util::showAlert(Util::swf("A shader called %s is already installed.  Overwite the older one?",
                                       Util::escapeForAlert(fileName).c_str()),
                             true, true, 0.0f, true)) {
            log(LOG_ECHO, "User opted to not replace\n");
            return "canceled";
        }
        overwriting = true;
    }
    // The define lets a blend mode be recognised outside the Blend Modes folder, as with a file
    // lying directly in the add-ons folder, which is passed in with blend off.
    const bool isBlend = blend || text.find("#define BLEND_SHADER") != std::string::npos;
    // Held by a unique_ptr so that each early return below frees it; it is given up only to
    // installShader or to the list.
    std::unique_ptr<TykShader> shader = ShaderCatalogue::makeEffectShader(path, addOns);
    const std::string shortName = shader->mShortName;
    log(LOG_ECHO, "%s is a %s shader\n", shortName.c_str(), isBlend ? "Blend" : "PFX");
    if (shortName.empty()) {
        log(LOG_ECHO, "Error finding shortname for shader file\n");
        return "There was a problem reading the shader file";
    }
    std::vector<TykShader*>& list = isBlend ? mShaders.mBlendShaders : mShaders.mPostShaders;
    bool replacing = overwriting;
    for (const TykShader* existing : list) {
        if (existing->mShortName != shortName)
            continue;
        // During discovery a name already listed is skipped without an error, so the empty result
        // doesn't prove that a shader was added.
        if (!install)
            return "";
        if (overwriting)
            break;
        if (existing->mBuiltIn)
            return "Shader name conflicts with built-in shader";
        log(LOG_ECHO, "Replacing previously deleted add-on shader\n");
        // The list still has this add-on though no file was found at the target. The entry will be
        // reused, so the install must end in a reload, just as when overwriting.
        replacing = true;
    }
    if (install)
        return installShader(std::move(shader), path, target, isBlend, replacing);
    // Built-in means outside the add-ons directory; the flag is what later makes an install under
    // the same name fail with a conflict.
    shader->mBuiltIn = !underFolder(path, addOns);
    list.push_back(shader.release());
    return "";
}

// Test-compiles the shader in the current context before its file is copied.
std::string FavelApp::installShader(std::unique_ptr<TykShader> shader, const std::string& path,
                                    const std::string& target, bool blend, bool replacing)
{
    Loggin& log = Loggin::instance();
    if (!glReady()) {
        log(LOG_WARN, "Can't test shader %s without a GL context\n", path.c_str());
        return "Shaders can only be installed once the canvas is showing.";
    }
    log(LOG_ECHO, "Testing shader %s prior to installing\n", path.c_str());
    // Enabling brings about the compile, so mBroken and the log are read only afterwards.
    // Disabling at once keeps the test shader from staying bound.
    shader->enable();
    TykShader::disable();
    if (shader->mBroken) {
        log(LOG_ECHO, "Compile error found:  \n%s\n", shader->mCompileLog.c_str());
        return "Shader had a compile error.  Check Favels log for more info.";
    }
    log(LOG_ECHO, "No compile errors found\n");
    // The test shader has done its work; the one that gets listed is made afresh from the copied
    // file.
    shader.reset();
    QDir().mkpath(Util::toQPath(Util::getDirectoryForFile(target)));
    if (!Util::createFileIfNecessary(target, path, true)) {
        log(LOG_WARN, "Couldn't copy shader %s to %s\n", path.c_str(), target.c_str());
        return "Favels couldn't copy the shader into the Add-Ons folder";
    }
    // A replaced shader keeps its list entry, which the reload points at the new text.
    addShader(target, false, blend);
    // A new name was just listed with its current text, so the costly reload of everything is kept
    // for replacements.
    if (replacing)
        reloadShaders();
    return "";
}

void FavelApp::reloadShaders()
{
    Loggin::instance()(LOG_ECHO, "Reloading shaders...\n");
    if (mShaders.mFinalShader)
        mShaders.mFinalShader->reload();
    for (const auto* list : {&mShaders.mBlendShaders, &mShaders.mPostShaders, &mShaders.mDrawShaders,
                             &mShaders.mGlowShaders, &mShaders.mPixelToolShaders}) {
        for (TykShader* shader : *list)
            shader->reload();
    }
    if (mShaders.mGlowBlurShader)
        mShaders.mGlowBlurShader->reload();
    // Layers refresh their shader data after the shaders have reloaded, so that they see the new
    // text. The root layer is handled apart from the loop over mLayers and may be null.
    if (mDocument.mRootLayer)
        mDocument.mRootLayer->updateShaderMetaData();
    for (Layer* layer : mDocument.mLayers)
        layer->updateShaderMetaData();
    gWriteShaderLogs = true;
    // Cached pictures were drawn with the old shaders and must go before the redraw is asked for.
    clearCache();
    postRedraw("shaders reladed", true);
}

bool FavelApp::shadersLoaded() const
{
    // Only the final shader is looked at. One stage, vertex or fragment, is enough, but a shader
    // with neither counts as not loaded even if it isn't marked broken.
    const TykShader* finalShader = mShaders.mFinalShader;
    return !mShadersDisabled && finalShader && !finalShader->mBroken &&
           (finalShader->mHasVertex || finalShader->mHasFragment);
}
