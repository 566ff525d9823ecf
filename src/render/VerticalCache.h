#pragma once
// Vertical caching: the picture of a scene is split at the current layer, and
// the root-level layers wholly below it (the lower zone) and wholly above it
// (the upper zone) come from two cache framebuffers instead of being drawn
// again. The rewrite of a render path is pure; the scene executor runs the
// result and marks a cache filled only once its capture step has really run.
#include "document/RenderData.h"
#include "render/RenderStep.h"

#include <string>
#include <vector>

class Document;
class FavelApp;

// What a cached picture depends on besides the layers' content (whose edits
// clear the caches): the current layer, the frame, the layer at the cache's
// boundary and the view.
struct SceneCacheKey {
    int currentLayer = -3;
    float frame = -1.0f;
    int boundaryLayer = -3;
    int width = 0;
    int height = 0;
    float zoom = 0.0f;
    float panX = 0.0f;
    float panY = 0.0f;
    float pixelScale = 0.0f;
    float postZoom = 0.0f;
    int supersampling = 0;
    int glowSampling = 0;

    bool operator==(const SceneCacheKey& o) const;
    bool operator!=(const SceneCacheKey& o) const { return !(*this == o); }
};

// One cache framebuffer's content: valid once captured, for the key and with
// the padding (pixels per side) it was captured with.
struct SceneCache {
    bool valid = false;
    int padding = 0;
    SceneCacheKey key;

    // Holds what a render with this key and padding needs (a wider capture is
    // cropped).
    bool serves(const SceneCacheKey& wanted, int wantedPadding) const;
};

// A render path rewritten around the caches: run steps firstStep .. lastStep.
struct CachedScene {
    std::vector<RenderStep> steps;
    int firstStep = 0;
    int lastStep = -1;
    int resultFBO = RenderStep::kNoFBO;
    // Index of the lower (upper) boundary step in the planned path; -1 when none.
    int lowerBoundary = -1;
    int upperStart = -1;
    bool lowerUsed = false;
    bool upperUsed = false;
    // The step whose run fills the lower (upper) cache, with the key it then
    // holds; -1 when the scene captures none.
    int lowerCaptureStep = -1;
    int upperCaptureStep = -1;
    SceneCacheKey lowerKey;
    SceneCacheKey upperKey;
};

struct VerticalCacheInput {
    const RenderData& render;
    // The render's view and glow sampling; the current layer, frame and boundary
    // are filled in here.
    SceneCacheKey view;
    const SceneCache& lower;
    const SceneCache& upper;
    bool layerAudition = false;
    // When set, receives the rewrite's verdict on each step it weighed and the
    // caches it decided to use or capture, as lines of the render-step dump.
    std::string* verdicts = nullptr;
};

// The path as it is, run whole.
CachedScene wholeScene(const RenderPath& path);

// Rewrites path to take the zones from the caches where they serve and to
// capture them where they do not.
CachedScene applyVerticalCaching(const Document& document, const RenderPath& path, const VerticalCacheInput& in);
// The same over the application's document.
CachedScene applyVerticalCaching(const FavelApp& app, const RenderPath& path, const VerticalCacheInput& in);
