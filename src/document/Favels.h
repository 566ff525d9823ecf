#pragma once
// The application and document object, one per process.
#include "foundation/QMath.h"
#include "render/ShaderCatalogue.h"

#include <string>

// STAND-IN: for the application and document object; it holds only what start-up,
// the main window's tick, the canvas and quitting need until the document model exists.
class FavelApp {
public:
    static FavelApp& instance();

    // The cell grid's columns and rows: 512 until earlyInit reads them from the
    // preferences, then fixed for the run.
    static int FAVEL_WIDTH;
    static int FAVEL_HEIGHT;

    // The two start-up stages, run by the main window's constructor in this order.
    void earlyInit();
    void init();
    // The periodic update; true when the canvas must be redrawn.
    bool update(float dt);
    // Stores the preferences; keepAutosave keeps the autosave file.
    void quit(bool keepAutosave);

    // The canvas's GL context is current; its resources are made once per context.
    void setGLContext(int id);
    // The canvas's paint.
    void draw();

    // The option --hide26: the scatter amounts that newer versions added go to 0.
    void hide26Stuff();
    static std::string getSplashImage();

    bool capslock() const { return mCapsLock; }
    void setCapslock(bool on) { mCapsLock = on; }
    bool tabletContact() const { return mTabletContact; }
    void setTabletContact(bool on) { mTabletContact = on; }

    FavelApp(const FavelApp&) = delete;
    FavelApp& operator=(const FavelApp&) = delete;

    // The render pipeline's share of the application (src/render/FavelApp_gl.cpp,
    // src/render/FavelApp_shaders.cpp).
    // STAND-IN: for the on-canvas warning; it logs the text and keeps it for the canvas.
    void showWarning(const std::string& text);
    float getGLVersion() const;
    // Lights the grid up for a moment when the LightUpGrid preference is on.
    void setLightupGrid();
    // The shaders of the canvas's context, as shader discovery files them.
    ShaderCatalogue& getShaderCatalogue() { return mShaders; }
    TykShader* getBlendShader(const std::string& name) const;
    TykShader* getPostShader(const std::string& name) const;
    TykShader* getDrawShader(const std::string& name) const;
    TykShader* getGlowShader(const std::string& name) const;
    TykShader* getPixelToolShader(const std::string& name) const;
    std::vector<ShaderCatalogue::Group> getPostShaderLists() const;
    std::vector<ShaderCatalogue::Group> getBlendShaderLists() const;
    // Writes ShaderCompile.txt to the log folder and warns about broken shaders.
    void saveShaderLogs();
    void setShaderDebugMode(bool on);
    void setShaderTestMode(bool on);

    std::string mWarningText;
    float mWarningTime = 0.0f;
    // The latest broken shader's compile log; the canvas shows it with ShowShaderErrors.
    std::string mShaderErrorText;
    bool mGLProfiling = false;
    bool mShaderDebugMode = false;
    bool mShaderTestMode = false;
    // From the current layer's coordinates to canvas coordinates.
    QMath::Matrix mCurrentLayerTransform;
    bool mGridLitUp = false;
    float mLightupAmount = 0.0f;
    float mLightupRate = 1.0f;
    float mLightupCountdown = 0.0f;
    static constexpr float kLightupDuration = 0.5f;
    ShaderCatalogue mShaders;

private:
    FavelApp() = default;
    static void readGridSize();

    int mGLContext = -1;
    int mTicksWithGL = 0;
    bool mNeedsRedraw = true;
    bool mCapsLock = false;
    bool mTabletContact = false;
    float mBrushScatter = 0.0f;
    float mEraserScatter = 0.0f;
};
