#pragma once
// The frame driver's own state: the debug menu's switches that every frame reads,
// the smoothed scene and post-effect times the turbo decision weighs, the armed
// render-step dump and the draw reports; and the turbo rule, pure so that its
// timing can be tested without a GPU.
#include "document/RenderData.h"
#include "foundation/QMath.h"
#include "render/GridBaseCache.h"
#include "render/RedrawRegion.h"
#include "render/RenderStep.h"

#include <cstddef>
#include <string>
#include <vector>

// One full redraw, kept while "Show Draw Reports" is on.
struct DrawReport {
    std::string note;
    int previews = 0;
    bool turbo = false;
    int glowSampling = 4;
    // Seconds since the program started when the frame began, and its length.
    float start = 0.0f;
    float duration = 0.0f;
    bool fullRedraw = false;
    // Only the written cells' region was drawn again.
    bool limited = false;
    bool stroke = false;
    int scenes = 0;
    int cels = 0;
    // The view's path, planned again without caching.
    RenderPath path;
};

class FrameDriver {
public:
    // The newest reports kept; older ones are dropped.
    static constexpr size_t kMaxReports = 64;
    // A scene slower than this (with the glow) during interaction turns turbo on.
    static constexpr float kSlowFrameSeconds = 0.03f;
    static constexpr float kTimeSmoothing = 0.3f;

    // What turboActive weighs.
    struct TurboInputs {
        bool forced = false;
        bool allowed = false;
        // The document is in vector mode or anti-aliased: turbo has something to drop.
        bool reducible = false;
        bool playing = false;
        bool sticky = false;
        // The smoothed scene and glow times together.
        float frameSeconds = 0.0f;
        // The interaction countdown of the periodic update.
        float interaction = 0.0f;
    };
    // Slow frames during interaction do not switch at once: they ask for turbo from
    // the next frame on (StickFromNextFrame), so that one frame is never drawn twice.
    enum class Turbo { Off, On, StickFromNextFrame };
    static Turbo turbo(const TurboInputs& in);

    // A render whose post zoom enlarges whole pixels, made at the lower resolution
    // that the viewport finishing enlarges: the zoom divided by the post zoom, the
    // sizes and the padding shrunk with room for one pixel and rounded up to even.
    static RenderData atPostZoom(RenderData render);

    // Smooths one scene's times into the averages.
    void addSceneTimes(float sceneSeconds, float postEffectSeconds);
    void addReport(DrawReport report);
    const std::vector<DrawReport>& reports() const { return mReports; }

    // Debug menu: "Per Layer Effects", "Export-Quality Canvas", "Show Draw Reports",
    // "Live NaNcer Screening"; forceTurbo is the Diagnostics menu's "Force Turbo Mode".
    bool perLayerEffects = false;
    bool exportQualityCanvas = false;
    bool showDrawReports = false;
    bool forceTurbo = false;
    bool liveNaNScreening = false;
    // The view menu's "Histogram": the cells' brightness drawn over the canvas.
    bool showHistogram = false;

    // What the canvas shows around the document.
    QMath::Vec3 workspaceColour{0.1f, 0.1f, 0.2f};
    float sceneSeconds = 0.0f;
    float postEffectSeconds = 0.0f;
    // The render-step dump is armed for the next full redraw.
    bool saveFrame = false;
    // The first picture of the process is finished (the first draws log their stages).
    bool firstDrawDone = false;
    // Pictures that could not be drawn because their buffers could not be sized.
    int skippedFrames = 0;
    // The picture under the overlays while the view, the document picture and the grid stay.
    GridBaseCache gridBase;

    // The redraw after an edit of the current cel's cells, limited to them.
    struct RegionRedraw {
        // Off: every redraw draws the whole picture (tests compare the two).
        bool enabled = true;
        // What the last redraw was drawn from besides the current cel's cells; a
        // redraw from another key draws the whole picture.
        GridBaseCache::Key key;
        // The cells written since the last redraw that a texture upload took off
        // the document's rectangle of stale cells: x0, y0, x1, y1; empty when x0 > x1.
        QMath::Vec4 takenCells{1e9f, 1e9f, -1e9f, -1e9f};
        // Redraws limited to a region, and the last one's region in the view's pixels.
        int limitedRedraws = 0;
        PixelBox lastRegion;

        void addCells(const QMath::Vec4& cells);
    };
    RegionRedraw region;

private:
    std::vector<DrawReport> mReports;
};
