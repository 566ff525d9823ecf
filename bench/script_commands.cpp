// Script commands beside the edits they call: a 256 x 256 picture drawn by 65,536
// SETDIRECT lines at delay 0 beside running as many comment lines and writing the
// same cells directly (target within 1.5x); a "For ... eachLayer" HIDELAYER over 1,000
// layers beside 1,000 setStaticLayerProperties calls (within 1.5x). Standard output
// goes to /dev/null while timing.
#include "BenchHome.h"
#include "BesideFloor.h"
#include "support/EmptyDocument.h"
#include "OneCelDocument.h"
#include "QuietStdout.h"
#include "document/Favels.h"
#include "document/Layer.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kSide = 256;
constexpr int kLayers = 1000;

std::string pictureScript()
{
    std::string text;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            text += "SETDIRECT " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x) + " " +
                    std::to_string(y) + " 128\n";
    return text;
}

void PictureBySetDirectBesideCommentsAndWrites(benchmark::State& state)
{
    bench::QuietStdout quiet;
    bench::classicModeOver(kSide);
    FavelApp& app = FavelApp::instance();
    app.setCel(0, 0);
    Cel* cel = app.getCurrentCel();
    const std::string script = pictureScript();
    std::string comments;
    for (int i = 0; i < kSide * kSide; ++i)
        comments += "# SETDIRECT line " + std::to_string(i) + "\n";
    bench::timeBesideFloor(
        state, kSide * kSide,
        [&] {
            app.runScript(script, 0.0f);
            if (!app.mScripting.mLines.empty() || app.mScripting.mLastErrorStatus != 0)
                state.SkipWithError("the script did not run to its end");
        },
        [&] {
            app.runScript(comments, 0.0f);
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x) {
                    Favel& cell = cel->favels()[int64_t(y) * kSide + x];
                    cell.color[0] = uint8_t(x);
                    cell.color[1] = uint8_t(y);
                    cell.color[2] = 128;
                    cell.color[3] = 255;
                    app.updateCombinedCelForFavel(0, x, y, true, true);
                }
        });
}
BENCHMARK(PictureBySetDirectBesideCommentsAndWrites)->UseManualTime()->Unit(benchmark::kMillisecond);

// The query hides every layer, the floor shows every one again: both change each layer.
void HideEachLayerBesideSettingItsProperties(benchmark::State& state)
{
    bench::QuietStdout quiet;
    FavelApp& app = testsupport::emptiedDocument();
    for (int i = 0; i < kLayers; ++i) {
        Layer* layer = new Layer(Layer::LayerPlain);
        app.adoptLayer(layer);
        app.getLayer(-1)->mChildren.push_back(layer->mNumber);
    }
    app.rebuildFramesAndLayers();
    app.setCel(0, 0);
    bench::timeBesideFloor(
        state, kLayers,
        [&] {
            app.runScript("For $i eachLayer\nHIDELAYER $i\nEnd", 0.0f);
            if (app.getLayer(kLayers - 1)->mStatic.visible)
                state.SkipWithError("the loop did not hide the layers");
        },
        [&] {
            for (int i = 0; i < kLayers; ++i) {
                Layer::StaticProps props = app.getLayer(i)->mStatic;
                props.visible = true;
                app.setStaticLayerProperties(i, props, true);
            }
        });
}
BENCHMARK(HideEachLayerBesideSettingItsProperties)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
