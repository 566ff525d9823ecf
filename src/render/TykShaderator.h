#pragma once
// The process-wide registry of shaders by name, and the check that the GPU offers
// shader objects at all.
#include <map>
#include <memory>
#include <string>

class TykShader;

class TykShaderator {
public:
    static TykShaderator& instance();

    // Whether the current context offers shader objects and GLSL; asked before
    // every compile.
    bool init();
    // The registered shader of that base path, made and registered on first request.
    TykShader* loadShader(const std::string& name);
    void reloadAll();

    TykShaderator();
    ~TykShaderator();
    TykShaderator(const TykShaderator&) = delete;
    TykShaderator& operator=(const TykShaderator&) = delete;

private:
    std::map<std::string, std::unique_ptr<TykShader>> mShaders;
    bool mSupported = false;
};
