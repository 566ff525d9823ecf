/*
 * Owns the program's shaders in one list per role, finds them by short name, groups them for
 * display and writes their compile logs to a file. The role getters share find(), which warns once
 * about a missing name. The pointers handed out by the getters and group lists stay owned by the
 * catalogue and dangle once it is destroyed.
 */
#include "render/ShaderCatalogue.h"

#include "foundation/Loggin.h"
#include "foundation/UtilFiles.h"
#include "render/TykShader.h"

#include <map>

// saveShaderLogs() clears this flag, also when the file could not be written, so a failed attempt
// is not repeated on its account.
bool gWriteShaderLogs = false;

namespace {

TykShader* findByShortName(const std::vector<TykShader*>& list, const std::string& name)
{
    for (TykShader* shader : list) {
        // Null entries are skipped, and the first of several shaders with the same short name
        // wins.
        if (shader && shader->mShortName == name)
            return shader;
    }
    return nullptr;
}

void writeSection(const char* title, const std::vector<TykShader*>& shaders, bool& errorFound, std::string& text,
                  std::string& latestError)
{
    text += title;
    for (TykShader* shader : shaders)
        writeShaderToLog(shader, errorFound, text, latestError);
}

const char kLogHeader[] =
    "Favels Shader Compilation Log\n\nIf you don't see your shader in here, make sure it's used in the current scene "
    "and reload\n your shaders.  Subtract 1000 from line numbers for post-process and blend shaders.\n\n\n";

} // namespace

void writeShaderToLog(TykShader* shader, bool& errorFound, std::string& text, std::string& latestError)
{
    if (!shader)
        return;
    // mCompileLog and mBroken are read only after enable(), so whatever that call records in them
    // reaches the log.
    shader->enable();
    TykShader::disable();
    text += shader->mCompileLog + "\n";
    // errorFound is set but never cleared here, so one flag can collect the outcome of many calls;
    // latestError keeps the log of the last broken shader.
    if (shader->mBroken) {
        latestError = shader->mCompileLog;
        errorFound = true;
    }
}

ShaderCatalogue::ShaderCatalogue() = default;

ShaderCatalogue::~ShaderCatalogue()
{
    // The set makes sure that a shader held in two places is deleted once. A null member may end
    // up in it as well, which delete ignores.
    std::set<TykShader*> owned{mFinalShader, mGlowBlurShader};
    for (const auto* list : {&mBlendShaders, &mPostShaders, &mDrawShaders, &mGlowShaders, &mPixelToolShaders})
        owned.insert(list->begin(), list->end());
    for (TykShader* shader : owned)
        delete shader;
}

std::unique_ptr<TykShader> ShaderCatalogue::makeEffectShader(const std::string& path,
                                                             const std::string& addOnsDirectory)
{
    bool ok = false;
    auto shader = std::make_unique<TykShader>(kHeaderBase, path, Util::changeExtension(path, ""), ok);
    // The test for an empty directory is needed because find() with an empty string matches every
    // path, which would make each shader count as an add-on.
    shader->mBuiltIn = addOnsDirectory.empty() || path.find(addOnsDirectory) == std::string::npos;
    return shader;
}

std::unique_ptr<TykShader> ShaderCatalogue::makeDrawShader(const std::string& basePath)
{
    bool ok = false;
    if (Util::fileExists(basePath + ".frag"))
        return std::make_unique<TykShader>(basePath, ok);
    // "shaders/Foo" without a Foo.frag falls back to "shaders/Standard.frag". Without a slash,
    // find_last_of() returns npos, adding 1 wraps to 0, and the name is plain "Standard.frag".
    const std::string standard = basePath.substr(0, basePath.find_last_of('/') + 1) + "Standard.frag";
    return std::make_unique<TykShader>(basePath, standard, basePath, ok);
}

TykShader* ShaderCatalogue::find(const std::vector<TykShader*>& list, const std::string& name, const char* role) const
{
    // The role is part of the remembered key, so a name missing from two lists is reported for
    // each. The insert stands last in the condition, so a lookup in an empty list does not use up
    // the one warning.
    TykShader* shader = findByShortName(list, name);
    // An empty list is one not found yet (before the start-up's discovery, or without
    // shaders): a name missing from it is no news.
    if (!shader && !list.empty() && mReportedMissing.insert(std::string(role) + "/" + name).second)
        Loggin::instance()(LOG_WARN, "The %s shader \"%s\" wasn't found\n", role, name.c_str());
    return shader;
}

TykShader* ShaderCatalogue::getBlendShader(const std::string& name) const
{
    if (TykShader* shader = find(mBlendShaders, name, "blend"))
        return shader;
    // Blend lookups fall back to the first shader in the list, after the warning; the other
    // getters return null for an unknown name, so their callers must check.
    return mBlendShaders.empty() ? nullptr : mBlendShaders.front();
}

TykShader* ShaderCatalogue::getPostShader(const std::string& name) const
{
    return find(mPostShaders, name, "post-effect");
}

TykShader* ShaderCatalogue::getDrawShader(const std::string& name) const
{
    return find(mDrawShaders, name, "draw");
}

TykShader* ShaderCatalogue::getGlowShader(const std::string& name) const
{
    return find(mGlowShaders, name, "glow");
}

TykShader* ShaderCatalogue::getPixelToolShader(const std::string& name) const
{
    return find(mPixelToolShaders, name, "pixel-tool");
}

std::vector<ShaderCatalogue::Group> ShaderCatalogue::getPostShaderLists() const
{
    // The map sorts the groups by category name, while shaders within a group keep their order
    // from mPostShaders.
    std::map<std::string, std::vector<TykShader*>> byCategory;
    for (TykShader* shader : mPostShaders)
        byCategory[shader->mCategory].push_back(shader);
    return std::vector<Group>(byCategory.begin(), byCategory.end());
}

std::vector<ShaderCatalogue::Group> ShaderCatalogue::getBlendShaderLists(const std::string& addOnsDirectory) const
{
    Group builtIn{"Built-In", {}}, addOns{"Add-Ons", {}};
    for (TykShader* shader : mBlendShaders) {
        // A shader whose path holds "./Add-Ons" but not the given directory lands in neither
        // group.
        if (!addOnsDirectory.empty() && shader->mBaseName.find(addOnsDirectory) != std::string::npos)
            addOns.second.push_back(shader);
        else if (shader->mBaseName.find("./Add-Ons") == std::string::npos)
            builtIn.second.push_back(shader);
    }
    // The built-in group is returned even when it is empty, the add-ons group only when it has
    // shaders.
    std::vector<Group> groups{builtIn};
    if (!addOns.second.empty())
        groups.push_back(addOns);
    return groups;
}

ShaderCatalogue::LogResult ShaderCatalogue::saveShaderLogs(const std::string& folder)
{
    LogResult result;
    // The two parts are joined as they are, without adding a separator.
    const std::string path = folder + kLogFileName;
    Loggin& log = Loggin::instance();
    log(LOG_ECHO, "Writing shader logs to %s\n", path.c_str());

    std::string text = kLogHeader;
    // The sections share one result, so latestError ends up with the last broken shader in writing
    // order: a broken final shader replaces an error from the post-process list.
    writeSection("\n\n__________________Post-Process Shaders____________________\n", mPostShaders, result.anyBroken,
                 text, result.latestError);
    writeSection("\n\n__________________Blend Shaders____________________\n", mBlendShaders, result.anyBroken, text,
                 result.latestError);
    writeSection("\n\n__________________Glow Shaders____________________\n", mGlowShaders, result.anyBroken, text,
                 result.latestError);
    writeShaderToLog(mGlowBlurShader, result.anyBroken, text, result.latestError);
    writeSection("\n\n__________________Pixel Tool Shaders____________________\n", mPixelToolShaders,
                 result.anyBroken, text, result.latestError);
    writeSection("\n\n__________________Draw Shaders____________________\n", mDrawShaders, result.anyBroken, text,
                 result.latestError);
    writeShaderToLog(mFinalShader, result.anyBroken, text, result.latestError);

    result.written = Util::writeFileAtomically(path, text.data(), int64_t(text.size())).ok();
    if (!result.written)
        log(LOG_WARN, "Couldn't open shader log file %s\n", path.c_str());
    gWriteShaderLogs = false;
    if (result.anyBroken)
        log(LOG_ECHO, "Shader compile errors were detected.  Check ShaderCompile.txt for messages\n");
    return result;
}

void ShaderCatalogue::setShaderDebugMode(bool on)
{
    if (!mFinalShader)
        return;
    // The define has to be set before reload() so that the reload can pick it up. Without a final
    // shader the call returns early and the wish is not remembered.
    mFinalShader->mDefines["DEBUG_MODE"] = on;
    mFinalShader->reload();
}
