// Script commands that turn pictures into cells and the document into pictures: image
// import, exports run to their end inside the command, renders loaded back as a layer
// or kept as animation frames, and the difference of two image files. Every export
// here starts from default settings; the script's own export settings are not used.
#include "scripting/ScriptCommandList.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilGUIHooks.h"
#include "foundation/UtilStrings.h"
#include "foundation/UtilXml.h"
#include "io/AnimationFiles.h"
#include "io/ImageFiles.h"
#include "io/ImageProcessing.h"
#include "io/MultiImageWriters.h"

#include <algorithm>
#include <cmath>

namespace {

ScriptResult usage(const char* text) { return ScriptResult(ScriptResultStatus::WrongArgumentCount, text); }

constexpr float kSmallestZoom = 0.01f;
constexpr float kLargestZoom = 1024.0f;

// Argument 0 is the command word. The token is indexed without a check, so the caller has to test
// the count first. A zoom of 0 becomes 0.01 and one of 5000 becomes 1024.
float zoomArgument(const ScriptCall& call, int argument)
{
    return std::clamp(Util::stringToFloat(call.tokens[size_t(argument)]), kSmallestZoom, kLargestZoom);
}

// NoAA anywhere in the filled line turns the oversampling off.
int oversampling(const ScriptCall& call) { return Util::CIFind(call.line.text, "NoAA") >= 0 ? 1 : 2; }

ExportSettings stillImage(const std::string& path, float zoom, int aaFactor)
{
    ExportSettings settings;
    settings.path = path;
    settings.zoom = zoom;
    settings.aaFactor = uint8_t(aaFactor);
    return settings;
}

// The shift belongs to the app's export state and not to ExportSettings, so it outlasts the
// command that set it until something puts it back.
void setRenderOffset(FavelApp& app, float x, float y)
{
    app.mExport.pixelOffsetX = x;
    app.mExport.pixelOffsetY = y;
    app.mExport.pixelOffsetMode = 0;
}

// Every tile rendered and the file written before the next line runs; false when the
// export could not start or its file was not written. Later exports from the menus
// come out unshifted.
bool exportToTheEnd(FavelApp& app, const ExportSettings& settings)
{
    // This only starts the export. The pieces are made by exportNextPiece, with a wait for the
    // writer after each one that leaves more to do, and the written flag is read once no piece is
    // left.
    bool written = app.exportImage(settings);
    if (written) {
        while (app.exportNextPiece())
            app.mExport.waitForWriter();
        written = app.mExport.written;
    }
    // Reached also when the export did not start, so a failed command leaves no shift behind.
    setRenderOffset(app, 0.0f, 0.0f);
    return written;
}

// One fixed name: each render replaces the one before, so a caller has to load the picture before
// the next render.
std::string renderFile() { return Loggin::logDirectory() + "tempFile.png"; }

// The render zoom is given, not the document's pixel resolution.
bool renderToFile(ScriptCall& call, float zoom)
{
    return exportToTheEnd(call.app, stillImage(renderFile(), zoom, oversampling(call)));
}

} // namespace

ScriptResult scriptImportImage(ScriptCall& call)
{
    if (call.count < 4)
        return usage("ImportImage <filenameInQuotes> <mode:  OneToOne, Scaled, Sampled> <Scale, needed but unused "
                     "w/OneToOne>");
    const std::string& word = call.tokens[2];
    // A word other than Sampled or Scaled, a misspelt one included, gives OneToOne and no error.
    const FavelApp::ImportMode mode = Util::CICompare(word, "Sampled")  ? FavelApp::Sampled
                                      : Util::CICompare(word, "Scaled") ? FavelApp::Scaled
                                                                        : FavelApp::OneToOne;
    const float scale = Util::stringToFloat(call.tokens[3]);
    const ScriptResult answer = scriptAskToGoOn();
    if (answer.failed())
        return answer;
    FavelApp& app = call.app;
    const std::string path = app.fileNameForScripting(call.tokens[1]);
    const ImageData image = Util::loadImage(path, false);
    // Tested before mInputFile changes, so a picture that can't be loaded leaves both the document
    // and the remembered input name alone.
    if (!image.valid)
        return ScriptResult(ScriptResultStatus::FileOpenError, path);
    // scriptExportImage compares its target with this name to decide whether to ask before
    // replacing the file.
    app.mScripting.mInputFile = path;
    app.importImage(image, mode, scale);
    return ScriptResult();
}

ScriptResult scriptExportImage(ScriptCall& call)
{
    if (call.count < 3)
        return usage("ExportImage <filename> <zoom> [noAA]");
    FavelApp& app = call.app;
    const float zoom = zoomArgument(call, 2);
    const int aa = oversampling(call);
    const std::string path = app.fileNameForScripting(call.tokens[1]);
    Loggin::instance()(LOG_ECHO, "Exporting to %s at zoom %.2f, AA %i\n", path.c_str(), zoom, aa);
    const ScriptingData& scripting = app.mScripting;
    // The alert comes last in the condition, so it is shown only when the target is the input file
    // and SetOverwrite has not run. The paths are compared as text. Declining returns Canceled,
    // which stops the script, and does so before the render offset is touched.
    if (!scripting.mInputFile.empty() && path == scripting.mInputFile && !scripting.mOverwrite &&
        !Util::showAlert(Util::swf("Replace input file %s with an exported file?  Use \"SetOverwrite\" at the top of "
                                   "your script to do this automatically",
                                   path.c_str()),
                         true))
        return ScriptResult(ScriptResultStatus::Canceled, "");
    // The shift is read from arguments 4 and 5 and needs both; with fewer, the export is
    // unshifted. Argument 3 has to be filled for them to land there, and a word without NoAA in it
    // keeps the oversampling on.
    const bool offset = call.count >= 6;
    setRenderOffset(app, offset ? Util::stringToFloat(call.tokens[4]) : 0.0f,
                    offset ? Util::stringToFloat(call.tokens[5]) : 0.0f);
    ExportSettings settings = stillImage(path, zoom, aa);
    // A document in pixel mode exports at its own pixel resolution.
    const DocData& doc = app.getDocData();
    // This replaces the zoom argument: with 16 pixels per cell, a script asking for zoom 4 gets
    // 16. The argument is still required by the count check.
    if (doc.vectorMode == 0 && doc.pixelsPerCell >= 1)
        settings.zoom = float(doc.pixelsPerCell);
    bool written;
    if (Util::CICompare(Util::getFileExtension(path), "svg")) {
        written = app.exportSVG(path, settings);
        // The SVG is written in a single call that bypasses exportToTheEnd, so the shift has to be
        // put back here.
        setRenderOffset(app, 0.0f, 0.0f);
    } else {
        written = exportToTheEnd(app, settings);
    }
    return written ? ScriptResult() : scriptRefusal("Couldn't export " + path);
}

// Affects only the exports that come after it, hence the advice in the alert to put it at the top
// of the script.
ScriptResult scriptSetOverwrite(ScriptCall& call)
{
    call.app.mScripting.mOverwrite = true;
    return ScriptResult();
}

// Rendered at a whole zoom, then scaled to the zoom asked for.
ScriptResult scriptRenderToCanvasBackground(ScriptCall& call)
{
    if (call.count < 2)
        return usage("RenderToCanvasBackground <zoom> [noAA]");
    const float zoom = zoomArgument(call, 1);
    // The cast drops the fraction: a zoom of 2.5 renders at 2 and is then scaled by 1.25. A zoom
    // of 0.5 would become 0, so it renders at 1 and is scaled by 0.5.
    const int whole = std::max(1, int(zoom));
    Loggin::instance()(LOG_ECHO, "Rendering to canvas background!\n");
    const std::string path = renderFile();
    if (!renderToFile(call, float(whole)))
        return scriptRefusal("Couldn't render the document");
    if (zoom != float(whole)) {
        Loggin::instance()(LOG_ECHO, "Rescaling image from zoom of %i to zoom of %.3f prior to importing as canvas image\n",
                           whole, zoom);
        // The scaled picture goes back under the same name, so the canvas image below is loaded
        // from one path whether or not scaling took place.
        const ImageData render = Util::loadImage(path, false);
        if (render.valid)
            Util::saveImage(render.pixels, render.width, render.height, path, zoom / float(whole), false, false);
    }
    call.app.loadCanvasImage(path, true);
    Util::updateGUIValues(true);
    return ScriptResult();
}

ScriptResult scriptRenderAnimationFrame(ScriptCall& call)
{
    if (call.count < 2)
        return usage("RenderAnimationFrame <zoom> [noAA]");
    Loggin::instance()(LOG_ECHO, "Rendering animation frame\n");
    // After a failed render the file is not loaded, because an earlier picture may still lie under
    // that name and would pass for the new frame.
    const ImageData frame = renderToFile(call, zoomArgument(call, 1)) ? Util::loadImage(renderFile(), false) : ImageData();
    if (!frame.valid)
        return ScriptResult(ScriptResultStatus::FileOpenError, renderFile());
    // Frames are kept in the order of the calls. scriptSaveAnimation leaves them in place, so a
    // script making a second animation has to clear them first.
    call.app.mScripting.mRenderedImages.push_back(frame);
    return ScriptResult();
}

ScriptResult scriptClearAnimationFrames(ScriptCall& call)
{
    call.app.mScripting.mRenderedImages.clear();
    return ScriptResult();
}

// An animated GIF at a frame rate, any other name a sprite sheet of rows.
ScriptResult scriptSaveAnimation(ScriptCall& call)
{
    if (call.count < 2)
        return usage("SaveAnimation <filename--PNG or GIF> [<frame rate for GIF or row count for spritesheet>]");
    const std::vector<ImageData>& rendered = call.app.mScripting.mRenderedImages;
    // The sprite sheet's clamp below depends on this: without frames its upper bound would be 0,
    // under the lower bound of 1, which std::clamp does not allow.
    if (rendered.empty())
        return scriptRefusal("No frames to save");
    // Only the quotes are taken off; unlike the export command, this one neither calls
    // fileNameForScripting nor asks before replacing the input file.
    const std::string path = Util::removeSurroundingQuotes(call.tokens[1]);
    std::vector<ImageLayer> frames(rendered.size());
    for (size_t i = 0; i < rendered.size(); ++i)
        frames[i].image = rendered[i];
    if (Util::CICompare(Util::getFileExtension(path), "GIF")) {
        float rate = 5.0f;
        if (call.count >= 3) {
            rate = Util::stringToFloat(call.tokens[2]);
            Loggin::instance()(LOG_ECHO, "Read frame rate %.2f\n", rate);
        }
        // A rate of 0 becomes 0.1 and one of 60 becomes 49; the log line above shows the rate as
        // it was read.
        if (!Util::writeAnimatedGIF(frames, path, std::clamp(rate, 0.1f, 49.0f), true, true))
            return scriptRefusal("Error saving animated GIF!");
        return ScriptResult();
    }
    // The same argument that is a frame rate for a GIF is a row count here. With 6 frames, 0 rows
    // become 1 and 10 become 6, so there are never more rows than frames.
    const int rows = call.count >= 3 ? scriptCut(call, 2, 0.0) : 1;
    if (!Util::writeSpriteSheet(frames, path, std::clamp(rows, 1, int(frames.size())), nullptr, 0))
        return scriptRefusal("Error saving animated image!");
    return ScriptResult();
}

ScriptResult scriptCompareImages(ScriptCall& call)
{
    if (call.count < 3)
        return usage("CompareImages <filename> <filename>");
    const float difference = Util::compareImages(Util::removeSurroundingQuotes(call.tokens[1]),
                                                 Util::removeSurroundingQuotes(call.tokens[2]));
    // The difference is passed on as text, and the command answers Ok however large it is; judging
    // the value is left to the script.
    call.app.mScripting.mReturnValue = Util::floatToString(difference);
    Loggin::instance()(LOG_ECHO, "Scripting Image diff:  %s and %s:  %.2f\n", call.tokens[1].c_str(), call.tokens[2].c_str(),
                       difference);
    return ScriptResult();
}
