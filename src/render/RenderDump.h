#pragma once
// The render-step dump of one scene, below the log folder's "RenderPath": the
// path file (the view, the layer tree, the planned path, the caching verdicts,
// the path run and the whole log) and the images of the steps and of the
// intermediate buffers. Only a scene drawn while the dump is armed makes one.
#include "document/RenderData.h"
#include "render/RenderStep.h"
#include "render/VerticalCache.h"

#include <string>

class Document;
class TykFBO;

class RenderDump {
public:
    // The dump's folder below the log folder, ending in "/".
    static std::string folder();

    // Starts the path file with the view, the layer tree and the planned path.
    RenderDump(const Document& document, const std::string& layerTree, const RenderData& render, const RenderPath& path);

    // Where the rewrite around the caches writes its verdicts.
    std::string* verdicts() { return &mText; }
    void addFinalPath(const Document& document, const CachedScene& scene);
    // Appends the whole log and writes the file; a folder that cannot be written
    // only loses the file.
    void write();

    // Saves every attachment of the buffer, side by side, as the image name
    // ("steps/Step00.png", "intermediate/AACopy0.png") below the dump folder.
    static void saveImage(TykFBO* fbo, const std::string& name, const std::string& label);

private:
    std::string mText;
};
