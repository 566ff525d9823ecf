// Layer transforms per frame, their repair, the areas and borders a layer needs in
// a render, the render pipeline's shortcuts and the view maths of a render.
#include "document/Cel.h"
#include "document/LayerFixture.h"
#include "document/RenderData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Keys transforms on small layers and checks them by mapping points and comparing areas, not by
// reading matrix elements. A test writes values through setTimeData, asks the layer or a
// RenderData for the result, then often keys the same frame again, so later steps build on what
// earlier ones left: pivot, switches and document glow settings carry on within a test. Area tests
// need a cel wired into the layer's tables first, since without one the area is zero.
class LayerTransformTest : public LayerFixture {
protected:
    static void setTransform(Layer* layer, float x, float y, float angle, float sx, float sy, int frame = 0)
    {
        // Starts from default properties with just the transform key set, so opacity and the other
        // keyed values are not touched by this key.
        Layer::DynamicProps d;
        d.transformKey = true;
        d.x = x;
        d.y = y;
        d.angle = angle;
        d.scaleX = sx;
        d.scaleY = sy;
        layer->setTimeData(d, frame, false, false);
    }
    // The true argument brings in the ancestors' transforms; a root without one of its own adds
    // nothing, so a top-level layer's own matrix is what is measured.
    static QMath::Vec3 map(const Layer* layer, QMath::Vec3 p) { return layer->getTransformf(0, true).xformPt(p); }
    // Gives the layer a cel with a few painted cells, shown from frame 0.
    static Cel* giveCel(Layer* layer)
    {
        Cel* cel = new Cel(Cel::FavelCel);
        cel->allocate(false);
        // The link has to run both ways: the cel names its layer by number, while the layer lists
        // the cel and refers to it from its frames.
        cel->mProperties.layer = int16_t(layer->mNumber);
        app().adoptCel(cel);
        layer->mCels.push_back(cel);
        // All kFrames entries show the same cel, but just the first is a key, as when a cel is
        // held over the following frames.
        layer->mFrames.assign(size_t(kFrames), Layer::PerFrameData{cel, false});
        layer->mFrames[0].isKey = true;
        for (int x = 3; x < 6; ++x)
            cel->expandBounds(QMath::IVec2(x, 4));
        return cel;
    }
};

void expectNear(QMath::Vec3 a, QMath::Vec3 b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4) << "x";
    EXPECT_NEAR(a.y, b.y, 1e-4) << "y";
}

TEST_F(LayerTransformTest, MoveRotateAndScaleAboutThePivot)
{
    Layer* layer = add(Layer::LayerPlain);
    layer->mStatic.pivot = QMath::Vec3(10, 0, 0);
    // A quarter turn about (10, 0) leaves the pivot where it is and takes (11, 0), one unit away,
    // to one unit above or below it. The fabs leaves the direction of the turn open.
    setTransform(layer, 0, 0, 90, 1, 1);
    expectNear(map(layer, {10, 0, 0}), {10, 0, 0});
    const QMath::Vec3 turned = map(layer, {11, 0, 0});
    EXPECT_NEAR(turned.x, 10.0f, 1e-4);
    EXPECT_NEAR(std::fabs(turned.y), 1.0f, 1e-4);

    setTransform(layer, 3, 0, 0, 1, 1);
    expectNear(map(layer, {1, 2, 0}), {4, 2, 0});
    // With 0 and 2 the product is 0 and the good factor is dropped too: y stays 7, where scaling
    // by 2 about a pivot at y 0 would give 14.
    setTransform(layer, 0, 0, 0, 0, 2);
    expectNear(map(layer, {5, 7, 0}), {5, 7, 0}); // a scale whose product is 0 is skipped
    // Measured from the pivot: x is 10 + (11 - 10) * 2 = 12 and y is 0 + 1 * 3 = 3.
    setTransform(layer, 0, 0, 0, 2, 3);
    expectNear(map(layer, {11, 1, 0}), {12, 3, 0});

    // The key with scale 2 and 3 is still stored; switching the row off takes it out of the
    // matrix, so the point maps to itself.
    layer->mBuiltIn[Layer::TransformRow].enabled = false;
    expectNear(map(layer, {11, 1, 0}), {11, 1, 0});
}

TEST_F(LayerTransformTest, AncestorsTransformsApplyFirstInTheTree)
{
    Layer* group = add(Layer::LayerGroup);
    Layer* child = add(Layer::LayerPlain, group->mNumber);
    setTransform(group, 0, 5, 0, 1, 1);
    setTransform(child, 3, 0, 0, 1, 1);
    setTransform(root(), 100, 0, 0, 1, 1);
    // These are pure moves, so the levels add up: 3 + 0 + 100 in x and 0 + 5 + 0 in y. With false,
    // the child's own 3 is all that remains.
    expectNear(map(child, {0, 0, 0}), {103, 5, 0});
    expectNear(child->getTransformf(0, false).xformPt({0, 0, 0}), {3, 0, 0});
    expectNear(child->getTransformi(0, true).xformPt({0, 0, 0}), {103, 5, 0});
    // The parent transform leaves out the child's own move of 3, which gives 100 and not 103.
    expectNear(child->getParentTransformi(0).xformPt({0, 0, 0}), {100, 5, 0});
}

TEST_F(LayerTransformTest, AMatrixSetsTheValuesThatRebuildIt)
{
    Layer::DynamicProps d;
    d.x = 4;
    d.y = 5;
    d.angle = 30;
    d.scaleX = 2;
    d.scaleY = 3;
    const QMath::Vec3 pivot(1, 1, 0);
    const QMath::Matrix m = d.getTransform(pivot);
    Layer::DynamicProps e;
    // The same pivot must be given for building and for taking apart; the move can be told from
    // the pivot's share in the matrix just because both sides agree on it.
    e.setTransform(m, pivot);
    EXPECT_NEAR(e.scaleX, 2, 1e-4);
    EXPECT_NEAR(e.scaleY, 3, 1e-4);
    EXPECT_NEAR(e.angle, 30, 1e-3);
    EXPECT_NEAR(e.x, 4, 1e-3);
    EXPECT_NEAR(e.y, 5, 1e-3);

    QMath::Matrix flat;
    // Element 5 is the second diagonal entry, the y scale. At 0 the matrix flattens everything
    // onto a line, and no angle and scale can be read back from it.
    flat[5] = 0;
    Layer::DynamicProps kept;
    kept.setTransform(flat, pivot);
    EXPECT_EQ(kept, Layer::DynamicProps()) << "degenerate matrices change nothing";
    QMath::Matrix huge;
    // A scale of 20000 is refused as well. The props object can serve again because the flat
    // matrix left it at its defaults.
    huge[0] = 20000;
    kept.setTransform(huge, pivot);
    EXPECT_EQ(kept, Layer::DynamicProps());
}

TEST_F(LayerTransformTest, ALayerHasATransformWhenAnythingMovesIt)
{
    Layer* layer = add(Layer::LayerPlain);
    EXPECT_FALSE(layer->hasTransform());
    // A pivot alone already counts, even with no key. It is reset before the next step so that the
    // key is the sole reason for the second true.
    layer->mStatic.pivot = QMath::Vec3(3, 4, 0);
    EXPECT_TRUE(layer->hasTransform());
    layer->mStatic.pivot = QMath::Vec3();
    Layer::DynamicProps d;
    // The key holds default values and sits at frame 5, so it is the presence of a key that
    // counts, not whether it moves anything at frame 0.
    d.transformKey = true;
    layer->setTimeData(d, 5, false, false);
    EXPECT_TRUE(layer->hasTransform());
}

TEST_F(LayerTransformTest, ImpossibleTransformValuesAreRepaired)
{
    Layer* layer = add(Layer::LayerPlain);
    // One NaN coordinate resets the whole pivot, the usable 2 and 1 included.
    layer->mStatic.pivot = QMath::Vec3(std::nanf(""), 2, 1);
    // Keyed values are repaired one by one: x goes to 0 while y keeps 2, and scale 0.001 goes to 1
    // while 0.01 is still accepted.
    setTransform(layer, 1e6f, 2, 0, 0.001f, 0.01f);
    // A second key at frame 7 shows that the repair goes beyond the first one. Here the angle
    // falls back to 0 and the scale of 20000 to 1.
    setTransform(layer, 0, 0, -5e5f, 20000, 1, 7);
    layer->checkAndFixTransformSanity();
    EXPECT_EQ(layer->mStatic.pivot, QMath::Vec3(0, 0, 0));
    const Layer::DynamicProps first = layer->dynamicData(0, true);
    EXPECT_EQ(first.x, 0.0f);
    EXPECT_EQ(first.y, 2.0f);
    EXPECT_EQ(first.scaleX, 1.0f);
    EXPECT_EQ(first.scaleY, 0.01f);
    const Layer::DynamicProps keyed = layer->dynamicData(7, true);
    EXPECT_EQ(keyed.angle, 0.0f);
    EXPECT_EQ(keyed.scaleX, 1.0f);
}

TEST_F(LayerTransformTest, TheDrawAreaFollowsTheTransform)
{
    Layer* layer = add(Layer::LayerPlain);
    Cel* cel = giveCel(layer);
    const QMath::Vec4 rough = cel->getRoughBounds();
    EXPECT_EQ(layer->getDrawAreaOnCanvas(0, false), rough);
    setTransform(layer, 3, 0, 0, 1, 1);
    // Frame 0.5 lies between whole frames and still uses the cel and key of frame 0. The move
    // shifts x by 3 and leaves the width in z alone.
    const QMath::Vec4 moved = layer->getDrawAreaOnCanvas(0.5f, true);
    EXPECT_NEAR(moved.x, rough.x + 3, 1e-3);
    EXPECT_NEAR(moved.y, rough.y, 1e-3);
    EXPECT_NEAR(moved.z, rough.z, 1e-3);
    setTransform(layer, 0, 0, 0, 2, 2);
    EXPECT_NEAR(layer->getDrawAreaOnCanvas(0, true).w, 2 * rough.w, 1e-3);
    // Frames run from 0 to kFrames - 1, so kFrames is one past the end and gives a zero area, as
    // does a group, which has no cel.
    EXPECT_EQ(layer->getDrawAreaOnCanvas(float(kFrames), true), QMath::Vec4(0, 0, 0, 0));
    EXPECT_EQ(add(Layer::LayerGroup)->getDrawAreaOnCanvas(0, true), QMath::Vec4(0, 0, 0, 0));
}

TEST_F(LayerTransformTest, RasterAreasAndBorders)
{
    Layer* layer = add(Layer::LayerPlain);
    giveCel(layer);
    ShaderProperties blur;
    blur.name = "Blur";
    blur.paddingMode = 2;
    blur.paddingValue = 40;
    layer->addPostShader(blur);
    const QMath::Vec4 a = layer->getDrawAreaOnCanvas(0, true);
    // The pan is the negated centre of the area, x + z / 2 and y - w / 2, which puts the layer in
    // the middle of the 1024 view so that the view's edges do not cut it.
    RenderData r(1024, 1024, 1.0f, -a.x - a.z / 2, -a.y + a.w / 2);
    r.frame = 0;
    const QMath::Vec4 area = layer->getRasterArea(r, false);
    EXPECT_NE(area, QMath::Vec4(0, 0, 0, 0));
    // The border of 40 lies on both sides, plus 1, rounded up: a width of 10 would give 91, and 11
    // without the border.
    EXPECT_EQ(area.z, std::ceil(a.z + 2 * 40 + 1));
    EXPECT_EQ(layer->getRasterArea(r, true).z, std::ceil(a.z + 1));

    // The glow asks for 6 + 15 = 21. The padding is the larger of the demands and not their sum,
    // so the effect's 40 wins.
    const int glow = int(6.0f * 1.0f + 15);
    EXPECT_EQ(layer->getRenderPadding(r, false), std::max(40, glow));
    EXPECT_EQ(layer->getRenderPadding(r, true), 0) << "a small layer in the middle needs no border";
    // With the glow off its 21 drops out; otherwise it would outweigh the effect's new padding of
    // 2.
    app().getDocData().glowOff = 1;
    layer->getProperty(5)->paddingValue = 2;
    EXPECT_EQ(layer->getRenderPadding(r, false), 2);
    // A hidden layer needs no border, however large the padding of its effect.
    layer->mStatic.visible = false;
    layer->getProperty(5)->paddingValue = 500;
    EXPECT_EQ(layer->getRenderPadding(r, false), 0);

    // A zero area here stands for the whole canvas, not for nothing to draw. The layer is still
    // hidden from the step before, which does not change its raster area.
    layer->mBuiltIn[Layer::GridRow].enabled = true;
    EXPECT_EQ(layer->getRasterArea(r, false), QMath::Vec4(0, 0, 0, 0)) << "grid lines cover the whole canvas";
    layer->mStatic.hideGridOnEmpty = true;
    EXPECT_NE(layer->getRasterArea(r, false), QMath::Vec4(0, 0, 0, 0));
    // A full render goes back to the whole canvas even though hideGridOnEmpty is still set.
    r.fullRender = true;
    EXPECT_EQ(layer->getRasterArea(r, false), QMath::Vec4(0, 0, 0, 0));
}

TEST_F(LayerTransformTest, ShortcutsOnlyForPlainUnaffectedLayers)
{
    add(Layer::LayerPlain);
    Layer* plain = add(Layer::LayerPlain);
    Layer* group = add(Layer::LayerGroup);
    add(Layer::LayerPlain, group->mNumber);
    // Being the current layer could decide the answers below, so the test first makes sure that
    // neither layer is.
    ASSERT_NE(plain->mNumber, app().getCurrentLayer());
    ASSERT_NE(group->mNumber, app().getCurrentLayer());
    RenderData r;
    r.frame = 0;
    EXPECT_TRUE(plain->layerCanFastComposite(r));
    EXPECT_TRUE(group->groupCanBeFlattened(r));
    EXPECT_TRUE(root()->groupCanBeFlattened(r) || app().getCurrentLayer() == -1);
    EXPECT_FALSE(plain->groupCanBeFlattened(r));
    EXPECT_FALSE(group->layerCanFastComposite(r));

    // A copy, so that r stays a plain render for the checks that follow.
    RenderData full = r;
    full.fullRender = true;
    EXPECT_FALSE(plain->layerCanFastComposite(full));
    EXPECT_FALSE(group->groupCanBeFlattened(full));
    app().mFastCompositing = false;
    EXPECT_FALSE(plain->layerCanFastComposite(r));
    app().mFastCompositing = true;
    // An inverted glow rules the shortcut out, but not once the glow is off: glowInvert stays 1
    // below and the answer turns true again.
    app().getDocData().glowInvert = 1;
    EXPECT_FALSE(plain->layerCanFastComposite(r));
    app().getDocData().glowOff = 1;
    EXPECT_TRUE(plain->layerCanFastComposite(r));
    plain->mStatic.clipped = true;
    EXPECT_FALSE(plain->layerCanFastComposite(r));

    Layer::DynamicProps d;
    d.opacityKey = true;
    // A half-transparent group has to be composited as one picture. Were its children drawn
    // straight into the result, each at half opacity, they would show through where they overlap.
    d.opacity = 0.5f;
    group->setTimeData(d, 0, false, false);
    EXPECT_FALSE(group->groupCanBeFlattened(r));
}

TEST_F(LayerTransformTest, ViewMathsOfARender)
{
    Layer* layer = add(Layer::LayerPlain);
    RenderData r(200, 100, 4.0f, 1.0f, 2.0f);
    r.oversampling = 1;
    r.frame = 0;
    const QMath::Matrix m = r.getLayerToPixelMatrix(false);
    // The origin lands at the middle of the 200 x 100 view plus pan times zoom: 100 + 1 * 4 and 50
    // + 2 * 4.
    expectNear(m.xformPt({0, 0, 0}), {100 + 4, 50 + 8, 0});
    expectNear(m.xformPt({1, 0, 0}), {108, 58, 0});
    r.layer = layer;
    setTransform(layer, 3, 0, 0, 2, 2);
    // The layer's move of 3 becomes 3 * 4 = 12 pixels. Its scale does not shift the origin, as the
    // pivot is there, but it doubles the effective zoom from 4 to 8.
    expectNear(r.getLayerToPixelMatrix(true).xformPt({0, 0, 0}), {100 + 4 + 12, 58, 0});
    EXPECT_FLOAT_EQ(r.effectiveZoom(), 8.0f);
    r.layer = nullptr;
    EXPECT_FLOAT_EQ(r.effectiveZoom(), 4.0f);

    RenderData snap(100, 100, 10.0f, 0.123f, -0.456f);
    // The pan goes to the nearest tenth, one pixel at zoom 10: 1.23 pixels become 1, and -4.56
    // become -5, where cutting off would give -4.
    snap.snapToPixel();
    EXPECT_NEAR(snap.panX, 0.1f, 1e-5);
    EXPECT_NEAR(snap.panY, -0.5f, 1e-5);
    const QMath::Vec3 aligned = RenderData(100, 100, 10.0f, 0, 0).pixelAlignPoint({0.123f, 0.26f, 7});
    EXPECT_NEAR(aligned.x, 0.1f, 1e-5);
    EXPECT_NEAR(aligned.y, 0.4f, 1e-5) << "(int) truncates towards zero";
    EXPECT_EQ(aligned.z, 7.0f);
    const RenderData exportForm(2.0f, 3, true);
    EXPECT_EQ(exportForm.oversampling, 3);
    EXPECT_TRUE(exportForm.glowOnly);
    EXPECT_EQ(exportForm.width, 1024);
}

} // namespace
