// The layer tree over a document of 1000 layers with six property rows each (the
// four built-in sets, the blend set and one post effect), in the layer-tree mode with
// its row widgets, offscreen, in a timeline's 30 x 40 cells, run from the source tree
// for the rows' pictures. An unchanged refresh beside computing the 1000 layer
// checksums alone (target: within 2x), and a forced refresh beside a QTreeView over a
// QStandardItemModel of the same rows built and laid out afresh (target: within 3x).
#include "BenchHome.h"
#include "BesideFloor.h"
#include "OffscreenTimeline.h"
#include "QuietStdout.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "layers/ZwLayerTree.h"

#include <QStandardItemModel>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kLayers = 1000;

// 1000 plain layers under the root, each with one post effect.
FavelApp& document()
{
    static bench::OffscreenTimeline screen("bench_layertree");
    FavelApp& app = FavelApp::instance();
    app.setUndoSuspended(true);
    if (app.getLayerCount() == kLayers)
        return app;
    app.clearLayers();
    for (int i = 0; i < kLayers; ++i) {
        Layer* layer = new Layer(Layer::LayerPlain);
        layer->addPostShader(ShaderProperties());
        app.adoptLayer(layer);
        app.getLayer(-1)->mChildren.push_back(layer->mNumber);
    }
    app.rebuildFramesAndLayers();
    return app;
}

unsigned checksums(FavelApp& app)
{
    unsigned all = 0;
    for (int l = 0; l < app.getLayerCount(); ++l)
        all ^= app.getLayer(l)->getUIChecksum();
    return all;
}

// The same rows as plain items: per layer its name and its six property rows.
std::unique_ptr<QStandardItemModel> standardRows(FavelApp& app)
{
    auto model = std::make_unique<QStandardItemModel>();
    for (int l = app.getLayerCount() - 1; l >= 0; --l) {
        Layer* layer = app.getLayer(l);
        auto* row = new QStandardItem(QString::fromStdString(layer->mStatic.name));
        for (int p = 0; p < layer->getPropertyCount(); ++p)
            row->appendRow(new QStandardItem(QString::fromStdString(layer->getProperty(p)->name)));
        model->appendRow(row);
    }
    return model;
}

// A layer tree over the document, refreshed once.
std::unique_ptr<ZwLayerTree> refreshedTree()
{
    auto tree = std::make_unique<ZwLayerTree>(nullptr);
    tree->resize(300, 800);
    tree->refresh(true);
    return tree;
}

void UnchangedRefresh(benchmark::State& state)
{
    bench::QuietStdout quiet;
    FavelApp& app = document();
    const std::unique_ptr<ZwLayerTree> tree = refreshedTree();
    unsigned sink = 0;
    bench::timeBesideFloor(
        state, kLayers, [&] { tree->refresh(false); }, [&] { sink ^= checksums(app); });
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(UnchangedRefresh)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

void ForcedRefresh(benchmark::State& state)
{
    bench::QuietStdout quiet;
    FavelApp& app = document();
    const std::unique_ptr<ZwLayerTree> tree = refreshedTree();
    bench::timeBesideFloor(
        state, kLayers, [&] { tree->refresh(true); },
        [&] {
            std::unique_ptr<QStandardItemModel> model = standardRows(app);
            QTreeView view;
            view.resize(300, 800);
            view.setModel(model.get());
            view.expandAll();
            view.doItemsLayout();
        });
}
BENCHMARK(ForcedRefresh)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
