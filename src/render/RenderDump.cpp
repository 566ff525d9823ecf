/*
 * Collects a text report of one scene in memory and writes it out at the end, along with images
 * saved as they come up. The constructor adds the view and the planned path, the caching code
 * appends through verdicts, addFinalPath adds the steps to be run, and write closes the report
 * with the log. That order of calls is the order of the sections in the file.
 */
#include "render/RenderDump.h"

#include "document/Layer.h"
#include "foundation/Loggin.h"
#include "foundation/Refusal.h"
#include "foundation/UtilFiles.h"
#include "foundation/UtilStrings.h"
#include "render/UtilFBO.h"

std::string RenderDump::folder() { return Loggin::logDirectory() + "RenderPath/"; }

RenderDump::RenderDump(const Document& document, const std::string& layerTree, const RenderData& render,
                       const RenderPath& path)
{
    // This marker goes to the log, not the report, and shows where the scene begins once write
    // appends the log.
    Loggin::instance()(LOG_INFO, "\n--------------Start Renderpath Export------------------------\n");
    mText = "-------------View Info-------------\n";
    mText += Util::stringWithFormat("Selected Layer: %s\n", render.layer ? render.layer->mStatic.name.c_str() : "None");
    mText += Util::stringWithFormat("Viewport:  %i x %i.  Padding: %i\n", render.width, render.height, render.paddingX);
    mText += Util::stringWithFormat("Zoom: %.2f.  Pixel Rez: %.1f   Post Zoom  %.2f\n", double(render.zoom),
                                    double(render.pixelSnapScale), double(render.postZoom));
    mText += Util::stringWithFormat("Pan:  %.2f x %.2f\n", double(render.panX), double(render.panY));
    mText += "----------Layer Tree----------\n" + layerTree;
    mText += "\nInitial Render Path:\n";
    for (size_t i = 0; i < path.steps.size(); ++i)
        mText += Util::stringWithFormat("%i  %s\n", int(i), path.steps[i].toString(document).c_str());
    mText += "\n";
}

void RenderDump::addFinalPath(const Document& document, const CachedScene& scene)
{
    mText += "\nFinal Render Path:\n";
    // Step numbers are indices into the scene's own list, so they need not match the planned
    // path's; the second test stops at the list's end if lastStep lies beyond it.
    for (int i = scene.firstStep; i <= scene.lastStep && i < int(scene.steps.size()); ++i)
        mText += Util::stringWithFormat("%i:  %s\n", i, scene.steps[size_t(i)].toString(document).c_str());
}

void RenderDump::write()
{
    // The log is read this late so that it includes messages from the scene's drawing.
    mText += "\n------------------------Full Log---------------\n" + Loggin::instance().fullLog() + "\n";
    const std::string path = folder() + "steps/path.txt";
    Util::createDirectory(folder() + "steps");
    const Util::Result written = Util::writeFileAtomically(path, mText.data(), int64_t(mText.size()));
    if (!written.ok())
        Loggin::instance()(LOG_WARN, "The render path could not be written to %s: %s\n", path.c_str(),
                           written.message().c_str());
}

void RenderDump::saveImage(TykFBO* fbo, const std::string& name, const std::string& label)
{
    Util::exportFBO(fbo, folder() + name, label);
}
