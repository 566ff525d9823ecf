// One repaint of the timeline's cel table over 64 layers by 128 frames (a key cel at
// every fourth frame, held between), offscreen, in a timeline's 30 x 40 cells with
// thumbnails, beside a plain QTableView painting the same grid of pixmaps in the same
// run (target: within 2x): the whole table at once, and a screen's 1280 x 800 of it.
#include "BesideFloor.h"
#include "OffscreenTimeline.h"
#include "QuietStdout.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "layers/ZwLayerTree.h"

#include <QHeaderView>
#include <QPixmap>
#include <QStandardItemModel>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kLayers = 64;
constexpr int kFrames = 128;
constexpr int kKeyEvery = 4;

FavelApp& document()
{
    static bench::OffscreenTimeline screen("bench_celtable");
    FavelApp& app = FavelApp::instance();
    app.setUndoSuspended(true);
    if (app.getLayerCount() == kLayers)
        return app;
    app.clearLayers();
    app.setNumAnimationFrames(kFrames);
    for (int i = 0; i < kLayers; ++i) {
        Layer* layer = new Layer(Layer::LayerPlain);
        app.adoptLayer(layer);
        app.getLayer(-1)->mChildren.push_back(layer->mNumber);
    }
    app.rebuildFramesAndLayers();
    for (int l = 0; l < kLayers; ++l)
        for (int f = 0; f < kFrames; f += kKeyEvery)
            app.createCelAt(l, f, true);
    app.rebuildFramesAndLayers();
    return app;
}

// The whole table (range 0), or a screen's view of it.
QSize viewSize(const FakeTimeline& t, bool whole)
{
    return whole ? QSize(t.columnWidth * (kFrames + 1), t.rowHeight * kLayers) : QSize(1280, 800);
}

void CelTableRepaint(benchmark::State& state)
{
    bench::QuietStdout quiet;
    document();
    const FakeTimeline& timeline = *static_cast<FakeTimeline*>(LayerTreeTimeline::installed());
    const QSize size = viewSize(timeline, state.range(0) == 0);
    ZwLayerTree cels(nullptr);
    cels.setIsCelTable(true);
    cels.resize(size);
    cels.refresh(true);
    cels.updateUI();
    QStandardItemModel model(kLayers, kFrames + 1);
    const QPixmap thumbnail = FakeTimeline::solid(12, QColor(0, 0, 255));
    for (int r = 0; r < kLayers; ++r)
        for (int c = 0; c < kFrames + 1; ++c) {
            auto* item = new QStandardItem;
            item->setData(thumbnail, Qt::DecorationRole);
            model.setItem(r, c, item);
        }
    QTableView plain;
    plain.setModel(&model);
    plain.horizontalHeader()->hide();
    plain.verticalHeader()->hide();
    plain.horizontalHeader()->setDefaultSectionSize(timeline.columnWidth);
    plain.verticalHeader()->setDefaultSectionSize(timeline.rowHeight);
    plain.resize(size);
    QPixmap canvas(size);
    bench::timeBesideFloor(
        state, kLayers * kFrames, [&] { cels.render(&canvas); }, [&] { plain.render(&canvas); });
}
BENCHMARK(CelTableRepaint)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
