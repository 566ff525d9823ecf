// Editing the Custom mode's shape and its saved state: the corner list, corners
// added by a double click, snapping, one undo point per drag, the state block by
// version and when hostile, the presets and the add-on presets' folder.
#include "geometry/DrawerUIBase.h"
#include "modes/CustomDrawerWidget.h"
#include "modes/CustomFixture.h"
#include "support/LogTail.h"
#include "support/TestFiles.h"

#include <tinyxml.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

using QMath::Vec3;

namespace {

// A pane whose editor view has the mouse where the test puts it.
class PointingPane : public DrawerUIDummy {
public:
    // The bool is ignored: whichever way the drawer asks, it gets the position last set by
    // pointAt().
    QMath::Vec3 getMousePosInGLWidget(bool) override { return mouse; }
    QMath::Vec3 mouse;
};

const std::vector<Vec3> kTriangle{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
// Side 1 around the origin, starting top left and going clockwise with y up. Expected corner lists
// below rely on this order.
const std::vector<Vec3> kSquare{{-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}};

// Runs the Custom mode with a fake pane, so tests steer the mouse through pointAt() and count undo
// points against a baseline taken in SetUp().
class CustomEditingTest : public CustomTest {
protected:
    void SetUp() override
    {
        // Has to come first, since it finds the drawer that custom points to and puts it back to
        // the hexagon.
        CustomTest::SetUp();
        pane = new PointingPane;
        custom->setUI(pane);
        custom->setGLViewportSize(120, 120);
        // The baseline is read after this call, so the undo state made here never counts as one of
        // the test's own.
        app().createRenderModeUndoState(true, false);
        undoCount = app().getUndoCount();
    }
    void TearDown() override
    {
        // Swaps the test's pane for a real settings pane before the base class resets the drawer
        // and changes mode, so PointingPane isn't in place for the next test.
        custom->setUI(DrawerPane::make<CustomDrawerWidget>());
        CustomTest::TearDown();
    }
    int newUndoPoints() const { return app().getUndoCount() - undoCount; }
    // The pane's mouse at a drawing position of the editor view (zoom 1, no pan).
    void pointAt(Vec3 p) { pane->mouse = Vec3(p.x / custom->GLViewWidth(), p.y / 1.2f, 0); }

    // Handed to the drawer by setUI() and not deleted here; use it only between SetUp() and
    // TearDown().
    PointingPane* pane = nullptr;
    int undoCount = 0;
};

TEST_F(CustomEditingTest, CornerListOperations)
{
    custom->setShape(shapeOf(kTriangle), false);
    // Index 0 puts the new corner before the old first one, and the selection moves to the new
    // corner.
    custom->addPoint(Vec3(5, 5, 0), 0);
    expectCorners(custom->mPoints, {{5, 5, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, "inserted first");
    EXPECT_EQ(custom->mSelectedPoint, 0);
    EXPECT_EQ(custom->mShape.points.size(), 4u) << "the shape follows";

    custom->setShape(shapeOf(kTriangle), false);
    // Index 7 is past the end of a three-corner list, so the corner goes last instead of being
    // refused.
    custom->addPoint(Vec3(5, 5, 0), 7);
    expectCorners(custom->mPoints, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 0}}, "appended");

    custom->setShape(shapeOf(kSquare), false);
    custom->mSelectedPoint = 3;
    // -1 stands for the last corner. That was also the selected one, so the selection has to step
    // back from 3 to 2 to stay within the list.
    custom->removePoint(-1);
    expectCorners(custom->mPoints, {kSquare[0], kSquare[1], kSquare[2]}, "last removed");
    EXPECT_EQ(custom->mSelectedPoint, 2);

    custom->setShape(shapeOf(kSquare), false);
    custom->mSelectedPoint = 1;
    // Growing from 4 to 6 adds one corner at a time, halfway between the selected corner and the
    // next, and selects it. From corner 1 at (0.5, 0.5) and corner 2 at (0.5, -0.5) the first
    // lands at (0.5, 0), the second at (0.5, -0.25), and the selection goes 1, 2, 3.
    custom->setNumPoints(6);
    const Vec3 m1 = (kSquare[1] + kSquare[2]) * 0.5f, m2 = (m1 + kSquare[2]) * 0.5f;
    expectCorners(custom->mPoints, {kSquare[0], kSquare[1], m1, m2, kSquare[2], kSquare[3]}, "grown");
    EXPECT_EQ(custom->mSelectedPoint, 3);
    custom->setNumPoints(4);
    EXPECT_EQ(custom->getNumPoints(), 4);

    std::vector<Vec3> many(600, Vec3(0.1f, 0.2f, 0));
    many[0] = Vec3(-1, 0, 0);
    many[1] = Vec3(1, 0, 0);
    // A list that is too long is cut to kMaxPoints here and not refused, unlike a shape in a feed.
    custom->setShape(shapeOf(many), false);
    EXPECT_EQ(custom->getNumPoints(), CustomDrawer::kMaxPoints);
    // At the limit addPoint() leaves the count as it is.
    custom->addPoint(Vec3(), -1);
    EXPECT_EQ(custom->getNumPoints(), CustomDrawer::kMaxPoints);
}

TEST_F(CustomEditingTest, ADoubleClickOnOrNearAnEdgeAddsACorner)
{
    // The edge from corner 1 to corner 2. A corner added on it has to become index 2, or the
    // outline would cross itself.
    const Vec3 a = Favel::zizPoints[1], b = Favel::zizPoints[2];
    const Vec3 middle = (a + b) * 0.5f;
    // The second case moves 0.1 off the edge, as 0.05² + 0.0866² is about 0.01. It still adds a
    // corner, so the click needs to be near the edge, not on it.
    const struct {
        const char* name;
        Vec3 at;
        bool adds;
    } cases[] = {
        {"on the edge", middle, true},
        {"0.1 outside", middle + Vec3(-0.05f, 0.0866f, 0), true},
        {"far away", Vec3(3, 3, 0), false},
    };
    for (const auto& c : cases) {
        custom->resetToNew();
        pointAt(c.at);
        // Read after the reset, so that the difference below covers the click alone.
        const int before = newUndoPoints();
        // The last argument marks a double click. The corner's place comes from the pane's mouse,
        // not from the 10, 10 passed here.
        custom->mousePressEvent(10, 10, false, true);
        ASSERT_EQ(custom->getNumPoints(), c.adds ? 7 : 6) << c.name;
        EXPECT_EQ(newUndoPoints() - before, c.adds ? 1 : 0) << c.name;
        if (c.adds) {
            // The corner is expected where the click was, not moved onto the edge. The tolerance
            // leaves room for the rounding in pointAt() and the way back to drawing units.
            EXPECT_NEAR(custom->mPoints[2].x, c.at.x, 1e-3f) << c.name;
            EXPECT_NEAR(custom->mPoints[2].y, c.at.y, 1e-3f) << c.name;
            EXPECT_EQ(custom->mSelectedPoint, 2) << c.name;
        }
    }
}

TEST_F(CustomEditingTest, ADragMovesTheNearestCornerAndMakesOneUndoPoint)
{
    const Vec3 c3 = Favel::zizPoints[3];
    // The press is 0.05 to the right of corner 3, near enough to grab it without hitting it
    // exactly.
    pointAt(c3 + Vec3(0.05f, 0, 0));
    custom->mousePressEvent(10, 10, false, false);
    EXPECT_EQ(custom->mSelectedPoint, 3);
    for (int step = 1; step <= 4; ++step) {
        // Offsets are taken from the corner's starting place and don't add up: the four steps put
        // the mouse at -0.1, -0.2, -0.3 and -0.4.
        pointAt(c3 + Vec3(-0.1f * float(step), 0.02f, 0));
        custom->mouseMoveEvent(10.0f + float(step), 10);
    }
    EXPECT_EQ(newUndoPoints(), 0) << "none while the corner moves";
    // The release is what makes the undo point, so a drag of many moves can be undone in one step.
    custom->mouseReleaseEvent(14, 10, false);
    EXPECT_EQ(newUndoPoints(), 1);
    // The corner ends at the mouse's last position, 0.4 to the left. The 0.05 between mouse and
    // corner at the press isn't kept.
    EXPECT_NEAR(custom->mPoints[3].x, c3.x - 0.4f, 1e-3f);
    // mPoints is the list being edited and mShape holds its own corners; both must show the move.
    EXPECT_NEAR(custom->mShape.points[3].x, c3.x - 0.4f, 1e-3f);

    pointAt(Vec3(3, 3, 0));
    custom->mousePressEvent(10, 10, false, false);
    custom->mouseMoveEvent(20, 10);
    custom->mouseReleaseEvent(20, 10, false);
    EXPECT_EQ(newUndoPoints(), 1) << "a press far from every corner drags nothing";
}

TEST_F(CustomEditingTest, SnappingJumpsToANeighboursCornerOrPullsCornersAlong)
{
    // Corner 0 of the hexagon touches corner 4 of cell (0, -1)'s copy... moved a little off it.
    const Vec3 target = custom->getPosForFavel(1, 0) + Favel::zizPoints[2];
    // The shift is about 0.036 long (0.03² + 0.02² = 0.0013), within the reach of 0.1 passed to
    // snapPoint(), so the corner jumps to the target: corner 2 of the copy at getPosForFavel(1,
    // 0).
    custom->mPoints[0] = Favel::zizPoints[0] + Vec3(0.03f, 0.02f, 0);
    custom->snapPoint(0, custom->mPoints[0], false, 0.1f);
    EXPECT_NEAR(custom->mPoints[0].x, target.x, kEps);
    EXPECT_NEAR(custom->mPoints[0].y, target.y, kEps);

    // Nothing within reach: the corner stays.
    custom->mPoints[0] = Vec3(0.2f, 0.1f, 0);
    custom->snapPoint(0, custom->mPoints[0], false, 0.1f);
    // Compared exactly, since a corner that doesn't snap must not be touched at all.
    EXPECT_EQ(custom->mPoints[0], Vec3(0.2f, 0.1f, 0));

    // With pull the corner stays put and a corner whose copy touched its old place follows.
    custom->resetToNew();
    // Kept from before the move, because a pulling snap looks for the corners that touched the old
    // place.
    const Vec3 before = custom->mPoints[0];
    custom->mPoints[0] = before + Vec3(0.05f, 0.05f, 0);
    // The corner has already been moved; the second argument is where it was. Without pull, the
    // calls above pass the corner's current position instead.
    custom->snapPoint(0, before, true, 0.1f);
    EXPECT_EQ(custom->mPoints[0], before + Vec3(0.05f, 0.05f, 0));
    // Corner 2 is the one that follows. Its copy in cell (1, 0) touched corner 0 before the move
    // and has to touch it again afterwards.
    const Vec3 followed = custom->getPosForFavel(1, 0) + custom->mPoints[2];
    EXPECT_NEAR(followed.x, custom->mPoints[0].x, kEps);
    EXPECT_NEAR(followed.y, custom->mPoints[0].y, kEps);

    custom->resnap();
    // One in the whole test: resnap() makes an undo point, while the direct snapPoint() calls made
    // none.
    EXPECT_EQ(newUndoPoints(), 1);
}

TEST_F(CustomEditingTest, TheNewDocumentBlockIsByteExact)
{
    const std::vector<uint8_t> bytes = stateBytes();
    // 4 bytes of size, 1 of version, 4 of corner count, 6 corners of 8 bytes, 3 floats and 12 more
    // bytes: 4 + 1 + 4 + 48 + 12 + 12 = 81.
    ASSERT_EQ(bytes.size(), 81u);
    // The size is stored low byte first and counts itself; the version is 4. The corner count is
    // stored high byte first with 0x07FFFFFF added, so six corners give 0x08000005.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 9),
              (std::vector<uint8_t>{81, 0, 0, 0, 4, 0x08, 0x00, 0x00, 0x05}));
    Util::ByteReader in(reinterpret_cast<const char*>(bytes.data()) + 9, bytes.size() - 9);
    float v = 0;
    for (int k = 0; k < 6; ++k) {
        ASSERT_TRUE(FavelDrawer::read(in, v));
        // Exact equality is right here, as the floats are stored bit for bit.
        EXPECT_EQ(v, Favel::zizPoints[k].x);
        ASSERT_TRUE(FavelDrawer::read(in, v));
        EXPECT_EQ(v, Favel::zizPoints[k].y);
    }
    // The row offset comes first and the column spacing second, which is the order the damaged
    // blocks in the next test rely on.
    for (float want : {0.5f, 1.0f, 1.0f}) {
        ASSERT_TRUE(FavelDrawer::read(in, v));
        EXPECT_EQ(v, want);
    }
    // Bytes 69 to 80, the rest of the layout, are zero in a new document.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 69, bytes.end()), std::vector<uint8_t>(12, 0));
}

TEST_F(CustomEditingTest, StateBlocksByVersionAndHostileOnesChangeNothing)
{
    CustomShape shape = CustomDrawer::builtInPresets()[6];
    // These layout values differ from a new document's, so the version 1 block below can show that
    // they were left out.
    shape.verticalSpacing = 1.25f;
    shape.rowHFlip = 1;
    shape.colAngleDelta = 30;
    custom->setShape(shape, false);
    const std::vector<uint8_t> whole = stateBytes();
    // Without this reset the shape would still be in place and a load that did nothing would pass.
    custom->resetToNew();
    ASSERT_TRUE(load(whole));
    EXPECT_EQ(custom->mShape.hash(), shape.hash());
    EXPECT_EQ(custom->mSavedShape.hash(), shape.hash());

    // Version 1: the corners alone; the layout stays.
    custom->resetToNew();
    // Neither the new document's 0.5 nor a value from the block, so finding 0.3 afterwards shows
    // that the load left the layout alone.
    custom->mShape.rowOffset = 0.3f;
    std::vector<uint8_t> v1 = whole;
    // Cuts the block right after the corners: 9 bytes of header and 8 for each corner's x and y.
    // The size and version bytes are then changed to match.
    v1.resize(9 + 8 * shape.points.size());
    v1[0] = uint8_t(v1.size());
    v1[4] = 1;
    ASSERT_TRUE(load(v1));
    expectCorners(custom->mPoints, shape.points, "version 1");
    EXPECT_EQ(custom->mShape.rowOffset, 0.3f);
    EXPECT_EQ(custom->mShape.rowHFlip, 0);

    // Version 0: nothing read.
    custom->resetToNew();
    // Serves twice: the version 0 block must leave this shape, and each refused block below must
    // leave it as the saved shape.
    const unsigned int hexagon = custom->mShape.hash();
    ASSERT_TRUE(load({5, 0, 0, 0, 0}));
    EXPECT_EQ(custom->mShape.hash(), hexagon);

    // Overwrites the stored count at bytes 5 to 8, high byte first. The value is the raw one, so
    // 0x07FFFFFF means no corners.
    const auto withCount = [&](uint32_t raw) {
        std::vector<uint8_t> b = whole;
        for (int i = 0; i < 4; ++i)
            b[size_t(5 + i)] = uint8_t(raw >> (24 - 8 * i));
        return b;
    };
    std::vector<uint8_t> nanOffset = whole;
    const size_t offsetAt = 9 + 8 * shape.points.size();
    // Floats are stored high byte first too. A start of 0x7F 0xC0 sets all exponent bits and the
    // top fraction bit, which makes a NaN whatever the last two bytes hold.
    nanOffset[offsetAt] = 0x7F;
    nanOffset[offsetAt + 1] = 0xC0;
    std::vector<uint8_t> zeroSpacing = whole;
    // Four zero bytes are 0.0f. The column spacing sits one float after the row offset.
    std::memset(&zeroSpacing[offsetAt + 4], 0, 4);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } hostile[] = {
        {"four bytes", {5, 0, 0, 0}},
        {"truncated in the corners", std::vector<uint8_t>(whole.begin(), whole.begin() + 30)},
        {"count 0x7FFFFFFF", withCount(0x7FFFFFFFu)},
        {"count 0", withCount(0x07FFFFFFu)},
        {"nan row offset", nanOffset},
        {"zero column spacing", zeroSpacing},
    };
    for (const auto& c : hostile) {
        std::vector<uint8_t> b = c.bytes;
        if (b.size() >= 4)
            b[0] = uint8_t(b.size());
        const std::vector<uint8_t> before = stateBytes();
        EXPECT_FALSE(load(b)) << c.name;
        // Saving again gives the same bytes, so a refused block hasn't been applied in part.
        EXPECT_EQ(stateBytes(), before) << c.name;
        EXPECT_EQ(custom->mSavedShape.hash(), hexagon) << c.name;
    }
}

TEST_F(CustomEditingTest, PresetsLoadByNameAndAddedOnesAreNamedApart)
{
    custom->makePresets();
    ASSERT_EQ(custom->mPresets.size(), 12u);
    custom->loadPreset("Pixels");
    EXPECT_EQ(custom->getRowOffset(), 0.0f);
    EXPECT_NEAR(custom->getColumnWidth(), 1.0f, kEps);
    EXPECT_EQ(custom->getRowHeight(), 1.0f);
    EXPECT_EQ(newUndoPoints(), 1);
    custom->loadPreset("No such shape");
    // An unknown name makes no undo point and leaves the shape as it was.
    EXPECT_EQ(newUndoPoints(), 1);
    EXPECT_EQ(custom->mShape.name, "Pixels");

    CustomShape twin = custom->mPresets[0];
    // A new name doesn't make a new preset: the shape itself is compared, so this copy of preset 0
    // is refused.
    twin.name = "Honeycomb";
    LogTail log;
    custom->addPreset(twin);
    EXPECT_EQ(custom->mPresets.size(), 12u);
    EXPECT_TRUE(log.has("Not adding custom shape;  we already have it!\n"));

    // The reverse case: a new shape under a name already in the list is kept and gets " copy"
    // added to its name.
    CustomShape named = shapeOf(kTriangle);
    named.name = "Vud";
    custom->addPreset(named);
    ASSERT_EQ(custom->mPresets.size(), 13u);
    EXPECT_EQ(custom->mPresets.back().name, "Vud copy");
    EXPECT_TRUE(custom->mPresets.back().isUserShape);
    EXPECT_FALSE(custom->mPresets.back().isSaved);

    CustomShape outward = shapeOf(kSquare);
    outward.points[0].x = -0.6f;
    // The name becomes part of a file path, so slashes and ".." must be gone before the two are
    // joined, or a save could land outside the folder.
    outward.name = "../x";
    custom->addPreset(outward);
    const std::string name = custom->mPresets.back().name;
    EXPECT_EQ(name.find('/'), std::string::npos);
    EXPECT_EQ(name.find(".."), std::string::npos);
    EXPECT_EQ(custom->mPresets.back().filePath, CustomDrawer::presetsFolder() + name);
    // The two presets added above were never saved to the folder, so the rebuild drops them and 14
    // become 12.
    custom->makePresets();
    EXPECT_EQ(custom->mPresets.size(), 12u) << "the list is rebuilt, not grown";
}

TEST_F(CustomEditingTest, SavingAPresetToTheAddOnsFolderAndDeletingIt)
{
    custom->makePresets();
    CustomShape shape = shapeOf(kTriangle);
    // The given extension is replaced, not added to: the file is Tri.fvc, not Tri.svg.fvc.
    shape.name = "Tri.svg";
    custom->addPreset(shape);
    const int index = int(custom->mPresets.size()) - 1;
    ASSERT_TRUE(custom->savePresetToAddOns(index).ok());
    const std::string path = CustomDrawer::presetsFolder() + "Tri.fvc";
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path)));
    EXPECT_EQ(custom->mPresets[size_t(index)].filePath, path);
    EXPECT_TRUE(custom->mPresets[size_t(index)].isSaved);
    EXPECT_EQ(custom->mShape.hash(), shape.hash()) << "the preset is the current shape";
    expectCorners(CustomDrawer::readShapeFile(path).points, kTriangle, "written");

    // Deletes the file but must leave the entry in the list, as the lines below go on using the
    // same index.
    ASSERT_TRUE(custom->deletePresetFile(index).ok());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path)));
    // A path outside the folder is never deleted.
    const std::string outside = testfiles::inHome("keep.fvc");
    // The file has to exist, or the refusals below could come from a missing file.
    ASSERT_TRUE(testfiles::writeFile(outside, "x"));
    // This path begins with the folder's own path and leaves it through "..", so comparing the
    // start of the string isn't enough to refuse it.
    custom->mPresets[size_t(index)].filePath = CustomDrawer::presetsFolder() + "../../keep.fvc";
    EXPECT_FALSE(custom->deletePresetFile(index).ok());
    custom->mPresets[size_t(index)].filePath = outside;
    EXPECT_FALSE(custom->deletePresetFile(index).ok());
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(outside)));
}

TEST_F(CustomEditingTest, TheAddOnsFolderGivesOnlyItsGoodShapeFiles)
{
    const std::string folder = CustomDrawer::presetsFolder();
    // Two corners, one short of a shape. Files that add a third point are complete, and Two.fvc
    // stays short.
    const std::string corners = "<point><x>0</x><y>0</y></point><point><x>1</x><y>0</y></point>";
    // Covers two things at once: subfolders are searched, and the extension matches in capitals
    // too.
    ASSERT_TRUE(testfiles::writeFile(folder + "sub/Good.FVC",
                                     "<shape>" + corners + "<point><x>0</x><y>1</y></point></shape>"));
    ASSERT_TRUE(testfiles::writeFile(folder + "Two.fvc", "<shape>" + corners + "</shape>"));
    ASSERT_TRUE(testfiles::writeFile(folder + "picture.png", "\x89PNG\r\n\x1a\n"));
    const std::string outside = testfiles::inHome("elsewhere/Outside.fvc");
    // A complete shape that differs from Good.FVC in its third corner, so its absence can't be put
    // down to a duplicate or to too few points.
    ASSERT_TRUE(testfiles::writeFile(outside, "<shape>" + corners + "<point><x>0</x><y>2</y></point></shape>"));
    ASSERT_TRUE(QFile::link(QString::fromStdString(outside), QString::fromStdString(folder + "Link.fvc")));
    LogTail log;
    custom->makePresets();
    // The 12 built-in presets and Good.FVC. Following the link would give 14.
    ASSERT_EQ(custom->mPresets.size(), 13u);
    const CustomShape& good = custom->mPresets.back();
    // A preset from a file is named by its path within the folder, extension included.
    EXPECT_EQ(good.name, "sub/Good.FVC");
    EXPECT_TRUE(good.isUserShape);
    EXPECT_TRUE(good.isSaved);
    EXPECT_TRUE(log.has("Add-on shape Two.fvc didn't have enough points\n"));
    // Shape files left in the folder would be picked up by the next makePresets(), and other tests
    // expect exactly 12 presets.
    QDir(QString::fromStdString(folder)).removeRecursively();
}

TEST_F(CustomEditingTest, AFeedsShapesBecomePresetsWithinItsCaps)
{
    custom->makePresets();
    const size_t before = custom->mPresets.size();
    // Spreads the corners evenly on a circle of radius scale; 6.283185307 is a full turn in
    // radians.
    const auto shapeXml = [](const std::string& name, int corners, float scale) {
        std::string xml = "<Shape name=\"" + name + "\">";
        for (int k = 0; k < corners; ++k) {
            const double a = k * 6.283185307 / corners;
            xml += "<point><x>" + std::to_string(std::cos(a) * scale) + "</x>";
            xml += "<y>" + std::to_string(std::sin(a) * scale) + "</y></point>";
        }
        return xml + "</Shape>";
    };
    std::string feed = "<feed>" + shapeXml("../x", 5, 0.5f) + shapeXml("Too many", CustomDrawer::kMaxPoints + 1, 0.5f) +
                       "<news>ignored</news>";
    // Each ring is 0.001 larger than the last. Equal ones would be refused as duplicates and the
    // cap might not be reached.
    for (int i = 0; i < CustomDrawer::kMaxFeedShapes + 20; ++i)
        feed += shapeXml("Ring " + std::to_string(i), 6, 0.3f + 0.001f * float(i));
    TiXmlDocument document;
    document.Parse((feed + "</feed>").c_str());
    app().processDownloadedXML(document.FirstChildElement("feed"));
    // The corner-heavy shape is refused, and shapes after the cap are not read.
    ASSERT_EQ(custom->mPresets.size(), before + CustomDrawer::kMaxFeedShapes);
    const CustomShape& first = custom->mPresets[before];
    EXPECT_EQ(first.name.find('/'), std::string::npos);
    EXPECT_EQ(first.name.find(".."), std::string::npos);
    // rfind() with position 0 looks at the start of the string alone, so 0 means the path begins
    // with the folder.
    EXPECT_EQ(first.filePath.rfind(CustomDrawer::presetsFolder(), 0), 0u);
    // Ring 0 comes right after the first shape, so neither the refused shape nor the news element
    // left an entry between them.
    EXPECT_EQ(custom->mPresets[before + 1].name, "Ring 0");
}

TEST_F(CustomEditingTest, TheXmlElementHoldsTheLayoutAndCorners)
{
    // toXML() hands over a new element that the caller has to delete.
    std::unique_ptr<TiXmlElement> element(custom->toXML());
    EXPECT_STREQ(element->Value(), "Custom");
    EXPECT_STREQ(element->Attribute("version"), "4");
    EXPECT_STREQ(element->FirstChildElement("rowOffset")->GetText(), "0.5");
    EXPECT_STREQ(element->FirstChildElement("columnAspect")->GetText(), "1");
    int points = 0;
    for (TiXmlElement* p = element->FirstChildElement("points")->FirstChildElement("point"); p;
         p = p->NextSiblingElement("point"))
        ++points;
    EXPECT_EQ(points, 6);
}

} // namespace
