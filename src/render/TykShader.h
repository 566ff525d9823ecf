#pragma once
// A GLSL 1.20 program made from source files on disk, with the annotations those
// files carry (parameters, presets, description, category, padding and flags).
// A reload compares the prepared texts with those last used; when any changed it
// re-reads the annotations, and the next enable() compiles and links anew.
#include "foundation/QMath.h"
#include "layers/ShaderProperties.h"
#include "render/GLContextRef.h"
#include "render/ShaderAnnotations.h"

#include <GL/glew.h>

#include <map>
#include <string>
#include <vector>

class TykShader : public ShaderFlags {
public:
    // Reads base + ".vert" and base + ".frag"; compiling waits for the first enable().
    TykShader(const std::string& basePath, bool& ok);
    // The same with one more fragment file after the base's, named name: the files are
    // read once, where linking after construction reads the base's twice.
    TykShader(const std::string& basePath, const std::string& linkedFragment, const std::string& name, bool& ok);
    // Deletes the program and shader objects while their context is current.
    ~TykShader();
    TykShader(const TykShader&) = delete;
    TykShader& operator=(const TykShader&) = delete;

    // Names the shader (and its short name) without changing its source files.
    void setBaseName(const std::string& path);
    // The file name of the base without its folder, "_" shown as " ".
    std::string genShortName() const;

    // Re-reads the source files; a change raises the load version.
    void reload();
    // Appends a file to that stage (once) and reloads.
    void linkFragmentShader(const std::string& path);
    void linkVertexShader(const std::string& path);

    // Compiles and links in the current context; called by enable() when needed.
    void glInit();
    // Makes the program current, compiling first when the sources changed; a broken
    // shader binds nothing.
    void enable();
    static void disable();

    // Set a uniform of this program while it is current; ignored while broken.
    void setIntParameter(const std::string& name, int value);
    void setInt2Parameter(const std::string& name, int a, int b);
    void setFloatParameter(const std::string& name, float value);
    void setFloat2Parameter(const std::string& name, float a, float b);
    void setFloat3Parameter(const std::string& name, float a, float b, float c);
    void setFloat4Parameter(const std::string& name, float a, float b, float c, float d);
    void setMatrixParameter(const std::string& name, const QMath::Matrix& matrix);

    // Sets every uniform of the set at a (fractional) frame; uniforms the set lacks
    // get the shader's own defaults.
    void applyUniforms(const ShaderProperties& properties, float time);
    // The passes of an effect: its "Render_Passes" default, else 1.
    int getNumPasses() const;
    // Whether the linked program reads the uniform (the compiler drops unused ones).
    bool hasUniform(const std::string& name) const { return uniformLocation(name) != -1; }

    // Beyond this many passes an effect's annotation is not believed.
    static constexpr int kMaxPasses = 64;
    // At most this many source files make one stage.
    static constexpr int kMaxFilesPerStage = 1024;

    // The shader's own parameter set, filled from the annotations: the template
    // from which layers and brushes copy theirs.
    ShaderProperties mProperties;
    std::string mShortName;
    std::string mBaseName;
    GLuint mProgram = 0;
    GLuint mVertexShader = 0;
    GLuint mFragmentShader = 0;
    int mLinkedVersion = 0;
    int mBroken = 0;
    std::string mCompileLog;
    std::vector<std::string> mFragmentFiles;
    std::vector<std::string> mFragmentSources;
    std::vector<std::string> mVertexFiles;
    std::vector<std::string> mVertexSources;
    unsigned char mHasFragment = 0;
    unsigned char mHasVertex = 0;
    // Names set to true are defined as 1 in every source file.
    std::map<std::string, bool> mDefines;
    int mLoadVersion = 0;

private:
    // Re-reads one stage into its sources; true when any text is new or different.
    bool reloadStage(const std::vector<std::string>& files, std::vector<std::string>& sources);
    void parseAnnotations();
    // Compiles one stage into object; false when the compiler reports failure.
    bool compileStage(GLenum type, const std::vector<std::string>& sources, const char* stageName, GLuint& object,
                      std::string& collected);
    bool linkProgram(std::string& collected);
    void deleteGLObjects();
    GLint uniformLocation(const std::string& name) const;

    GLContextRef mContext;
};
