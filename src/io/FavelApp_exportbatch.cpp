// Exports without the window: the last export again, and a document read and exported
// in one go.
#include "document/Favels.h"

#include "foundation/UtilGUIHooks.h"

#include <algorithm>

namespace {

constexpr float kMaxExportZoom = 1024.0f;

} // namespace

bool FavelApp::exportAgain()
{
    if (mExport.settings.path.empty())
        return false;
    // A copy is passed, so the argument does not alias the job's own settings while the export is
    // set up.
    const ExportSettings again = mExport.settings;
    exportImage(again);
    return true;
}

void FavelApp::loadAndExportFile(std::string documentPath, std::string outputPath, int width, float aspect)
{
    if (!read(documentPath, false))
        return;
    const QMath::Vec4 canvas = getCanvasArea();
    const float cw = canvas.z, ch = canvas.w, tx = canvas.x, ty = canvas.y;
    mDocument.mDocData.exportWidth = float(width);
    mDocument.mDocData.exportHeight = float(double(width) * (1.0 / double(aspect)));
    DocData::FocusFrame& f = mDocument.mDocData.focusFrame;
    if (aspect > 0.05f) {
        // A 40 by 20 canvas at aspect 1 is too wide: the frame is 20 wide, starts 10 in from the
        // left and keeps the full height. At aspect 4 the other branch makes it 10 high and 5
        // below the top, as y falls downwards.
        if (cw / ch > aspect) {
            const float w = aspect * ch;
            f.x0 = tx + (cw - w) * 0.5f, f.x1 = f.x0 + w, f.y0 = ty, f.y1 = ty - ch;
        } else {
            const float h = cw / aspect;
            f.x0 = tx, f.x1 = tx + cw, f.y0 = ty - (ch - h) * 0.5f, f.y1 = f.y0 - h;
        }
    }
    // Must follow the frame and export size, which the area is read from: 800 pixels over 20 units
    // give zoom 40.
    const float zoom = std::max(1.0f, std::min(kMaxExportZoom, float(width) / getCroppedExportArea().z));
    Util::redrawMainViewport("Loading and exporting file", true, false);
    ExportSettings settings;
    settings.path = outputPath;
    settings.zoom = zoom;
    settings.type = mDocument.mDocData.showTimeline ? 6 : 0;
    // The loop also polls through the background write, so a still image is finished with on
    // return.
    if (exportImage(settings))
        while (exportNextPiece()) {
        }
}
