// One drag step over the export dialog's preview of a pixel-mode document, at three
// document sizes, beside the least work a step must do: a memcpy of the preview-sized
// crop out of the document's raster, in the same run. The raster is rendered once when
// the preview is reset, so a step should cost the same at every size. Runs offscreen:
//     build/release/bench/bench_preview_drag
#include "BesideFloor.h"
#include "io/ExportPreviewSource.h"
#include "io/PreviewWidget.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr int kPixelsPerCell = 2;

// A pixel-mode document of cells x cells whose raster is a byte pattern.
class RasterDocument : public ExportPreviewSource {
public:
    explicit RasterDocument(int cells) : pixels(cells * kPixelsPerCell, cells * kPixelsPerCell)
    {
        doc.vectorMode = 0;
        doc.pixelsPerCell = kPixelsPerCell;
    }
    DocData doc;
    QMath::IVec2 pixels;
    int renders = 0;

    const DocData& docData() override { return doc; }
    QMath::Vec4 exportArea() override
    {
        return QMath::Vec4(0.0f, 0.0f, float(pixels.x) / kPixelsPerCell, float(pixels.y) / kPixelsPerCell);
    }
    QMath::IVec2 exportPixelSize() override { return pixels; }
    float desiredExportZoom() override { return -1.0f; }
    float zoomForPixelWidth(float p) override { return p / exportArea().z; }
    float zoomForPixelHeight(float p) override { return p / exportArea().w; }
    std::string modeName() override { return "Standard"; }
    bool modeSupportsSVG() override { return true; }
    bool canRender() override { return true; }
    RenderData currentRenderData() override
    {
        RenderData render;
        render.pixelSnapScale = float(kPixelsPerCell);
        return render;
    }
    RenderData rasterView() override { return RenderData(pixels.x, pixels.y, float(kPixelsPerCell), 0.0f, 0.0f); }
    ImageData drawToBuffer(const RenderData& render, bool) override
    {
        ++renders;
        ImageData image = ImageData::blank(render.width, render.height);
        for (int64_t i = 0; i < image.byteCount(); ++i)
            image.pixels[i] = static_cast<unsigned char>(i * 7);
        return image;
    }
    void keyDown(int, bool) override {}
};

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_preview_drag";
    static char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(argc, argv);
    return app;
}

void mouse(QWidget& widget, QEvent::Type type, QPoint at)
{
    QMouseEvent event(type, at, Qt::LeftButton, type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

void BM_PreviewDragStep(benchmark::State& state)
{
    application();
    RasterDocument document(int(state.range(0)));
    PreviewWidget preview;
    preview.setSource(&document);
    ExportSettings settings;
    preview.reset(settings);
    preview.draw(preview.settings());
    const QSize crop = preview.previewSize();
    // The floor's crop comes out of the raster, widened to the crop where it is smaller.
    const QMath::IVec2 rasterSize = document.pixels;
    const ImageData raster = ImageData::blank(std::max(rasterSize.x, crop.width()), std::max(rasterSize.y, crop.height()));
    std::memset(raster.pixels, 0x5a, size_t(raster.byteCount()));
    const size_t rowBytes = size_t(crop.width()) * 4;
    std::unique_ptr<unsigned char[]> floorCopy(new unsigned char[rowBytes * size_t(crop.height())]);

    // Back and forth by a few pixels, so the pan stays inside its limits.
    QPoint at(200, 200);
    int step = 0;
    mouse(preview, QEvent::MouseButtonPress, at);
    const int rendersBefore = document.renders;
    bench::timeBesideFloor(
        state, 1,
        [&] {
            ++step;
            at += QPoint((step & 1) ? 6 : -6, (step & 2) ? 4 : -4);
            mouse(preview, QEvent::MouseMove, at);
        },
        [&] {
            const int left = (step & 1) * (raster.width - crop.width());
            for (int y = 0; y < crop.height(); ++y)
                std::memcpy(floorCopy.get() + size_t(y) * rowBytes,
                            raster.pixels + (int64_t(y) * raster.width + left) * 4, rowBytes);
            benchmark::DoNotOptimize(floorCopy.get());
        });
    state.counters["renders_per_step"] = double(document.renders - rendersBefore) / double(state.iterations());
    mouse(preview, QEvent::MouseButtonRelease, at);
    state.counters["raster_px"] = double(rasterSize.x);
}

} // namespace

BENCHMARK(BM_PreviewDragStep)->Arg(64)->Arg(256)->Arg(1024)->UseManualTime();
