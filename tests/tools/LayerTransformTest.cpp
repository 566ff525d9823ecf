// The layer transform: the pivot baked at the first press, a pivot drag that leaves
// the content where it is, corner and side handles, the snapping modifiers and the
// arrow keys, locked and hidden layers, the switched-off transform row asked about
// once, and one drag as one undo step.
#include "PaintingFixture.h"

#include "geometry/FavelDrawer.h"
#include "io/ImageFiles.h"
#include "layers/ShaderProperties.h"
#include "tools/LayerTransformTool.h"

#include "support/LogTail.h"
#include "support/ModalAnswerer.h"

#include <cmath>
#include <string>

namespace {

using QMath::Vec3;

class LayerTransformTest : public PaintingFixture {
protected:
    void SetUp() override
    {
        PaintingFixture::SetUp();
        for (int y = 2; y <= 4; ++y)
            for (int x = 1; x <= 3; ++x)
                paint(cel, x, y, kRed);
        cel->recalcBounds();
        app().copyToPrevoiusState();
        app().setTool(FavelApp::LAYER_TRANSFORM);
        // The tests run away from the program's folder: the picture from the source tree.
        tool().mHandleImage = Util::loadImage(FAVELS_SOURCE_DIR "/Resources/ui/layertransformarrows_480.png");
    }

    void TearDown() override
    {
        app().input().setShiftDown(false);
        app().input().setOptionDown(false);
        app().input().setCommandDown(false);
        layer().mStatic.locked = false;
        layer().mStatic.visible = true;
        PaintingFixture::TearDown();
    }

    static LayerTransformTool& tool()
    {
        return *dynamic_cast<LayerTransformTool*>(app().getTool(FavelApp::LAYER_TRANSFORM, false));
    }
    static Layer& layer() { return *app().getLayer(0); }
    static Layer::DynamicProps props() { return layer().dynamicData(0, false); }
    // A local point (y up) as the tool is handed it (y down).
    static Vec3 handed(Vec3 p) { return Vec3(p.x, -p.y, 0.0f); }
    // A canvas point as the tool is handed it: in the layer's space as it is now.
    static Vec3 fromCanvas(Vec3 p) { return handed(app().mCurrentLayerTransform.inverse().xformPt(p)); }
    static Vec3 onCanvas(Vec3 local) { return app().mCurrentLayerTransform.xformPt(local); }

    // Hovers, presses, drags in steps and releases between canvas points (y up), each
    // handed over in the layer's space as the layer then lies, as the canvas does.
    static void drag(Vec3 from, Vec3 to, int steps = 4)
    {
        LayerTransformTool& t = tool();
        t.mouseDrag(fromCanvas(from), fromCanvas(from));
        t.mouseDown(fromCanvas(from), false);
        Vec3 last = from;
        for (int i = 1; i <= steps; ++i) {
            const Vec3 next = from + (to - from) * (float(i) / float(steps));
            t.mouseDrag(fromCanvas(last), fromCanvas(next));
            last = next;
        }
        t.mouseUp(fromCanvas(to), false);
    }

    // A point inside the handle box that moves the layer.
    static Vec3 inside() { return tool().getLocalPivot(false) + Vec3(1.5f, 1.0f, 0); }

    // A press and release on the content, which bakes the default pivot.
    static void bakePivot()
    {
        const Vec3 p = tool().getLocalPivot(false);
        tool().mouseDown(handed(p + Vec3(0.3f, 0.3f, 0)), false);
        tool().mouseUp(handed(p + Vec3(0.3f, 0.3f, 0)), false);
        app().clearUndo();
    }

    static std::string layerBytes()
    {
        std::string out;
        for (int f = 0; f < app().getNumAnimationFrames(); ++f) {
            const BinaryData d = layer().dynamicData(f, true).toData();
            out.append(reinterpret_cast<const char*>(d.data), size_t(d.size));
        }
        const Vec3 p = layer().mStatic.pivot;
        return out + std::to_string(p.x) + "," + std::to_string(p.y);
    }
};

TEST_F(LayerTransformTest, TheFirstPressBakesTheContentsCentreAsPivotSoTheFirstTurnIsAboutIt)
{
    const QMath::Vec4 b = cel->getPreciseBounds();
    const Vec3 centre(b.x + b.z * 0.5f, b.y - b.w * 0.5f, 0);
    ASSERT_FALSE(layer().hasTransform());
    EXPECT_EQ(tool().getLocalPivot(false), centre);
    LogTail log;
    app().input().setOptionDown(true);
    const Vec3 grab = centre + Vec3(1.0f, 0.2f, 0);
    tool().mouseDown(handed(grab), false);
    EXPECT_TRUE(log.has("Baking default pivot into layer before transforming"));
    EXPECT_EQ(layer().mStatic.pivot, centre);
    tool().mouseUp(handed(grab), false);

    // A quarter turn about the pivot keeps the content's centre in place.
    // Outside the handle box, in the ring around its corner.
    const Vec3 ring = centre + Vec3(9.5f, 9.5f, 0);
    ASSERT_EQ(tool().getModeForMousePos(handed(ring)), LayerTransformTool::ModeRotate);
    drag(ring, centre + Vec3(-9.5f, 9.5f, 0), 12);
    EXPECT_NEAR(std::fmod(props().angle + 360.0f, 360.0f), 90.0f, 0.5f);
    const Vec3 stays = onCanvas(centre);
    EXPECT_NEAR(stays.x, centre.x, 1e-3f);
    EXPECT_NEAR(stays.y, centre.y, 1e-3f);
}

TEST_F(LayerTransformTest, DraggingThePivotLeavesTheContentInPlace)
{
    bakePivot();
    tool().mMoveMode = LayerTransformTool::ModeNone;
    tool().transformLayer(Vec3(0.5f, -1.0f, 0), 30.0f, Vec3(2.0f, 1.5f, 1.0f), true);
    const Vec3 probe(1.25f, -3.0f, 0);
    const Vec3 before = onCanvas(probe);
    const Vec3 pivot = tool().getLocalPivot(false);
    app().input().setOptionDown(true);
    ASSERT_EQ(tool().getModeForMousePos(handed(pivot)), LayerTransformTool::ModePivot);
    tool().mouseDrag(handed(pivot), handed(pivot));
    tool().mouseDown(handed(pivot), false);
    const Vec3 target = pivot + Vec3(0.5f, 0.25f, 0);
    tool().mouseDrag(handed(pivot), handed(target));
    tool().mouseUp(handed(target), false);
    EXPECT_NE(layer().mStatic.pivot, pivot);
    const Vec3 after = onCanvas(probe);
    EXPECT_NEAR(after.x, before.x, 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);
}

TEST_F(LayerTransformTest, ACornerHandleScalesBothAxesByTheDistanceRatioASideHandleOne)
{
    bakePivot();
    app().input().setOptionDown(true);
    const Vec3 p = tool().getLocalPivot(false);
    const float half = float(tool().mHandleImage.width) * 0.25f / app().view().zoom();
    ASSERT_GT(half, 0.0f) << "the handle picture gives the box its size";
    struct Case {
        Vec3 handle;
        int mode;
        float sx, sy;
    };
    const Case cases[] = {{Vec3(half, half, 0), LayerTransformTool::ModeScale, 1.5f, 1.5f},
                          {Vec3(half, 0, 0), LayerTransformTool::ModeScaleX, 1.5f, 1.0f},
                          {Vec3(0, -half, 0), LayerTransformTool::ModeScaleY, 1.0f, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        tool().resetTransform();
        tool().updateUIScale();
        EXPECT_EQ(tool().getModeForMousePos(handed(p + c.handle)), c.mode);
        drag(p + c.handle, p + c.handle * 1.5f);
        EXPECT_NEAR(props().scaleX, c.sx, 1e-3f);
        EXPECT_NEAR(props().scaleY, c.sy, 1e-3f);
    }
}

TEST_F(LayerTransformTest, ShiftBindsMovesToTheGridsDirectionsCommandToWholeStepsAndOptionSnapsNothing)
{
    bakePivot();
    FavelDrawer* drawer = app().getCurrentDrawer();
    const float cw = drawer->getColumnWidth(), rh = drawer->getRowHeight();
    const Vec3 start = tool().getLocalPivot(false) + Vec3(1.5f, 1.0f, 0);
    const Vec3 travel(1.3f * cw, 0.4f * rh, 0);
    struct Case {
        const char* name;
        bool shift, command, option;
    };
    for (const Case& c : {Case{"Option", false, false, true}, Case{"none", false, false, false},
                          Case{"Shift", true, false, false}, Case{"Command", false, true, false}}) {
        SCOPED_TRACE(c.name);
        tool().resetTransform();
        app().input().setShiftDown(c.shift);
        app().input().setCommandDown(c.command);
        app().input().setOptionDown(c.option);
        drag(start, start + travel);
        const float x = props().x, y = props().y;
        if (c.option) {
            EXPECT_NEAR(x, travel.x, 1e-4f);
            EXPECT_NEAR(y, travel.y, 1e-4f);
        } else if (c.command) {
            // A whole row, and a whole column past the odd rows' half-column shift.
            const float row = std::round(y / rh);
            EXPECT_NEAR(y, row * rh, 1e-4f);
            EXPECT_NEAR(std::remainder(x - std::fmod(row, 2.0f) * cw * 0.5f, cw), 0.0f, 1e-4f) << x;
            EXPECT_GT(x, cw * 0.5f) << "it moved";
        } else {
            // The fine steps: a quarter column across, half a row down.
            EXPECT_NEAR(std::remainder(x, cw * 0.25f), 0.0f, 1e-4f) << x;
            EXPECT_NEAR(std::remainder(y, rh * 0.5f), 0.0f, 1e-4f) << y;
            if (c.shift) {
                EXPECT_NEAR(y, 0.0f, 1e-4f) << "bound to the row direction";
            } else {
                EXPECT_NE(y, 0.0f);
            }
        }
    }
    app().input().setShiftDown(false);
    app().input().setOptionDown(false);

    // Arrow keys: with Command the next grid position, else ten screen pixels.
    tool().resetTransform();
    app().input().setCommandDown(true);
    tool().nudge(QMath::IVec2(1, 0));
    EXPECT_NEAR(props().x, cw, 1e-4f);
    app().input().setCommandDown(false);
    tool().resetTransform();
    app().input().setOptionDown(true);
    tool().nudge(QMath::IVec2(1, 0));
    EXPECT_NEAR(props().x, 10.0f / app().view().zoom(), 1e-4f);
}

TEST_F(LayerTransformTest, ALockedOrHiddenLayerWarnsAndChangesNothing)
{
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locked" : "hidden");
        if (locked)
            layer().mStatic.locked = true;
        else
            layer().mStatic.visible = false;
        const std::string before = layerBytes();
        const int records = app().getUndoCount();
        LogTail log;
        drag(inside(), inside() + Vec3(2, 0, 0));
        EXPECT_EQ(log.count("Can't transform a locked or hidden layer"), 4);
        EXPECT_EQ(layerBytes(), before);
        EXPECT_EQ(app().getUndoCount(), records);
        layer().mStatic.locked = false;
        layer().mStatic.visible = true;
    }
}

TEST_F(LayerTransformTest, ASwitchedOffTransformRowIsAskedAboutOnceAtThePress)
{
    bakePivot();
    app().input().setOptionDown(true);
    ShaderProperties* row = layer().getProperty(Layer::TransformRow);
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        row->enabled = false;
        const std::string before = layerBytes();
        testsupport::ModalAnswerer answer(yes ? QMessageBox::Yes : QMessageBox::No);
        drag(inside(), inside() + Vec3(2, 0, 0), 6);
        EXPECT_EQ(answer.dialogsSeen(), 1);
        EXPECT_EQ(row->enabled, yes);
        if (yes)
            EXPECT_NEAR(props().x, 2.0f, 1e-4f);
        else
            EXPECT_EQ(layerBytes(), before);
    }
}

TEST_F(LayerTransformTest, OneDragIsOneUndoStepUndoneToIdenticalBytes)
{
    bakePivot();
    const std::string before = layerBytes();
    drag(inside(), inside() + Vec3(3, -2, 0), 8);
    const std::string after = layerBytes();
    ASSERT_NE(after, before);
    EXPECT_EQ(app().getUndoCount(), 1);
    app().undo(false);
    EXPECT_EQ(layerBytes(), before);
    app().redo(false);
    EXPECT_EQ(layerBytes(), after);
}

} // namespace
