#pragma once
// The shaders of one GL context by role, as start-up finds them on disk: blend
// modes ("Normal" first), post effects, cell draw shaders, glow and pixel-tool
// shaders, the final output shader and the glow blur shader. Lookups by name, the
// menu groups, and the shader log written after a reload.
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class TykShader;

// Set when shaders were reloaded: the next frame rendered writes the shader log.
extern bool gWriteShaderLogs;

class ShaderCatalogue {
public:
    using Group = std::pair<std::string, std::vector<TykShader*>>;

    // What writing the shader log found.
    struct LogResult {
        bool written = false;
        bool anyBroken = false;
        // The compile log of the last broken shader written; empty when none is.
        std::string latestError;
    };

    static constexpr const char* kLogFileName = "ShaderCompile.txt";
    static constexpr const char* kHeaderBase = "./Resources/Shaders/Post Effects/Header";
    // The on-canvas warning after a log that holds errors.
    static constexpr const char* kErrorWarning = "Shader compile error\ndetected.  Check log for\nmore information.";

    ShaderCatalogue();
    // The catalogue owns its shaders.
    ~ShaderCatalogue();
    ShaderCatalogue(const ShaderCatalogue&) = delete;
    ShaderCatalogue& operator=(const ShaderCatalogue&) = delete;

    // A blend mode or post effect: the shared header followed by the effect file,
    // named after the file; marked built in unless it lies in the add-ons folder.
    static std::unique_ptr<TykShader> makeEffectShader(const std::string& path, const std::string& addOnsDirectory);
    // A cell draw shader from the files at basePath (".vert", ".frag"); one without a
    // fragment file of its own links the Standard draw shader's beside it.
    static std::unique_ptr<TykShader> makeDrawShader(const std::string& basePath);

    // By exact short name. An unknown blend mode gives the first ("Normal"); the
    // others give null, and the caller skips what needed the shader. A name that is
    // not found is logged the first time only, since lookups run every frame.
    TykShader* getBlendShader(const std::string& name) const;
    TykShader* getPostShader(const std::string& name) const;
    TykShader* getDrawShader(const std::string& name) const;
    TykShader* getGlowShader(const std::string& name) const;
    TykShader* getPixelToolShader(const std::string& name) const;

    // Post effects grouped by category, groups in byte order of their names (the
    // group without a category first), list order inside a group.
    std::vector<Group> getPostShaderLists() const;
    // "Built-In", then "Add-Ons" when it has members; blend modes from the old
    // "./Add-Ons" folder are left out.
    std::vector<Group> getBlendShaderLists(const std::string& addOnsDirectory) const;

    // Compiles where needed and writes every shader's compile log to
    // ShaderCompile.txt in the folder; clears gWriteShaderLogs.
    LogResult saveShaderLogs(const std::string& folder);

    // Switches the final shader's DEBUG_MODE define; it compiles again at next use.
    void setShaderDebugMode(bool on);

    TykShader* mFinalShader = nullptr;
    std::vector<TykShader*> mBlendShaders;
    std::vector<TykShader*> mPostShaders;
    std::vector<TykShader*> mDrawShaders;
    std::vector<TykShader*> mGlowShaders;
    std::vector<TykShader*> mPixelToolShaders;
    TykShader* mGlowBlurShader = nullptr;
    // Where the shader open dialog starts: the folder of the last file picked in it.
    std::string lastShaderFolder;

private:
    TykShader* find(const std::vector<TykShader*>& list, const std::string& name, const char* role) const;

    mutable std::set<std::string> mReportedMissing;
};

// Compiles the shader if needed (enable and disable) and appends its compile log
// to text; a broken shader sets errorFound and becomes the latest error. A null
// shader does nothing.
void writeShaderToLog(TykShader* shader, bool& errorFound, std::string& text, std::string& latestError);
