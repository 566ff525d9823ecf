// The render padding the application gives a render from the document's glow and
// its layers' effects.
#include "document/LayerFixture.h"
#include "document/RenderData.h"

#include <gtest/gtest.h>

namespace {

// Each test sets the document's glow or a layer's effect and reads back the padding for a plain or
// an export-quality render. The view's size, zoom and frame stay fixed, so a changed result comes
// from the document, its layers or the render kind.
class AppRenderPadding : public LayerFixture {
protected:
    static RenderData view(bool exportQuality)
    {
        RenderData r(1024, 1024, 32.0f, 0.0f, 0.0f);
        r.frame = 0;
        r.fullRender = exportQuality;
        return r;
    }
};

TEST_F(AppRenderPadding, GlowAloneSetsItAndGlowOffClearsIt)
{
    app().getDocData().glowRadius = 1.0f;
    EXPECT_EQ(app().getRenderPadding(view(false)), QMath::IVec2(48, 48)) << "47 rounded up to 48";
    app().getDocData().glowOff = 1;
    EXPECT_EQ(app().getRenderPadding(view(false)), QMath::IVec2(0, 0));
}

TEST_F(AppRenderPadding, ALayerEffectIsCappedByRenderKind)
{
    // With the glow off, the layer's effect is the one source of padding left.
    app().getDocData().glowOff = 1;
    Layer* layer = add(Layer::LayerPlain);
    ShaderProperties blur;
    blur.name = "Blur";
    blur.paddingMode = 2;
    blur.paddingValue = 1000;
    layer->addPostShader(blur);
    // The effect asks for 1000, above both limits: a plain render gives it 300, an export-quality
    // one 700.
    EXPECT_EQ(app().getRenderPadding(view(false)).y, 300);
    EXPECT_EQ(app().getRenderPadding(view(true)), QMath::IVec2(700, 700));
    layer->mStatic.visible = false;
    EXPECT_EQ(app().getRenderPadding(view(false)), QMath::IVec2(0, 0)) << "a hidden layer needs no room";
}

} // namespace
