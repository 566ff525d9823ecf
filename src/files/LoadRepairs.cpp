/*
 * Three separate passes go over a loaded document's settings, cells and layers, and put values
 * outside their range back inside it. Each pass returns true when it changed something. The layer
 * pass hands each layer to small helpers that report the same way, and joins their answers into
 * its own. The passes share no state, and none reads what another repairs.
 */
#include "files/LoadRepairs.h"

#include "document/Favels.h"
#include "foundation/Loggin.h"
#include "foundation/UtilMath.h"
#include "textures/Texturer.h"

#include <algorithm>
#include <string>

namespace {

// The canvas background modes: colour, transparent, and the two canvas-image modes.
constexpr int kCanvasModes = 4;
// PNG to animated PNG.
constexpr int kExportTypes = 9;
// The shard modes a cell may have been painted with, and the one that stands in for another.
constexpr int kShardModes = 9;
constexpr uint8_t kDefaultShardMode = 1;

Loggin& log() { return Loggin::instance(); }

// Relies on the curves being numbered without gaps from TweenLinear to TweenNone; a curve added
// outside that range would be reset to linear on load.
bool knownTween(int tween) { return tween >= TweenLinear && tween <= TweenNone; }

// Every tween of the set's frames that names no curve becomes linear.
bool repairTweens(ShaderProperties& set)
{
    // The frames are gathered before the first write, so the track isn't changed while it is
    // searched.
    const std::vector<size_t> frames = set.tweens.framesWhere([](int8_t t) { return !knownTween(t); });
    for (size_t f : frames)
        set.tweens.set(f, int8_t(TweenLinear));
    if (!frames.empty())
        set.markStale();
    return !frames.empty();
}

// The same for the tweens of the layer's flat per-frame records.
bool repairFlatTweens(Layer& layer)
{
    const auto bad = [](const Layer::DynamicProps& d) {
        return !knownTween(d.opacityTween) || !knownTween(d.glowTween) || !knownTween(d.transformTween) ||
               !knownTween(d.gridTween);
    };
    const std::vector<size_t> frames = std::as_const(layer.mDynamic).framesWhere(bad);
    for (size_t f : frames) {
        // The whole record is copied, mended and set back, so its other fields and its valid
        // tweens survive: with only a bad glow tween, the other three stay as they were.
        Layer::DynamicProps d = std::as_const(layer.mDynamic)[f];
        for (int* tween : {&d.opacityTween, &d.glowTween, &d.transformTween, &d.gridTween})
            *tween = knownTween(*tween) ? *tween : int(TweenLinear);
        layer.mDynamic.set(f, d);
    }
    return !frames.empty();
}

// The cels decide the new flag: a flag of 7 becomes 1 if at least one image cel is present,
// otherwise 0. Null entries in the cel list are passed over.
bool repairPixelFlag(Layer& layer)
{
    if (layer.mStatic.pixelLayer == 0 || layer.mStatic.pixelLayer == 1)
        return false;
    const bool images = std::any_of(layer.mCels.begin(), layer.mCels.end(),
                                    [](const Cel* cel) { return cel && cel->mType == Cel::ImageCel; });
    // Logged before the write, since the message shows the old flag.
    log()(LOG_WARN, "Layer %i had the pixel-layer flag %i; it is now %i\n", layer.mNumber, layer.mStatic.pixelLayer,
          images ? 1 : 0);
    layer.mStatic.pixelLayer = images ? 1 : 0;
    return true;
}

// A built-in set takes the name of the fresh layer's set of its row.
bool repairBuiltInNames(Layer& layer, const Layer& fresh)
{
    // Sets are matched by row, not by name, so the fresh layer needs at least as many rows as this
    // one.
    bool repaired = false;
    for (size_t row = 0; row < layer.mBuiltIn.size(); ++row) {
        const std::string& name = fresh.mBuiltIn[row].name;
        if (layer.mBuiltIn[row].name == name)
            continue;
        log()(LOG_WARN, "Layer %i's property set %i was called %s; it is %s again\n", layer.mNumber, int(row),
              layer.mBuiltIn[row].name.c_str(), name.c_str());
        layer.mBuiltIn[row].name = name;
        repaired = true;
    }
    return repaired;
}

} // namespace

namespace LoadRepairs {

bool settingsInRange(FavelApp& app)
{
    bool repaired = false;
    DocData& doc = app.getDocData();
    if (doc.canvasMode >= kCanvasModes) {
        log()(LOG_WARN, "Canvas background mode %i is unknown; the canvas is coloured\n", int(doc.canvasMode));
        // The replacement is whatever a new DocData holds, while the message above says coloured;
        // a change of that default must change the message too.
        doc.canvasMode = DocData().canvasMode;
        repaired = true;
    }
    ExportSettings& exports = app.mExport.settings;
    if (exports.type < 0 || exports.type >= kExportTypes) {
        log()(LOG_WARN, "Export type %i is unknown; exports are PNG images\n", int(exports.type));
        exports.type = ExportSettings().type;
        repaired = true;
    }
    return repaired;
}

bool cellsInRange(FavelApp& app)
{
    // With 64 slots, ids 0 to 63 stay and 64 becomes 0.
    const int textureSlots = app.getTexturer().slotCount();
    int64_t textures = 0, shards = 0;
    for (int i = 0; i < app.getCelCount(); ++i) {
        Cel* cel = app.getCelAtIndex(i);
        const FavelCells grid = cel->mType == Cel::FavelCel ? cel->favels() : FavelCells();
        if (!grid)
            continue;
        // The running total before this cel: if it goes from 5 to 7, the cel changed and its cache
        // is dirtied; untouched cels keep theirs. A cell with both values out of range counts
        // twice.
        const int64_t before = textures + shards;
        grid->forEachStored([&](Favel& cell) {
            if (cell.texID >= textureSlots) {
                cell.texID = 0;
                ++textures;
            }
            if (cell.shardShape >= kShardModes) {
                cell.shardShape = kDefaultShardMode;
                ++shards;
            }
        });
        if (textures + shards != before)
            cel->dirtyCache();
    }
    if (textures > 0)
        log()(LOG_WARN, "%lli cells named textures past the %i slots; they have none\n", (long long)textures,
              textureSlots);
    if (shards > 0)
        log()(LOG_WARN, "%lli cells had unknown shard modes; they have mode %i\n", (long long)shards,
              int(kDefaultShardMode));
    return textures + shards > 0;
}

bool layersInRange(FavelApp& app)
{
    bool repaired = false;
    const Layer fresh(Layer::LayerPlain);
    // Starts at -1, so getLayer has to return a layer for that index as well.
    for (int l = -1; l < app.getLayerCount(); ++l) {
        Layer& layer = *app.getLayer(l);
        // The call stands left of the || here and below, so it still runs once something has been
        // repaired; the other way round, later repairs would be skipped.
        repaired = repairPixelFlag(layer) || repaired;
        repaired = repairBuiltInNames(layer, fresh) || repaired;
        bool tweens = repairFlatTweens(layer);
        for (ShaderProperties& set : layer.mBuiltIn)
            tweens = repairTweens(set) || tweens;
        // Entries in these two lists may be null, hence the test before each repair.
        for (auto* list : {&layer.mBlendSets, &layer.mPostEffects}) {
            for (const auto& set : *list)
                tweens = (set && repairTweens(*set)) || tweens;
        }
        if (tweens)
            log()(LOG_WARN, "Layer %i had tweens of no known curve; they are linear\n", l);
        repaired = tweens || repaired;
    }
    return repaired;
}

} // namespace LoadRepairs
