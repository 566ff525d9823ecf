// One repaint of the timeline panel's cel table over 64 layers by 128 frames (a key
// cel at every fourth frame, held between), offscreen, in the panel's cells with
// thumbnails, beside a plain QTableView painting the same grid of pixmaps in the same
// run (target: within 2x): the whole table at once, and a screen's 1280 x 800 of it.
#include "BesideFloor.h"
#include "QuietStdout.h"
#include "TimelinePanel.h"
#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "layers/ZwLayerTree.h"

#include <QHeaderView>
#include <QPixmap>
#include <QStandardItemModel>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

constexpr int kLayers = 64;
constexpr int kFrames = 128;
constexpr int kKeyEvery = 4;

// The panel in the timeline view over the document, every cel with a thumbnail.
Timeline& panelOverCels()
{
    static bench::TimelinePanel* panel = [] {
        auto* made = new bench::TimelinePanel("bench_celtable", [](FavelApp& app) {
            bench::layersWithKeyCels(app, kLayers, kFrames, kKeyEvery);
            for (int c = 0; c < app.getCelCount(); ++c) {
                ImageData preview = ImageData::blank(24, 16);
                std::memset(preview.pixels, 40 + c % 200, size_t(preview.byteCount()));
                preview.valid = true;
                app.getCelAtIndex(c)->mPreviewImage = preview;
            }
            app.getDocData().showTimeline = 1;
        });
        bench::QuietStdout quiet;
        made->timeline->calcIconSize();
        made->timeline->setShowTimeline(true);
        made->timeline->pollThumbnails();
        return made;
    }();
    return *panel->timeline;
}

// The whole table (range 0), or a screen's view of it.
QSize viewSize(const Timeline& t, bool whole)
{
    return whole ? QSize(t.celColumnWidth() * (kFrames + 1), t.celRowHeight() * kLayers) : QSize(1280, 800);
}

void CelTableRepaint(benchmark::State& state)
{
    bench::QuietStdout quiet;
    Timeline& timeline = panelOverCels();
    const QSize size = viewSize(timeline, state.range(0) == 0);
    ZwLayerTree& cels = *timeline.getCelTable();
    cels.resize(size);
    cels.refresh(true);
    cels.updateUI();
    const QPixmap thumbnail = timeline.celIcon(0);
    if (thumbnail.isNull()) {
        state.SkipWithError("the cels have no thumbnails");
        return;
    }
    QStandardItemModel model(kLayers, kFrames + 1);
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
    plain.horizontalHeader()->setDefaultSectionSize(timeline.celColumnWidth());
    plain.verticalHeader()->setDefaultSectionSize(timeline.celRowHeight());
    plain.resize(size);
    QPixmap canvas(size);
    bench::timeBesideFloor(
        state, kLayers * kFrames, [&] { cels.render(&canvas); }, [&] { plain.render(&canvas); });
    state.counters["cell_width"] = timeline.celColumnWidth();
    state.counters["floor_ratio"] = 2;
}
BENCHMARK(CelTableRepaint)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
