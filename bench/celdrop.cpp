// A drop of 512 consecutive selected key cels of one layer one frame to the right,
// through the cel table's moveCels, beside the same 512 moves made directly with
// FavelApp::moveCel in the best order (each onto a free frame). Target: within 2x.
// The floor moves the cels back, so each iteration starts from the same document.
#include "BesideFloor.h"
#include "OffscreenTimeline.h"
#include "QuietStdout.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "layers/ZwLayerTree.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

namespace {

constexpr int kCels = 512;

FavelApp& document()
{
    static bench::OffscreenTimeline screen("bench_celdrop");
    FavelApp& app = FavelApp::instance();
    app.setUndoSuspended(true);
    app.clearLayers();
    app.clearCels();
    app.setNumAnimationFrames(kCels + 1);
    Layer* layer = new Layer(Layer::LayerPlain);
    app.adoptLayer(layer);
    app.getLayer(-1)->mChildren.push_back(layer->mNumber);
    app.rebuildFramesAndLayers();
    for (int f = 0; f < kCels; ++f)
        app.createCelAt(0, f, true);
    app.rebuildFramesAndLayers();
    return app;
}

void CelDropOneFrameRight(benchmark::State& state)
{
    bench::QuietStdout quiet;
    FavelApp& app = document();
    Layer* layer = app.getLayer(0);
    ZwLayerTree cels(nullptr);
    cels.setIsCelTable(true);
    cels.setSelectionMode(QAbstractItemView::ExtendedSelection);
    cels.setSelectionBehavior(QAbstractItemView::SelectItems);
    cels.resize(1280, 400);
    cels.refresh(true);
    const auto cell = [&](int frame) { return cels.getIndexForThing(cels.rootIndex(), layer, frame); };
    // The drag starts at the first cel.
    const QPoint first = cels.visualRect(cell(0)).center();
    QMouseEvent press(QEvent::MouseButtonPress, first, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(cels.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, first, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(cels.viewport(), &release);
    bench::timeBesideFloor(
        state, kCels,
        [&] {
            cels.selectionModel()->select(QItemSelection(cell(0), cell(kCels - 1)), QItemSelectionModel::ClearAndSelect);
            cels.moveCels(cels.getSelectedKeyCels(), cell(1), Qt::MoveAction, false);
        },
        [&] {
            // Back one frame, lowest first: each lands on the frame the one before left.
            if (!layer->getKeyCelAtFrame(kCels))
                return;
            for (int f = 1; f <= kCels; ++f)
                app.moveCel(layer->getKeyCelAtFrame(f)->mIndex, 0, f - 1);
        });
    if (!layer->getKeyCelAtFrame(kCels))
        state.SkipWithError("the drop moved nothing");
}
BENCHMARK(CelDropOneFrameRight)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

} // namespace
