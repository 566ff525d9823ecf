#pragma once
// The free transform of floating pixels: the pixel variant of the Free Transform
// slot. The first change lifts the selected pixels into one source image; every
// change re-samples that image through the whole current transform, with the
// sampling method the tool options choose, and floats the result. All its geometry
// is in image pixels (x right, y down from the top row); scaling is signed, so a
// corner dragged past its anchor mirrors the image, and a turn by whole quarter
// turns without scaling samples the nearest pixel, so it is lossless.
#include "brush/PixelMoveBuffer.h"
#include "foundation/ImageData.h"
#include "tools/FreeTransformTool.h"

#include <string>

class PixelTransformTool : public FreeTransformTool {
public:
    PixelTransformTool();

    void mouseDrag(QMath::Vec3 from, QMath::Vec3 to) override;
    std::string name() override { return "Free Transform (Pixel)"; }
    void drawOverlay() override;
    bool isPixelTool() override { return true; }
    int getCursor(bool precise) override;
    void switchTo(bool temporary) override;
    void switchAway(bool temporary) override;
    bool update(float) override { return false; }
    Transform applyConstraints(Transform t) const override;
    int getMoveModeForPos(QMath::Vec3 pos) override;
    // The box centre, unsnapped.
    QMath::Vec3 getAxis() const override;
    void updateTransform(bool skipApply) override;

    // The geometry in image pixels, with unitsPerPixel canvas units to a pixel.
    int moveModeForPixel(QMath::Vec3 p, bool changed, float unitsPerPixel);
    // One scale drag step to the pixel pt; false when there is no corner to scale.
    bool dragScaleTo(QMath::Vec3 pt);
    // The snapping to whole pixels, 15 degrees and at least one pixel; Option snaps nothing.
    Transform constrain(Transform t) const;
    // The matrix that takes the source image (its origin the box's top-left pixel)
    // to pixels relative to that pixel, its shift freed of rounding noise.
    static QMath::Matrix imageMatrix(const QMath::Matrix& m, QMath::Vec4 bounds);
    // Nearest for whole quarter turns without scaling, else the preferred method.
    static ImageData::PixelSamplingMethod samplingFor(const Transform& t, int preferred);
    // The source through the constrained transform; an image without pixels, and
    // why in problem, when the result would be empty, too large for an image or
    // wider or taller than a texture the GPU holds.
    ImageData resampled(std::string& problem) const;

    ImageData mSourceImage;
    PixelMoveBuffer mMoveBufferBefore;
    // The transform of the result floating now.
    Transform mAppliedTransform;

protected:
    void cancelTransform() override;
    const char* pressLabel() const override { return "PixelTransformTool"; }
    // With the button up the release re-samples and records the result.
    bool resamplesAtRelease() const override { return true; }

private:
    // The pixel of a position handed to the tool.
    static QMath::Vec3 pixelOf(QMath::Vec3 pos);
    static float unitsPerPixel();
    static void recordFloatingAfter();
};
