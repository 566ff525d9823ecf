// The self-tests' exports: each image export runs the export engine to its end.
#include "mainwindow/SelfTests.h"

#include "document/Favels.h"

namespace {

constexpr int kSheetRows = 2;

} // namespace

// Starts the export and then drives it piece by piece until none is left. A refused start returns
// false at once; otherwise the engine's written flag decides, not the mere end of the loop.
bool ExportingSelfTestServices::runToTheEnd(const ExportSettings& settings)
{
    if (!mApp.exportImage(settings))
        return false;
    while (mApp.exportNextPiece())
        mApp.mExport.waitForWriter();
    return mApp.mExport.written;
}

bool ExportingSelfTestServices::exportSVG(const std::string& path, float zoom, float bleed)
{
    ExportSettings settings;
    settings.zoom = zoom;
    settings.svgBleed = bleed;
    return mApp.exportSVG(path, settings);
}

bool ExportingSelfTestServices::exportImage(const std::string& path, float zoom, bool spriteSheet)
{
    // Fields not set here keep the defaults of ExportSettings.
    ExportSettings settings;
    settings.path = path;
    settings.zoom = zoom;
    settings.type = spriteSheet ? 6 : 0;
    settings.sheetRows = kSheetRows;
    return runToTheEnd(settings);
}

bool ExportingSelfTestServices::loadAndExportFile(const std::string& document, const std::string& image, int width,
                                                  float aspect)
{
    mApp.loadAndExportFile(document, image, width, aspect);
    // The call's outcome is read from the export engine's flag.
    return mApp.mExport.written;
}

bool ExportingSelfTestServices::exportView(const std::string& path)
{
    ExportSettings settings;
    settings.path = path;
    // The zoom comes from the current view, not from the caller.
    settings.zoom = mApp.getCurrentRenderData().zoom;
    return runToTheEnd(settings);
}
