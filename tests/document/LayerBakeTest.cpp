// Baking a layer's transform into its cells or a group's into its children, and the
// refusals of transform and mask bakes and of rasterizing, which change nothing and
// record nothing.
#include "support/DocumentBytes.h"
#include "support/SmallDocument.h"

#include "document/Cel.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "geometry/FavelDrawer.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kRed = 0xFF0000FFu;

// Starts each test with two layers and two frames, and one red cell at (2, 3) in cel 0 on layer 0.
// All of this is built without records, so an undo index of 0 means the state before the bake.
class LayerBake : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        makeDocument(2, 2);
        withoutRecords([this] {
            canvasOnWholeGrid();
            mCel = app().justAddCel(0, 0, Cel::FavelCel);
            paint(mCel, 2, 3, kRed);
            mCel->recalcBounds();
            app().setCel(0, 0);
        });
    }

    // Keys the layer's transform at a frame, without records.
    static void keyTransform(int layer, int frame, float x, float y, float angle, float pivotX = 0.0f)
    {
        // The props are read first and only the transform fields replaced, so the layer's other
        // values at the frame stay. The pivot is static and holds for all frames: a second call
        // for the same layer without pivotX sets it back to 0.
        withoutRecords([=] {
            Layer* l = app().getLayer(layer);
            l->mStatic.pivot = QMath::Vec3(pivotX, 0.0f, 0.0f);
            Layer::DynamicProps props = l->dynamicData(frame, true);
            props.transformKey = true;
            props.x = x;
            props.y = y;
            props.angle = angle;
            app().setDynamicLayerProperty(Layer::TransformRow, layer, frame, props, true);
        });
    }

    // The painted cells of a cel as grid indices.
    static std::vector<int> paintedCells(Cel* cel)
    {
        std::vector<int> cells;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if (cel->favels()[x + y * FavelApp::FAVEL_WIDTH].color[3] != 0)
                    cells.push_back(x + y * FavelApp::FAVEL_WIDTH);
        return cells;
    }

    static void expectNear(const QMath::Matrix& a, const QMath::Matrix& b)
    {
        // The matrices come from different chains of float arithmetic, so they are compared within
        // a tolerance and not bit for bit.
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(a[i], b[i], 0.001f) << "entry " << i;
    }

    // Group 2 holding layer 1 under the root.
    static int groupAroundLayerOne()
    {
        int group = -1;
        withoutRecords([&group] {
            group = app().justAddLayer(Layer::LayerGroup, true)->mNumber;
            app().moveLayerTimeline(1, group, 0);
        });
        return group;
    }

    static void undoAll()
    {
        // Stops at index 0, or when an undo has not moved the index, which would otherwise loop
        // forever. The start value -1 can't equal an index above 0, so the first undo runs
        // whenever there is one.
        for (int was = -1; app().getUndoIndex() > 0 && app().getUndoIndex() != was;) {
            was = app().getUndoIndex();
            app().undo(false);
        }
    }

    Cel* mCel = nullptr;
};

TEST_F(LayerBake, ALayersMoveGoesIntoItsCellsAndTheTransformIsResetInOneStep)
{
    keyTransform(0, 0, 2.0f, 0.0f, 0.0f);
    FavelDrawer* drawer = app().getCurrentDrawer();
    // Must be read before the bake, which resets the transform this position comes from.
    const QMath::Vec3 shown = app().getLayer(0)->getTransformi(0, false).xformPt(drawer->getPosForFavel(2, 3));
    // Taken after the transform is keyed, so the undo must bring back the keyed move as well as
    // the old cells.
    const DocumentBytes bytes = documentBytes();

    app().bakeLayerTransform(0);

    EXPECT_FALSE(app().getLayer(0)->hasTransform());
    // The cell now lies where the transform showed it, and only there (cells are
    // looked up with y pointing down).
    EXPECT_EQ(paintedCells(mCel), std::vector<int>{drawer->getFavelIndex(QMath::Vec3(shown.x, -shown.y, 0.0f))});
    EXPECT_EQ(app().getUndoName(), "Bake Layer Transform");
    // One undo has to reach index 0, which holds the bake to a single step however many changes it
    // makes.
    app().undo(false);
    EXPECT_EQ(app().getUndoIndex(), 0);
    EXPECT_EQ(firstDifference(documentBytes(), bytes), "");
}

TEST_F(LayerBake, AGroupsTransformGoesToAChildWithoutOneWithTheGroupsPivot)
{
    const int group = groupAroundLayerOne();
    keyTransform(group, 0, 1.5f, -2.0f, 30.0f, 3.0f);
    // Passing true includes the parents' transforms. Layer 1 has none of its own, so this is the
    // group's matrix, pivot included.
    const QMath::Matrix shown = app().getLayer(1)->getTransformi(0, true);

    app().bakeLayerTransform(group);

    const Layer* child = app().getLayer(1);
    EXPECT_FALSE(app().getLayer(group)->hasTransform());
    EXPECT_EQ(child->mStatic.pivot.x, 3.0f);
    const Layer::DynamicProps props = child->dynamicData(0, true);
    // The child had no transform to combine with, so the group's values arrive unchanged: 1.5, -2
    // and 30 degrees around pivot x 3.
    EXPECT_FLOAT_EQ(props.x, 1.5f);
    EXPECT_FLOAT_EQ(props.y, -2.0f);
    EXPECT_FLOAT_EQ(props.angle, 30.0f);
    expectNear(child->getTransformi(0, true), shown);
    EXPECT_EQ(app().getUndoName(), "Bake Layer Transform");
    app().undo(false);
    EXPECT_EQ(app().getUndoIndex(), 0);
}

TEST_F(LayerBake, AChildWithItsOwnTransformKeepsItsPictureAtEveryKey)
{
    const int group = groupAroundLayerOne();
    // The group is keyed at frame 0 around pivot x 2, the child at frame 1 around pivot 0. The
    // values can't simply be added: a child move of 3 along y, turned by 90 degrees, lies along x.
    // Both frames are compared because each holds a key of only one of the two layers.
    keyTransform(group, 0, 1.0f, 0.0f, 90.0f, 2.0f);
    keyTransform(1, 1, 0.0f, 3.0f, 0.0f);
    const QMath::Matrix shown0 = app().getLayer(1)->getTransformi(0, true);
    const QMath::Matrix shown1 = app().getLayer(1)->getTransformi(1, true);
    const DocumentBytes bytes = documentBytes();

    app().bakeLayerTransform(group);

    expectNear(app().getLayer(1)->getTransformi(0, true), shown0);
    expectNear(app().getLayer(1)->getTransformi(1, true), shown1);
    // Undoes everything, since this test does not fix the number of steps the bake takes.
    undoAll();
    EXPECT_EQ(firstDifference(documentBytes(), bytes), "");
}

TEST_F(LayerBake, AnImageCelIsResampledSoThatEachPixelShowsWhatTheTransformShowedThere)
{
    app().setUndoSuspended(true);
    Cel* cel = app().justAddCel(1, 0, Cel::ImageCel);
    ImageData image = ImageData::blank(4, 4);
    for (int i = 0; i < 16; ++i) {
        // Alpha is full and the low byte, red, runs from 0 to 240 in steps of 16. Every pixel has
        // its own red, so a picture shifted by the wrong amount can't match.
        const uint32_t rgba = 0xFF000000u | uint32_t(16 * i);
        std::memcpy(image.pixels + i * 4, &rgba, 4);
    }
    cel->setImage(image);
    // Recording has to be on again before the bake, or the undo at the end would have no step to
    // take back.
    app().setUndoSuspended(false);
    const QMath::Matrix pixelToCanvas = cel->getImageTransform(1);
    // Entry 0 is the canvas width of one pixel, so the move is exactly two pixels. Centres land on
    // centres, and the resampled colours can be compared closely without blending between
    // neighbours.
    keyTransform(1, 0, 2.0f * pixelToCanvas[0], 0.0f, 0.0f);
    Layer* layer = app().getLayer(1);
    // The colours at the pixel centres are compared; the look-up takes y pointing down.
    std::vector<QMath::Vec3> points;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const QMath::Vec3 c = pixelToCanvas.xformPt(QMath::Vec3(float(x), float(y), 0.0f));
            points.push_back(QMath::Vec3(c.x, -c.y, 0.0f));
        }
    std::vector<QMath::Vec4> shown;
    for (const QMath::Vec3& p : points)
        shown.push_back(layer->getColorAtCanvasPos(p, 0.0f));
    const DocumentBytes bytes = documentBytes();

    app().bakeLayerTransform(1);

    EXPECT_FALSE(layer->hasTransform());
    // Guards against a comparison of nothing with nothing. After a move of two pixels, two of the
    // four columns still lie over the sampled points, about 8 of 16, so demanding 4 leaves some
    // room.
    int opaque = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const QMath::Vec4 now = layer->getColorAtCanvasPos(points[i], 0.0f);
        opaque += now.w > 0.5f;
        EXPECT_NEAR(now.x, shown[i].x, 0.01f) << "point " << i;
        EXPECT_NEAR(now.w, shown[i].w, 0.01f) << "point " << i;
    }
    EXPECT_GE(opaque, 4);
    app().undo(false);
    EXPECT_EQ(firstDifference(documentBytes(), bytes), "");
}

// One edit that must be turned down. The setup runs without records and the edit with them, so a
// record found afterwards comes from the edit.
struct Refusal {
    const char* name;
    std::function<void()> setup;
    std::function<void()> edit;
};

std::ostream& operator<<(std::ostream& out, const Refusal& r) { return out << r.name; }

// The table below is built outside any fixture, so its lambdas can't use the fixture's app(). They
// fetch the instance when they run, not when the table is built.
FavelApp& application() { return FavelApp::instance(); }

// The fixture has layers 0 and 1 and cel 0. Layer 2 is therefore one past the end unless the setup
// adds a layer, which then gets number 2; likewise the image cel added in a setup is cel 1. The
// root is -1, so -2 lies below it.
const std::vector<Refusal> kRefusals = {
    {"TransformOfALayerPastTheTable", [] {}, [] { application().bakeLayerTransform(2); }},
    {"TransformBelowTheRoot", [] {}, [] { application().bakeLayerTransform(-2); }},
    {"TransformOfAnAdjustment",
     [] { application().justAddLayer(Layer::LayerAdjustment, true); },
     [] { application().bakeLayerTransform(2); }},
    {"MaskOfALayerPastTheTable", [] {}, [] { application().bakeLayerMask(5, false); }},
    {"MaskOfALayerWithoutOne", [] {}, [] { application().bakeLayerMask(0, false); }},
    {"ClippingOfALayerNotClipped", [] {}, [] { application().bakeLayerMask(1, true); }},
    {"MaskOfAGroup",
     [] {
         Layer* group = application().justAddLayer(Layer::LayerGroup, true);
         application().addMaskForLayer(group->mNumber);
     },
     [] { application().bakeLayerMask(2, false); }},
    {"RasterizingACelPastTheTable", [] {}, [] { application().rasterizeCel(99, false); }},
    {"RasterizingAnImageCel", [] { application().justAddCel(1, 0, Cel::ImageCel)->setImage(ImageData::blank(2, 2)); },
     [] { application().rasterizeCel(1, false); }},
    {"RasterizingWithoutTheRenderer", [] {}, [] { application().rasterizeCel(0, true); }},
    {"MaskWithoutTheRenderer", [] { application().addMaskForLayer(0); },
     [] { application().bakeLayerMask(0, false); }},
};

class LayerBakeRefusals : public LayerBake, public ::testing::WithParamInterface<Refusal> {};

TEST_P(LayerBakeRefusals, ChangeNothingAndRecordNothing)
{
    withoutRecords(GetParam().setup);
    // The snapshot follows the setup, so the layers, masks and cels it adds are part of the state
    // to be kept.
    const DocumentBytes before = documentBytes();
    GetParam().edit();
    app().finishUndoState();
    EXPECT_EQ(app().getUndoCount(), 0);
    EXPECT_EQ(firstDifference(documentBytes(), before), "");
}

// The names become test names, so they must be unique and consist of letters and digits, without
// spaces.
INSTANTIATE_TEST_SUITE_P(Bakes, LayerBakeRefusals, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(LayerBake, AMaskIsBakeableFromItsLayerAndFromItselfAndAClipOnlyOnAPlainLayer)
{
    app().setUndoSuspended(true);
    const int mask = app().addMaskForLayer(0)->mNumber;
    Layer* group = app().justAddLayer(Layer::LayerGroup, true);
    // The group is clipped as well, to show that clipping alone is not enough: canBakeClip must
    // still be false for it.
    group->mStatic.clipped = true;
    app().getLayer(1)->mStatic.clipped = true;
    // The clipped flags were written straight into mStatic, without a setter, so the tables are
    // rebuilt by hand before they are queried.
    app().rebuildFramesAndLayers();
    struct Case {
        int layer;
        bool mask, clip;
    };
    for (const Case c : {Case{0, true, false}, Case{mask, true, false}, Case{1, false, true},
                         Case{group->mNumber, false, false}, Case{-1, false, false}}) {
        // canBakeMask and canBakeClip take no layer and answer for the current one, so each case
        // selects its layer first.
        app().setCel(c.layer, 0);
        EXPECT_EQ(app().canBakeMask(), c.mask) << "layer " << c.layer;
        EXPECT_EQ(app().canBakeClip(), c.clip) << "layer " << c.layer;
    }
}

} // namespace
