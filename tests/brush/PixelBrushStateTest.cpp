// The pixel brush's shared state: the presets, the current image cel's geometry and
// the mapping into its pixels, the effective brush and the pixel preset's settings.
#include "brush/PixelBrush.h"

#include "document/Cel.h"
#include "foundation/Loggin.h"
#include "foundation/Prefs.h"

#include "support/SmallDocument.h"
#include "support/TestFiles.h"

#include <QDir>

#include <functional>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Runs on a small document with the tools set up and the brushes unlinked, so that a setting goes
// to the preset of the tool in use. Tests add an image cel with addImage, then compare what
// PixelBrush's static queries report with values worked out by hand.
class PixelBrushState : public SmallDocument {
protected:
    void SetUp() override
    {
        setUpWithTools();
        canvasOnWholeGrid();
        Prefs::instance().LinkedBrushes = false;
    }

    // An image cel on layer 0 shown at frame 0; sizeMode 0 fits it to the canvas, 1
    // and 2 show it at a fixed number of pixels per cell.
    static Cel* addImage(int width, int height, int sizeMode, float pixelsPerCell = 10.0f)
    {
        Layer* layer = app().getLayer(0);
        // The layer's size mode and density decide how the image is placed, so they are set before
        // a test first asks for the geometry.
        layer->mStatic.imageSizeMode = sizeMode;
        layer->mStatic.pixelsPerCell = pixelsPerCell;
        Cel* cel = app().justAddCel(0, 0, Cel::ImageCel);
        ImageData image = ImageData::blank(width, height);
        image.valid = true;
        cel->setImage(image);
        // Moving to the cel is only preparation, so it is kept out of the undo history.
        app().setUndoSuspended(true);
        app().setCel(0, 0);
        app().setUndoSuspended(false);
        return cel;
    }

    // The cast is unchecked: the slot must be one that holds a pixel tool, such as Paint or Erase.
    static PixelBrush& tool(int slot) { return *static_cast<PixelBrush*>(app().getTool(slot, true)); }
};

} // namespace

TEST_F(PixelBrushState, WithoutAnImageCelTheGeometryIsEmpty)
{
    const PixelBrush::PixelSharedInfo info = PixelBrush::gatherSharedData();
    EXPECT_EQ(info.image, nullptr);
    EXPECT_EQ(info.cel, nullptr);
    // The combined bits are zero only if each of the six numbers is zero.
    EXPECT_EQ(info.minX | info.maxX | info.minY | info.maxY | info.width | info.height, 0);
    EXPECT_EQ(info.imageTransform, QMath::Matrix());
    EXPECT_EQ(info.inverseTransform, QMath::Matrix());
    // Starting from 1 shows that the call writes the zeros itself and does not just leave its
    // arguments alone.
    int a = 1, b = 1, c = 1, d = 1;
    PixelBrush::getPaintableArea(a, b, c, d);
    EXPECT_EQ(a | b | c | d, 0);
    EXPECT_EQ(PixelBrush::localToPixelSlow(QMath::Vec3(1, 1, 1)), QMath::Vec3(0, 0, 0));
}

TEST_F(PixelBrushState, ThePaintableAreaIsTheImageOrTheCanvasCappedAtTheLargestSide)
{
    addImage(100, 50, 0);
    PixelBrush::PixelSharedInfo info = PixelBrush::gatherSharedData();
    ASSERT_NE(info.image, nullptr);
    EXPECT_EQ(info.cel, app().getCurrentCel());
    // The bounds are inclusive: 100 pixels across run from 0 to 99, and the width is maxX - minX +
    // 1.
    EXPECT_EQ(std::vector<int>({info.minX, info.minY, info.maxX, info.maxY, info.width, info.height}),
              std::vector<int>({0, 0, 99, 49, 100, 50}));

    // Expandable: the canvas in image pixels, which starts left of and above an image
    // placed with an offset into the canvas.
    Cel* placed = app().getCurrentCel();
    app().getLayer(0)->mStatic.imageSizeMode = 1;
    // The offset is the image's place inside the canvas. With its pixel 0 lying 5 pixels in from
    // the left and 3 from the top, the canvas starts at pixel -5, -3.
    placed->image()->offsetX = 5;
    placed->image()->offsetY = 3;
    const QMath::Vec4 canvas = app().getCanvasArea();
    info = PixelBrush::gatherSharedData();
    EXPECT_EQ(info.minX, -5);
    EXPECT_EQ(info.minY, -3);
    EXPECT_EQ(info.width, int(std::round(canvas.z * 10.0f)));
    EXPECT_EQ(info.height, int(std::round(canvas.w * 10.0f)));

    // A canvas 40000 pixels wide is cut to the largest side, also before GL starts.
    app().getLayer(0)->mStatic.pixelsPerCell = 40000.0f / canvas.z;
    info = PixelBrush::gatherSharedData();
    EXPECT_EQ(info.width, PixelBrush::kMaxAreaSide);
    EXPECT_LE(info.height, PixelBrush::kMaxAreaSide);
}

TEST_F(PixelBrushState, TheInverseTransformFollowsTheImagesPlacement)
{
    // The inverse is kept between calls; each placement must still get its own.
    Cel* cel = addImage(16, 12, 1, 2.0f);
    std::vector<QMath::Matrix> seen;
    // Going back to 0 matters as much as leaving it: an inverse still held from offset 5 would
    // fail on the third pass.
    for (const int offset : {0, 5, 0}) {
        cel->image()->offsetX = offset;
        const PixelBrush::PixelSharedInfo info = PixelBrush::gatherSharedData();
        ASSERT_NE(info.image, nullptr);
        EXPECT_EQ(info.inverseTransform, info.imageTransform.inverse()) << offset;
        seen.push_back(info.imageTransform);
    }
    // Without this the loop would also pass if the offset had no effect on the transform.
    EXPECT_NE(seen[0], seen[1]) << "the offset moves the image";
    EXPECT_EQ(seen[0], seen[2]);
}

// The geometry is kept between calls; a change to anything it is worked out from
// between two calls must give the geometry worked out anew.
namespace {

// One input of the geometry: a label for failure messages, the size mode the image starts in, and
// the edit itself. The edit is a plain function pointer, so the lambdas below cannot capture and
// reach the application through its instance.
struct GeometryChange {
    const char* what;
    int sizeMode;
    void (*change)(Cel&);
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Failures then name the change instead of dumping its bytes.
void PrintTo(const GeometryChange& c, std::ostream* os) { *os << c.what; }

Layer::StaticProps& layerZero() { return FavelApp::instance().getLayer(0)->mStatic; }

class PixelBrushGeometry : public PixelBrushState, public ::testing::WithParamInterface<GeometryChange> {};

} // namespace

TEST_P(PixelBrushGeometry, FollowsAChangeBetweenTwoCalls)
{
    // Packs the fields into a tuple so that two results compare in one step. The image and the cel
    // compare by address.
    auto geometry = [](const PixelBrush::PixelSharedInfo& info) {
        return std::make_tuple(info.image, info.cel, info.minX, info.minY, info.maxX, info.maxY, info.width, info.height,
                               info.imageTransform, info.inverseTransform);
    };
    // A second frame for another cel.
    makeDocument(0, 2);
    // A known value different from the 3 that one of the changes sets, so that this change is a
    // real one.
    app().getDocData().pixelsPerCell = 6;
    Cel* cel = addImage(16, 12, GetParam().sizeMode, 2.0f);
    // This call also fills the kept geometry. Without it the call after the change would have
    // nothing stale to return.
    const PixelBrush::PixelSharedInfo before = PixelBrush::gatherSharedData();
    ASSERT_NE(before.image, nullptr);
    GetParam().change(*cel);
    const PixelBrush::PixelSharedInfo after = PixelBrush::gatherSharedData();
    ASSERT_NE(after.image, nullptr);
    // Guards the test itself: a change that moved nothing would let stale geometry pass the
    // comparison at the end.
    EXPECT_NE(geometry(after), geometry(before)) << "the change moves the geometry";
    // What the uncached queries work out.
    PixelBrush::PixelSharedInfo fresh;
    fresh.image = PixelBrush::currentImage();
    fresh.cel = app().getCurrentCel();
    PixelBrush::getPaintableArea(fresh.minX, fresh.minY, fresh.maxX, fresh.maxY);
    // Adding 1 because both bounds belong to the area.
    fresh.width = fresh.maxX - fresh.minX + 1;
    fresh.height = fresh.maxY - fresh.minY + 1;
    fresh.imageTransform = PixelBrush::currentImageTransform();
    fresh.inverseTransform = fresh.imageTransform.inverse();
    EXPECT_EQ(geometry(after), geometry(fresh));
}

// Each row starts in a size mode where its input counts. The layer's density is tried in mode 1
// and the document's in mode 2; in a mode that ignores the input the geometry would not move and
// the row would fail.
INSTANTIATE_TEST_SUITE_P(
    EachInput, PixelBrushGeometry,
    ::testing::Values(GeometryChange{"the image's size", 0, [](Cel& cel) { cel.setImage(ImageData::blank(20, 10)); }},
                      GeometryChange{"the image's aspect", 0, [](Cel& cel) { cel.image()->aspect = 2.0f; }},
                      GeometryChange{"the image's offset across", 1, [](Cel& cel) { cel.image()->offsetX = 3; }},
                      GeometryChange{"the image's offset down", 1, [](Cel& cel) { cel.image()->offsetY = 3; }},
                      GeometryChange{"the layer's size mode", 0, [](Cel&) { layerZero().imageSizeMode = 1; }},
                      GeometryChange{"the layer's pixels per cell", 1, [](Cel&) { layerZero().pixelsPerCell = 4.0f; }},
                      GeometryChange{"the layer's shift across", 0, [](Cel&) { layerZero().imageShiftX = 0.5f; }},
                      GeometryChange{"the layer's shift down", 0, [](Cel&) { layerZero().imageShiftY = 0.5f; }},
                      GeometryChange{"the document's pixels per cell", 2,
                                     [](Cel&) { FavelApp::instance().getDocData().pixelsPerCell = 3; }},
                      GeometryChange{"the canvas area", 1,
                                     [](Cel&) {
                                         FavelApp::instance().getDocData().x1 = 6;
                                         // The canvas is adjusted right after its edge moves, so
                                         // the next query sees the new area.
                                         FavelApp::instance().adjustCanvasSize();
                                     }},
                      GeometryChange{"the current cel", 0, [](Cel&) {
                                         // Puts a second image, 30 by 6, on frame 1 and moves
                                         // there. Layer and settings stay as they were, so only
                                         // the switch of cel can change the geometry.
                                         FavelApp& app = FavelApp::instance();
                                         Cel* other = app.justAddCel(0, 1, Cel::ImageCel);
                                         ImageData image = ImageData::blank(30, 6);
                                         image.valid = true;
                                         other->setImage(image);
                                         app.setUndoSuspended(true);
                                         app.setCel(0, 1);
                                         app.setUndoSuspended(false);
                                     }}));

TEST_F(PixelBrushState, APointMapsToThePixelThatHoldsIt)
{
    addImage(16, 12, 1, 2.0f);
    const PixelBrush::PixelSharedInfo info = PixelBrush::gatherSharedData();
    ASSERT_NE(info.image, nullptr);
    // Offsets from the pixel's centre, in pixels. 3.5 + 0.49 = 3.99 and 3.5 - 0.49 = 3.01 both
    // still lie in pixel 3, while rounding to the nearest number would give 4 for the first.
    for (const float right : {0.0f, 0.49f, -0.49f}) {
        const QMath::Vec3 centre =
            PixelBrush::pixelToLocal(QMath::IVec2(3, 4), 16, 12, info.imageTransform, QMath::Vec3(right, 0, 0));
        const QMath::IVec2 pixel = PixelBrush::localToPixel(centre, 16, 12, info.inverseTransform);
        EXPECT_EQ(pixel.x, 3) << right;
        EXPECT_EQ(pixel.y, 4) << right;
        // The slow mapping takes no size or transform but works from the current cel, and it keeps
        // the fraction, so the centre of pixel 3, 4 comes out as 3.5, 4.5.
        const QMath::Vec3 slow = PixelBrush::localToPixelSlow(centre);
        EXPECT_NEAR(slow.x, 3.5f + right, 1e-3f);
        EXPECT_NEAR(slow.y, 4.5f, 1e-3f);
    }
}

TEST_F(PixelBrushState, TheStrokeBrushTakesTheFlowOnlyWhereTheToolHasFlow)
{
    addImage(8, 8, 0);
    Brush flowing;
    flowing.name = "Flowing";
    flowing.flow = 0.5f;
    flowing.hardness = 0.25f;
    tool(FavelApp::PAINT).setBrushPrototype(flowing);
    app().mBrushFlow = 0.75f;
    app().setTool(FavelApp::PAINT);
    // With true the application's flow replaces the preset's, 0.75 instead of 0.5, while the
    // hardness still comes from the preset.
    Brush brush = PixelBrush::currentBrush(true);
    EXPECT_TRUE(brush.supportsFlow);
    EXPECT_FLOAT_EQ(brush.flow, 0.75f);
    EXPECT_FLOAT_EQ(brush.hardness, 0.25f);

    // The line tool paints with the Paint tool's preset but has no flow of its own.
    app().setTool(FavelApp::LINE);
    EXPECT_FALSE(PixelBrush::currentBrush(true).supportsFlow);
    // With false the preset's own flow of 0.5 comes back, whatever tool is in use.
    brush = PixelBrush::currentBrush(false);
    EXPECT_TRUE(brush.supportsFlow);
    EXPECT_FLOAT_EQ(brush.flow, 0.5f);

    // Without hardness the brush is hard.
    flowing.supportsHardness = false;
    tool(FavelApp::PAINT).setBrushPrototype(flowing);
    // The preset still stores 0.25; the effective brush reports 1 because hardness is switched
    // off.
    EXPECT_FLOAT_EQ(PixelBrush::currentBrush(false).hardness, 1.0f);
}

TEST_F(PixelBrushState, ThePresetOfTheToolInUseTakesTheSettings)
{
    addImage(8, 8, 0);
    app().setTool(FavelApp::ERASE);
    app().setBrushHardness(0.3f);
    EXPECT_FLOAT_EQ(tool(FavelApp::ERASE).mBrush.hardness, 0.3f);
    Prefs::instance().LinkedBrushes = true;
    // With linked brushes the value goes to Paint's preset although Erase is the tool in use, and
    // Erase keeps its 0.3.
    app().setBrushHardness(0.6f);
    EXPECT_FLOAT_EQ(tool(FavelApp::PAINT).mBrush.hardness, 0.6f);
    EXPECT_FLOAT_EQ(tool(FavelApp::ERASE).mBrush.hardness, 0.3f);
    Prefs::instance().LinkedBrushes = false;
    app().setTool(FavelApp::PAINT);

    struct Nudge {
        float from;
        bool up;
        float to;
    };
    // The steps get finer towards the hard end: 0.5 drops by 0.2, but 0.8 rises by 0.125. Going
    // down from 1.0 lands on 0.925 again, the same stop as on the way up, and 0.1 stops at 0
    // instead of going negative.
    for (const Nudge& n : {Nudge{0.8f, true, 0.925f}, Nudge{0.925f, true, 1.0f}, Nudge{1.0f, false, 0.925f},
                           Nudge{0.925f, false, 0.8f}, Nudge{0.5f, false, 0.3f}, Nudge{0.1f, false, 0.0f}}) {
        app().setBrushHardness(n.from);
        app().nudgeBrushHardness(n.up);
        EXPECT_NEAR(app().getBrushHardness(), n.to, 1e-5f) << n.from << (n.up ? " up" : " down");
    }

    app().setBrushShape(BrushShape::Square);
    // The setter does not take this value, so the shape set just before stays.
    app().setBrushShape(BrushShape(3));
    EXPECT_EQ(app().getBrushShape(), BrushShape::Square);
    // The last entry repeats the first: the third step has to wrap round to the start.
    const BrushType types[] = {BrushType::Paintbrush, BrushType::Pencil, BrushType::Airbrush, BrushType::Paintbrush};
    app().setCurrentPixelBrushType(types[0]);
    for (int i = 1; i < 4; ++i) {
        app().cycleCurrentPixelBrushType();
        EXPECT_EQ(app().getCurrentPixelBrushPrototype().getBrushType(), types[i]) << i;
    }

    // On an image cel the pressure mode is the preset's.
    app().setPressureMode(FavelApp::PRESSURE_FLOW);
    EXPECT_EQ(tool(FavelApp::PAINT).mBrush.penPressure, FavelApp::PRESSURE_FLOW);
    EXPECT_EQ(app().getPressureMode(), FavelApp::PRESSURE_FLOW);
}

TEST_F(PixelBrushState, APresetDifferingOnlyInItsNameLeavesTheToolsBrush)
{
    PixelBrush& paint = tool(FavelApp::PAINT);
    Brush brush = paint.mBrush;
    const std::string kept = brush.name;
    brush.name = "Renamed";
    paint.setBrushPrototype(brush);
    EXPECT_EQ(paint.mBrush.name, kept);
    // Now a real setting differs, so the whole brush is taken over, and the new name comes with
    // it.
    brush.spacing += 0.5f;
    paint.setBrushPrototype(brush);
    EXPECT_EQ(paint.mBrush.name, "Renamed");
}

// The shared state start-up reads, put back when a test that reads it again ends:
// later tools of the process take their brushes from it.
struct SharedStateKept {
    // The copies are taken when the object is created, so it has to be declared before the first
    // change to the shared state.
    std::vector<Brush> presets = PixelBrush::brushPresets, userPresets = PixelBrush::userBrushPresets;
    float brushHardness = PixelBrush::brushHardness, eraserHardness = PixelBrush::eraserHardness;
    bool brushFlow = PixelBrush::useBrushFlow, eraserFlow = PixelBrush::useEraserFlow;
    // Restoring in a destructor also covers a failed ASSERT, which returns from the test early.
    ~SharedStateKept()
    {
        PixelBrush::brushPresets = presets;
        PixelBrush::userBrushPresets = userPresets;
        PixelBrush::brushHardness = brushHardness;
        PixelBrush::eraserHardness = eraserHardness;
        PixelBrush::useBrushFlow = brushFlow;
        PixelBrush::useEraserFlow = eraserFlow;
    }
};

TEST_F(PixelBrushState, ThePresetsComeFromTheShippedFileOnceAndImportsAppend)
{
    const SharedStateKept kept;
    const QString previous = QDir::currentPath();
    // The shipped presets are found from the working directory, so it points at the source tree
    // while they are read and is put back afterwards.
    QDir::setCurrent(FAVELS_SOURCE_DIR);
    Brush mine;
    mine.name = "Mine";
    // The user's presets are read from this file, so it must exist before initSharedState runs.
    ASSERT_TRUE(Brush::writeBrushFile({mine}, Loggin::logDirectory() + "Brushes.xml"));
    PixelBrush::initSharedState();
    QDir::setCurrent(previous);
    std::vector<std::string> names;
    for (const Brush& b : PixelBrush::brushPresets)
        names.push_back(b.name);
    EXPECT_EQ(names, std::vector<std::string>({"Paint", "Soft Round", "Pencil", "Square", "Airbrush", "Grain"}));
    const Brush& grain = PixelBrush::brushPresets.back();
    EXPECT_EQ(grain.shape, BrushShape::Texture);
    EXPECT_NE(grain.tipImage(), nullptr);
    ASSERT_EQ(PixelBrush::userBrushPresets.size(), 1u);
    EXPECT_EQ(PixelBrush::userBrushPresets[0].name, "Mine");

    // Later tools take the first preset without reading the files again.
    PixelBrush::brushPresets.front().name = "Changed";
    PixelBrush later(BDT::Freehand, BDT::Paint);
    EXPECT_EQ(later.mBrush.name, "Changed");

    const std::string two = testfiles::inHome("two.fvb");
    // The same brush twice, under a name the list already holds: nothing is merged, so 1 + 2 gives
    // 3.
    ASSERT_TRUE(Brush::writeBrushFile({mine, mine}, two));
    EXPECT_TRUE(app().importBrushes(two));
    EXPECT_EQ(PixelBrush::userBrushPresets.size(), 3u);
    // A file that does not exist makes the import return false and leaves the list as it was.
    EXPECT_FALSE(app().importBrushes(testfiles::inHome("none.fvb")));
    EXPECT_EQ(PixelBrush::userBrushPresets.size(), 3u);
}
