#pragma once
// One GPU step of a render path and the path itself: plain values that name
// their buffers by small ids (0 .. 7 the worker pool, 97 the effect cache, 98
// the lower cache, 99 the upper cache, -1 none). Planning makes them; the scene
// executor runs them.
#include <array>
#include <string>
#include <vector>

class Document;

struct RenderStep {
    enum Type : int {
        Draw = 0,
        DrawComposite = 1,
        Composite = 2,
        PostProcess = 3,
        Copy = 4,
        ClearBackground = 5,
        ClearZero = 6,
        Clip = 7,
        Overlay = 8,
        MatchSize = 9,
    };
    static constexpr int kPoolSize = 8;
    static constexpr int kNoFBO = -1;
    static constexpr int kPfxCacheFBO = 97;
    static constexpr int kLowerCacheFBO = 98;
    static constexpr int kUpperCacheFBO = 99;
    // layerNum of a cache composite that the scene executor inserts.
    static constexpr int kCacheLayer = -2;

    // The factories fill the fields of their kind and store the note; the planner
    // checks the steps it made. depth and fbosLeft are the planner's nesting depth
    // and free pool slots at the time.
    static RenderStep empty(int buffer, const std::string& note, int depth = 0, int fbosLeft = 0);
    static RenderStep layer(int layer, int buffer, const std::string& note, int depth = 0, int fbosLeft = 0);
    static RenderStep layerFastComposite(int layer, int buffer, const std::string& note, int depth = 0,
                                         int fbosLeft = 0);
    static RenderStep composite(int layer, int source, int under, int target, const std::string& note, int depth = 0,
                                int fbosLeft = 0);
    static RenderStep postProcess(int layer, int buffer, const std::string& note, int depth = 0, int fbosLeft = 0);
    static RenderStep copy(int source, int target, const std::string& note, int depth = 0, int fbosLeft = 0);
    static RenderStep background(int buffer, const std::string& note, int depth = 0, int fbosLeft = 0);
    static RenderStep clip(int layer, int source, int clipBuffer, int lower, int target, float opacity, int mode,
                           const std::string& note, int depth = 0, int fbosLeft = 0);
    static RenderStep matchSize(int source, int target, const std::string& note, int depth = 0, int fbosLeft = 0);

    // The kind's text with the name of the document's layer, the note in
    // parentheses, then depth and free slots.
    std::string toString(const Document& document) const;
    // Whether the step is well formed: its target is set, the inputs its kind
    // reads are set, every id names a pool slot or a cache, and no input is the
    // target (Post-process works in place on purpose). Unless quiet, a broken
    // step is logged and reported, the first time its text is seen.
    bool verifyStep(const Document& document, bool quiet = false) const;
    // The buffer ids the step names, target first; -1 where it names none.
    std::array<int, 4> buffers() const { return {dstFBO, srcFBO, auxFBO, lowerFBO}; }
    // Whether the step replaces its target (inside the redraw's scissor) instead of
    // drawing onto what the target holds.
    bool overwritesTarget() const
    {
        return type == Copy || type == ClearZero || type == ClearBackground || type == Draw || type == Composite ||
               type == Clip;
    }
    static bool validFBO(int id);

    int layerNum = -1;
    int dstFBO = kNoFBO;
    int auxFBO = kNoFBO;
    int srcFBO = kNoFBO;
    int lowerFBO = kNoFBO;
    bool copyGlow = false;
    bool upperCacheable = false;
    bool cacheable = false;
    int type = Draw;
    int clipMode = 0;
    float opacity = 1.0f;
    int fbosLeft = 0;
    int depth = 0;
    std::string name;
    std::array<float, 4> color{1.0f, 1.0f, 1.0f, 1.0f};

private:
    static RenderStep made(int type, const std::string& note, int depth, int fbosLeft);
    const char* brokenBecause() const;
};

struct RenderPath {
    // Bit n set for every pool slot n that a step or the result names.
    int getFBOMask() const;

    std::vector<RenderStep> steps;
    int resultFBO = RenderStep::kNoFBO;
    // Layers that found no free pool slot: the picture lacks them.
    std::vector<int> starvedLayers;
};
