#pragma once
// A pixel tool on a small image cel, driven by pointer events at image pixels, with a
// stepped clock and a recording execution that paints each splot's pixel, so that
// strokes change the image as the GPU bake would.
#include "brush/PixelBrush.h"

#include "document/Cel.h"
#include "document/Favels.h"
#include "foundation/Prefs.h"

#include "support/SmallDocument.h"
#include "support/SteppingClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

class RecordingBrush : public PixelBrush {
public:
    struct Step {
        bool first;
        std::vector<StrokePoint> splots;
    };
    RecordingBrush(BDT::Scope scope, BDT::Action action) : PixelBrush(scope, action) {}

    void execute(bool first) override
    {
        steps.push_back({first, gCurrentStroke});
        ImageData* image = currentImage();
        // As stamping does: the last splot is where the next step starts from.
        if (!gCurrentStroke.empty())
            gLastSplotPos = gCurrentStroke.back().pos;
        for (const StrokePoint& splot : gCurrentStroke) {
            const int x = int(std::floor(splot.pos.x)), y = int(std::floor(splot.pos.y));
            if (image && x >= 0 && y >= 0 && x < image->width && y < image->height)
                std::memset(image->pixels + (int64_t(y) * image->width + x) * 4, paint, 4);
        }
        if (image)
            image->clearHash();
        gCurrentStroke.clear();
    }

    std::vector<Step> steps;
    unsigned char paint = 0xff;
};

class PixelBrushFixture : public SmallDocument {
protected:
    static constexpr int kWidth = 32;
    static constexpr int kHeight = 32;

    void SetUp() override
    {
        setUpWithTools();
        canvasOnWholeGrid();
        Prefs::instance().LinkedBrushes = false;
        Prefs::instance().CombinePixelStrokes = true;
        Layer* layer = app().getLayer(0);
        layer->mStatic.imageSizeMode = 1;
        // A canvas of 40 pixels a side holds the whole image.
        layer->mStatic.pixelsPerCell = 5.0f;
        cel = app().justAddCel(0, 0, Cel::ImageCel);
        // Marks in two corners keep the image at its size through the trims.
        ImageData image = ImageData::blank(kWidth, kHeight);
        image.valid = true;
        std::memset(image.pixels, 1, 4);
        std::memset(image.pixels + image.byteCount() - 4, 1, 4);
        cel->setImage(image);
        app().setUndoSuspended(true);
        app().setCel(0, 0);
        app().setTool(FavelApp::PAINT);
        app().setUndoSuspended(false);
        app().clearUndo();
        brush = std::make_unique<RecordingBrush>(BDT::Freehand, BDT::Paint);
        brush->placeIn(app());
        Brush spaced;
        spaced.spacing = 0.5f;
        setBrush(spaced);
        PixelBrush::mDoingStroke = false;
        PixelBrush::mUndoQ.clear();
        PixelBrush::mPreviousState = ImageData();
        clock.advance(10.0);
    }

    void TearDown() override
    {
        brush.reset();
        PixelBrush::mDoingStroke = false;
        PixelBrush::mUndoQ.clear();
        PixelBrush::mInputQ.clear();
        PixelBrush::mPreviousState = ImageData();
        Prefs::instance().CombinePixelStrokes = false;
        SmallDocument::TearDown();
    }

    // The brush of the recording tool and the preset the strokes take their settings from.
    void setBrush(const Brush& b)
    {
        brush->mBrush = b;
        static_cast<PixelBrush*>(app().getTool(FavelApp::PAINT, true))->mBrush = b;
    }

    // The tool's pointer position over the centre of an image pixel (y flipped).
    static QMath::Vec3 at(float x, float y)
    {
        const PixelBrush::PixelSharedInfo info = PixelBrush::gatherSharedData();
        const QMath::Vec3 p =
            PixelBrush::pixelToLocal(QMath::Vec3(x + 0.5f, y + 0.5f, 0), kWidth, kHeight, info.imageTransform);
        return QMath::Vec3(p.x, -p.y, 0);
    }

    // Screen pixels a pixel of the image takes.
    static float screenScale()
    {
        const QMath::Matrix& layer = app().mCurrentLayerTransform;
        const QMath::Matrix image = PixelBrush::currentImageTransform();
        return app().view().zoom() * QMath::Vec3(layer[0], layer[1], layer[2]).length() *
            QMath::Vec3(image[0], image[1], image[2]).length() / float(kWidth);
    }

    // A press, drags through the points one step apart in time, and a release.
    void stroke(const std::vector<QMath::Vec3>& points, double step = 0.05)
    {
        brush->mouseDown(points.front(), false);
        for (size_t i = 1; i < points.size(); ++i) {
            clock.advance(step);
            brush->mouseDrag(points[i - 1], points[i]);
        }
        clock.advance(step);
        brush->mouseUp(points.back(), false);
    }

    // The image's pixels over the first image's rectangle: trims change the image's
    // extent, not what it shows there.
    static std::vector<unsigned char> pixels()
    {
        const ImageData* image = PixelBrush::currentImage();
        if (!image)
            return {};
        const ImageData placed = image->remap(QMath::IVec2(0, 0), kWidth, kHeight);
        return std::vector<unsigned char>(placed.pixels, placed.pixels + placed.byteCount());
    }

    testsupport::SteppingClock clock;
    Cel* cel = nullptr;
    std::unique_ptr<RecordingBrush> brush;
};
