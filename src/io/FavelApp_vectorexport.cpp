// The SVG export: the current display mode writes the document at the request's zoom,
// the text is saved whole through the atomic write, and the job remembers the
// request so that Export Again repeats it.
#include "document/Favels.h"

#include "foundation/UtilAlerts.h"
#include "geometry/FavelDrawer.h"

namespace {

// The request's SVG options, which Export Again repeats.
void takeOptions(ExportSettings& job, const ExportSettings& request)
{
    job.includeHiddenLayers = request.includeHiddenLayers;
    job.perLayerGlow = request.perLayerGlow;
    job.separateOutlines = request.separateOutlines;
    job.separateGrid = request.separateGrid;
    job.effectsMode = request.effectsMode;
    job.svgGroupColors = request.svgGroupColors;
    job.svgCombine = request.svgCombine;
    job.reservedValue = request.reservedValue;
    job.svgBleed = request.svgBleed;
    job.svgSnap = request.svgSnap;
    job.zoom = request.zoom;
}

} // namespace

bool FavelApp::exportSVG(const std::string& path, const ExportSettings& settings)
{
    FavelDrawer* drawer = getCurrentDrawer();
    if (!drawer) {
        Util::showAlert("There is no display mode to export the SVG file with.");
        return false;
    }
    startDataExport(1);
    takeOptions(mExport.settings, settings);
    RenderData render = getCurrentRenderData();
    render.zoom = settings.zoom;
    return finishDataExport(path, drawer->saveSVG(render, settings) + "\n");
}
