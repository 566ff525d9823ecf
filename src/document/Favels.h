#pragma once
// The application and document object, one per process.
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
