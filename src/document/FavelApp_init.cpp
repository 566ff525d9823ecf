// The application object: its two start-up stages and quitting.
#include "document/Favels.h"

#include "brush/PixelBrush.h"
#include "document/AppModelHooks.h"
#include "document/GridMemory.h"
#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "geometry/FavelDrawer.h"
#include "foundation/Prefs.h"
#include "foundation/Settings.h"
#include "foundation/UserFolders.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilDesktop.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"
#include "render/GLCaps.h"
#include "render/GLRequirements.h"
#include "render/GLResources.h"
#include "render/RenderPipeline.h"
#include "render/ShaderCatalogue.h"
#include "textures/AppTextureHost.h"
#include "tools/ToolBase.h"

#include <QFile>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <ctime>
#include <new>

namespace {
// A stored size outside 0..16384 (negative ones included) becomes 512; then 128..16384.
int gridSizeFrom(int stored)
{
    using namespace GridLimits;
    const int size = static_cast<unsigned>(stored) > static_cast<unsigned>(kMaxSide) ? kDefaultSide : stored;
    return std::clamp(size, kMinSide, kMaxSide);
}

// Colours are stored as RRGGBB or RRGGBBAA; anything else is not a colour.
bool isHexColour(const std::string& text)
{
    return (text.size() == 6 || text.size() == 8) &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// The grid the preferences ask for, shrunk to what the machine can hold; the user
// is told when it had to shrink.
void fitGridToMemory(uint64_t budget)
{
    const QMath::IVec2 fitted = GridMemory::fit(FavelApp::FAVEL_WIDTH, FavelApp::FAVEL_HEIGHT, budget);
    if (fitted.x == FavelApp::FAVEL_WIDTH && fitted.y == FavelApp::FAVEL_HEIGHT)
        return;
    const std::string message =
        Util::swf("There isn't enough memory for a largest canvas of %i x %i cells, so Favels uses %i x %i cells "
                  "instead.  You can choose a smaller largest canvas in the Preferences.",
                  FavelApp::FAVEL_WIDTH, FavelApp::FAVEL_HEIGHT, fitted.x, fitted.y);
    Loggin::instance()(LOG_WARN, "%s\n", message.c_str());
    FavelApp::FAVEL_WIDTH = fitted.x;
    FavelApp::FAVEL_HEIGHT = fitted.y;
    Util::showAlert(message, false, false, 0.0f, true);
}

std::string supportLink(const char* label)
{
    return std::string("<a href=\"") + GLRequirements::kSupportPage + "\">" + label + "</a>";
}
} // namespace

FavelApp::FavelApp() = default;

FavelApp& FavelApp::instance()
{
    static FavelApp app;
    // Built after the application and so gone before it: the hooks never reach a
    // destroyed application.
    static AppModelHooks hooks(app);
    return app;
}

// The GL objects outlive the context they were made in (the process ends right
// after this), so they are left to the driver instead of being deleted without it.
// The document's cels and layers go with it, after the application's other parts:
// what they ask on their way out the stand-alone document answers.
FavelApp::~FavelApp()
{
    installCelDocument(nullptr);
    if (mGLResources && mGLResources->ready)
        mGLResources.release();
    clearUndo();
    for (FavelDrawer* drawer : mDrawers)
        delete drawer;
    releaseDocumentBuffers();
}

void FavelApp::readGridSize()
{
    const Prefs& prefs = Prefs::instance();
    FAVEL_WIDTH = gridSizeFrom(prefs.MaxCanvasWidth);
    FAVEL_HEIGHT = gridSizeFrom(prefs.MaxCanvasHeight);
    std::printf("read canvas size:  %i x %i\n", FAVEL_WIDTH, FAVEL_HEIGHT);
}

void FavelApp::earlyInit()
{
    ScopedBlock block("FavelApp::earlyInit");
    if (!Util::fileExists(Loggin::logDirectory() + ShaderCatalogue::kLogFileName))
        Util::migrateLogDirectory();
    mFastCompositing = true;
    clearCels();
    clearLayers();
    Prefs::loadAtStartup();
    readGridSize();
    fitGridToMemory(GridMemory::defaultBudget());
    checkPreviousCrash();
    mDocDirectory = Prefs::instance().LastFVDDir;
    if (mDocDirectory.empty())
        mDocDirectory = Util::getDefaultSaveDir(false);
}

// A previous run that died inside its first shader test turns shaders off for good;
// any other crash offers the log to the user.
void FavelApp::checkPreviousCrash()
{
    Loggin& log = Loggin::instance();
    if (!log.crashDetected())
        return;
    if (log.findInCrashLog("Begin first shader enable") && !log.findInCrashLog("First shader enable successful")) {
        log(LOG_INFO, "Favels crashed while loading shaders.  Flagging no shaders in preferences\n");
        Prefs::instance().ShaderCrashDetected2 = true;
        Prefs::instance().setCallback();
        Util::showAlert("It appears that Favels crashed while initializing shaders.  Shaders will be disabled for "
                        "future launches. " +
                            supportLink("Click for more info."),
                        false, false, 0.0f, true);
        return;
    }
    if (Util::showAlert("It appears that Favels crashed while starting up.  Would you like to help Ostrelin out by "
                        "sending them your log file?  Click \"Yes\" to show your Favels-crash-log file.    Learn "
                        "more at the " +
                            supportLink("Favels Support Page."),
                        true, true, 0.0f, true))
        Util::openURL("file:/" + Loggin::logDirectory());
}

void FavelApp::init()
{
    Loggin& log = Loggin::instance();
    const Prefs& prefs = Prefs::instance();
    log(LOG_ECHO, "Launch Count:  %i\n", prefs.LaunchCount);
    log(LOG_ECHO, "Max canvas:  %i x %i\n", FAVEL_WIDTH, FAVEL_HEIGHT);
    const std::time_t now = std::time(nullptr);
    const std::tm local = *std::localtime(&now);
    log(LOG_ECHO, "Running Favels on %i-%i-%i %02i:%02i\n", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900,
        local.tm_hour, local.tm_min);
    mTick = TickState();
    setupTools();
    ScopedBlock block("Init Favel App");
    {
        ScopedBlock stage("Init Favel points");
        GLCaps::setGLVersion(1.1f);
        mTick.autosaveCountdown = TickState::kFirstAutosaveDelay;
    }
    {
        ScopedBlock stage("Init 3");
        mOutlineWidth = prefs.OutlineToolWidth;
    }
    {
        ScopedBlock stage("Allocate Favel stuff");
        resetDocumentSettings();
        buildGlowTexture();
        allocateFavelArrays();
        updateSLUT();
        mView.setWindowSize(1000, 700);
    }
    {
        ScopedBlock stage("Init 4");
        readStartupPreferences();
        bool alwaysRedraw = false;
        Settings::instance().getValue("alwaysDoFullRedraw", alwaysRedraw);
        mTick.alwaysRedraw = alwaysRedraw;
        mLightupAmount = 0.0f;
        mLightupRate = 1.0f;
        mLightupCountdown = 0.0f;
    }
    ScopedBlock stage("Init 5");
    makeTexturer();
    newFile();
    mBrushOpacity = 1.0f;
    setBrushSize(1);
    mClickMode = PAINT;
    mTabletMode = prefs.TabletMode;
    loadFinalShader();
    discoverShaders();
    mView.endZoomAnimation();
    updateInterfaceForCurrentVersion();
    mNeedsSave = false;
    mAutosavePending = false;
    clearStrokeMask(true);
}

// The per-cell arrays are made once, at the grid size (the stroke mask at its first
// use); when the memory is not there after all, the grid shrinks until they fit and
// the user is told.
void FavelApp::allocateFavelArrays()
{
    for (;;) {
        const size_t cells = size_t(FAVEL_WIDTH) * size_t(FAVEL_HEIGHT);
        try {
            mDocument.mSLUT.assign(cells, -1);
            return;
        } catch (const std::bad_alloc&) {
            mDocument.mSLUT = std::vector<int64_t>();
            if (FAVEL_WIDTH <= GridMemory::kMinSide && FAVEL_HEIGHT <= GridMemory::kMinSide)
                throw;
            fitGridToMemory(GridMemory::bytesFor(FAVEL_WIDTH, FAVEL_HEIGHT) / 2);
        }
    }
}

void FavelApp::readStartupPreferences()
{
    const Prefs& prefs = Prefs::instance();
    if (isHexColour(prefs.ForegroundColor))
        mForegroundColor = Util::colorFromZiz(prefs.ForegroundColor);
    if (isHexColour(prefs.BackgroundColor)) {
        const QMath::Vec4 background = Util::colorFromZiz(prefs.BackgroundColor);
        mBackgroundColor = QMath::Vec4(background.x, background.y, background.z, 1.0f);
    }
    mDropReturnToPrevious = prefs.SwitchDropperTool;
    mDropFinalColor = prefs.WYSIWYGColorDrop;
    mForegroundGrey = prefs.ForegroundGrey;
    mBackgroundGrey = prefs.BackgroundGrey;
    mPixelBrushSize = prefs.PixelBrushSize;
    mPixelEraserSize = prefs.PixelEraserSize;
}

void FavelApp::quit(bool keepAutosave)
{
    ScopedBlock block("FavelApp::quit");
    Prefs& prefs = Prefs::instance();
    prefs.ForegroundColor = mForegroundColor.toZiz();
    prefs.BackgroundColor = QMath::Vec4(mBackgroundColor.x, mBackgroundColor.y, mBackgroundColor.z, 1.0f).toZiz();
    prefs.OutlineToolWidth = mOutlineWidth;
    prefs.ForegroundGrey = mForegroundGrey;
    prefs.BackgroundGrey = mBackgroundGrey;
    if (prefs.LaunchCount < INT_MAX) // the count stops at its largest value
        ++prefs.LaunchCount;
    prefs.PixelBrushSize = mPixelBrushSize;
    prefs.PixelEraserSize = mPixelEraserSize;
    prefs.setCallback();
    saveCurrentBrushes();
    PixelBrush::saveSharedSettings();
    prefs.TabletMode = mTabletMode;
    prefs.SwitchDropperTool = mDropReturnToPrevious;
    prefs.WYSIWYGColorDrop = mDropFinalColor;
    prefs.write();
    if (!keepAutosave)
        QFile::remove(Util::toQPath(getAutosaveName()));
}
