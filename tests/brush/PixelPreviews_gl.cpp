// The brush previews and the brush cursor in a real context: a pencil's preview is
// drawn small and enlarged with hard edges, a preview leaves the paint settings as
// they were, the icon is rebuilt once flagged, and Caps Lock and a shown screen
// sampler hide the cursor.
#include "PixelBrushGLFixture.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using QMath::Vec3;
using QMath::Vec4;

class PixelPreviewsGLTest : public PixelBrushGLFixture {
protected:
    void TearDown() override
    {
        app().input().setCapsLock(false);
        PixelBrushGLFixture::TearDown();
    }

    static bool anyCovered(const ImageData& image)
    {
        for (int64_t i = 0; i < image.pixelCount(); ++i)
            if (image.pixels[i * 4 + 3] != 0)
                return true;
        return false;
    }

    // Whether every 3 x 3 block from the top-left holds one value, right of the
    // margin where the dab lies (11 pixels before enlarging).
    static bool inBlocksOfThree(const ImageData& image)
    {
        for (int y = 0; y < image.height; ++y)
            for (int x = 33; x < image.width; ++x)
                if (std::memcmp(image.pixels + (int64_t(y) * image.width + x) * 4,
                                image.pixels + (int64_t(y / 3 * 3) * image.width + x / 3 * 3) * 4, 4) != 0)
                    return false;
        return true;
    }

};

} // namespace

// The context's set-up makes the stroke buffer, so that every built-in and user
// preset's preview holds its dab beside the stroke before anything was painted.
TEST_F(PixelPreviewsGLTest, ASetUpContextHasEveryPresetsPreviewWithItsDab)
{
    Brush mine;
    mine.name = "Mine";
    mine.subPixel = false;
    const std::vector<Brush> kept = PixelBrush::userBrushPresets;
    PixelBrush::userBrushPresets = {mine};
    PixelBrush::initGL();
    ASSERT_NE(PixelBrush::mStrokeFBO, nullptr);
    ASSERT_FALSE(PixelBrush::brushPresets.empty());
    std::vector<Brush> presets = PixelBrush::brushPresets;
    presets.push_back(PixelBrush::userBrushPresets.front());
    PixelBrush::userBrushPresets = kept;
    for (const Brush& preset : presets) {
        ASSERT_TRUE(preset.preview.hasPixels()) << preset.name;
        EXPECT_EQ(preset.previewHash, preset.hash()) << preset.name;
        // The margin left of the stroke, where the dab lies: 9 / b + B pixels, enlarged b times.
        const bool soft = preset.subPixel || preset.airbrush;
        const int margin = soft ? 9 + 32 : (3 + 8) * 3;
        bool dab = false;
        for (int y = 0; y < preset.preview.height; ++y)
            for (int x = 0; x < std::min(margin, preset.preview.width); ++x)
                dab = dab || preset.preview.pixels[(int64_t(y) * preset.preview.width + x) * 4 + 3] != 0;
        EXPECT_TRUE(dab) << preset.name;
    }
}

TEST_F(PixelPreviewsGLTest, APencilPreviewIsEnlargedWithHardEdgesAndASoftOneIsNot)
{
    Brush pencil;
    pencil.subPixel = pencil.airbrush = false;
    pencil.shape = BrushShape::Square;
    const ImageData hard = PixelBrush::drawBrushPreview(pencil, false);
    ASSERT_TRUE(hard.hasPixels());
    EXPECT_TRUE(anyCovered(hard));
    EXPECT_EQ(hard.width % 3, 0);
    EXPECT_EQ(hard.height % 3, 0);
    ASSERT_GT(hard.width, 33);
    EXPECT_TRUE(inBlocksOfThree(hard));

    Brush soft;
    soft.subPixel = true;
    soft.hardness = 0.2f;
    const ImageData smooth = PixelBrush::drawBrushPreview(soft, false);
    ASSERT_TRUE(smooth.hasPixels());
    EXPECT_TRUE(anyCovered(smooth));
    EXPECT_FALSE(inBlocksOfThree(smooth));
}

TEST_F(PixelPreviewsGLTest, APreviewPutsThePaintSettingsAndTheInputQueueBack)
{
    app().setAlpha(0.4f);
    app().mForegroundColor = Vec4(0.2f, 0.3f, 0.4f, 1.0f);
    app().setBrushSize(5, true);
    PixelBrush::mInputQ = {{Vec3(3, 4, 0), 0.5f, 1.0f}};
    PixelBrush::gCurrentStroke.clear();
    Brush brush;
    const ImageData preview = PixelBrush::updateBrushPreview(brush);
    ASSERT_TRUE(preview.hasPixels());
    EXPECT_EQ(brush.previewHash, brush.hash());
    EXPECT_FLOAT_EQ(app().getAlpha(), 0.4f);
    EXPECT_EQ(app().mForegroundColor, Vec4(0.2f, 0.3f, 0.4f, 1.0f));
    EXPECT_EQ(app().getBrushSize(), 5);
    ASSERT_EQ(PixelBrush::mInputQ.size(), 1u);
    EXPECT_EQ(PixelBrush::mInputQ.front().pos, Vec3(3, 4, 0));
    EXPECT_TRUE(PixelBrush::gCurrentStroke.empty());
    EXPECT_FALSE(PixelBrush::mDoingStroke);
    // The cached preview comes back for the same settings.
    EXPECT_EQ(PixelBrush::updateBrushPreview(brush).pixels, brush.preview.pixels);
    PixelBrush::mInputQ.clear();
}

TEST_F(PixelPreviewsGLTest, TheIconIsRebuiltAtTheNextUpdateOnceFlagged)
{
    PixelBrush::brushPreview = ImageData();
    PixelBrush::updateBrushPreviewIcon();
    EXPECT_TRUE(PixelBrush::mNeedsBrushIconUpdate);
    brush->update(0.0f);
    EXPECT_FALSE(PixelBrush::mNeedsBrushIconUpdate);
    ASSERT_TRUE(PixelBrush::brushPreview.hasPixels());
    EXPECT_EQ(PixelBrush::brushPreview.width, 40);
    EXPECT_EQ(PixelBrush::brushPreview.height, 40);
}

TEST_F(PixelPreviewsGLTest, CapsLockAndAShownScreenSamplerHideTheBrushCursor)
{
    const int sampler = 0;
    const struct {
        const char* name;
        std::function<void(bool)> hide;
    } hiders[] = {
        {"Caps Lock", [&](bool on) { app().input().setCapsLock(on); }},
        {"a screen sampler", [&](bool on) { app().screenPickers().setShown(&sampler, on); }},
    };
    for (const auto& hider : hiders) {
        PixelBrush::updateBrushPreviewIcon();
        hider.hide(true);
        brush->drawOverlay();
        EXPECT_TRUE(PixelBrush::mNeedsBrushOverlayUpdate) << hider.name << ": no cursor drawn, none made";
        hider.hide(false);
        brush->drawOverlay();
        EXPECT_FALSE(PixelBrush::mNeedsBrushOverlayUpdate) << hider.name;
        EXPECT_NE(PixelBrush::mBrushPreviewTexID, 0u) << hider.name;
    }
}
