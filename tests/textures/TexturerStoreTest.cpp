// The texture store: its slots, crops, matrices and the live update of their files.
#include "TextureFixture.h"
#include "support/ModalAnswerer.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Compares all 16 entries within an absolute tolerance, so the rounding left by a rotation or a
// scale does not count as a difference.
bool sameMatrix(const QMath::Matrix& a, const QMath::Matrix& b)
{
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(a[i] - b[i]) > 1e-6f)
            return false;
    }
    return true;
}

// One row of the table below: act changes a fresh store and check then looks at the same store. A
// failed ASSERT inside act leaves only that function, so check still runs after it.
struct StoreCase {
    const char* what;
    std::function<void(Texturer&)> act;
    std::function<void(Texturer&)> check;
};

// The matrix is worked out by calcXforms and not on reading, so the scale must be set first. The
// result is returned by value, which lets a caller keep one matrix while asking for the next.
QMath::Matrix withScale(Texturer& s, float scale)
{
    s.favtures[0].scale = scale;
    s.calcXforms();
    return s.getTextureMatrix(0);
}

TEST_F(TextureStore, BehavesAsEachCaseSays)
{
    const StoreCase cases[] = {
        {"a new store", [](Texturer&) {},
         [](Texturer& s) {
             ASSERT_EQ(s.slotCount(), 1);
             const Texturer::Favture& slot = s.favtures[0];
             EXPECT_FALSE(slot.hasPixels());
             EXPECT_EQ(slot.cropWidth, 16);
             EXPECT_EQ(slot.cropHeight, 16);
             EXPECT_EQ(slot.cropped, 0);
             // Walks the 16 x 16 crop row by row: i = 35 is column 3 of row 2. Each pixel of a
             // slot without an image is opaque white.
             for (int i = 0; i < 16 * 16; ++i)
                 ASSERT_EQ(cropped(slot, i % 16, i / 16), 0xFFFFFFFFu);
             EXPECT_EQ(s.getCurrentIndex(), 0);
         }},
        {"an unreadable file refused with an alert",
         [](Texturer& s) {
             const std::string path = testfiles::inHome("broken.png");
             testfiles::writeFile(path, "not an image");
             // Must exist before addImage is called, because the alert comes up, and has to be
             // answered, inside that call.
             testsupport::ModalAnswerer answer;
             EXPECT_FALSE(s.addImage(path));
             ASSERT_EQ(answer.texts().size(), 1);
             EXPECT_TRUE(answer.texts()[0].contains("couldn't add the texture")) << answer.texts()[0].toStdString();
             EXPECT_TRUE(answer.texts()[0].contains("broken.png"));
         },
         [](Texturer& s) {
             EXPECT_EQ(s.slotCount(), 1);
             EXPECT_EQ(s.getCurrentIndex(), 0);
         }},
        {"the 255 limit",
         [](Texturer& s) {
             // Ends because each accepted image adds a slot until kMaxSlots, 255, is reached.
             while (s.slotCount() < Texturer::kMaxSlots)
                 s.addImage("");
             // Moves the current index off the last slot, so a refused addImage that still
             // selected something would show as a value other than 3.
             s.setCurrentIndex(3);
             s.addImage("");
         },
         [](Texturer& s) {
             EXPECT_EQ(s.slotCount(), 255);
             EXPECT_EQ(s.getCurrentIndex(), 3);
             // The image here can be read, so the refusal comes from slot 300 not existing.
             EXPECT_FALSE(s.replaceImage(300, writeImage("a.png", 2, 2)));
             EXPECT_EQ(s.slotCount(), 255);
         }},
        {"a crop of (-2, -2, 4, 4) on 2 x 2",
         [](Texturer& s) {
             s.addImage(writeImage("two.png", 2, 2));
             Texturer::Favture& slot = s.favtures[1];
             // The crop begins two pixels left of and above the image, so crop pixel (2, 2) is
             // image pixel (0, 0), and the first two rows and columns lie outside.
             slot.cropX = slot.cropY = -2;
             slot.cropWidth = slot.cropHeight = 4;
             s.updateCroppedBuffer(1);
         },
         [](Texturer& s) {
             const Texturer::Favture& slot = s.favtures[1];
             ASSERT_EQ(slot.cropWidth, 4);
             ASSERT_EQ(slot.cropHeight, 4);
             EXPECT_EQ(slot.cropped, 1);
             for (int y = 0; y < 4; ++y) {
                 for (int x = 0; x < 4; ++x) {
                     const bool inImage = x >= 2 && y >= 2;
                     // The expected pixel carries its image column in the low byte and its row in
                     // the next: crop (3, 2) is image (1, 0), so 0xFF070001. Outside the image the
                     // crop is 0, fully transparent.
                     const uint32_t image = inImage ? 0xFF070000u | uint32_t(y - 2) << 8 | uint32_t(x - 2) : 0u;
                     EXPECT_EQ(cropped(slot, x, y), image) << x << ", " << y;
                 }
             }
         }},
        {"a new image in a slot cropped to the whole old one",
         [](Texturer& s) {
             // The crop covers the whole 2 x 2 image, so the replacement widens it to 5 x 3 and
             // the slot still counts as not cropped.
             s.addImage(writeImage("small.png", 2, 2));
             s.replaceImage(1, writeImage("large.png", 5, 3));
         },
         [](Texturer& s) {
             EXPECT_EQ(s.favtures[1].cropWidth, 5);
             EXPECT_EQ(s.favtures[1].cropHeight, 3);
             EXPECT_EQ(s.favtures[1].cropped, 0);
         }},
        {"scales 0, -3 and 0.00005 count as 1", [](Texturer&) {},
         [](Texturer& s) {
             const QMath::Matrix one = withScale(s, 1.0f);
             for (float scale : {0.0f, -3.0f, 0.00005f})
                 EXPECT_TRUE(sameMatrix(withScale(s, scale), one)) << scale;
             // Without this check, a store that ignored the scale altogether would pass the loop
             // above.
             EXPECT_FALSE(sameMatrix(withScale(s, 2.0f), one));
         }},
        {"rotation 90 maps (1, 0) to (0, -1)",
         [](Texturer& s) {
             // Scale 1 and no pan leave only the rotation in the matrix, so the mapped point shows
             // its direction: positive angles take +x to -y. The inverse must then bring the point
             // back to x = 1.
             Texturer::Favture& slot = s.favtures[0];
             slot.rotation = 90.0f;
             slot.scale = 1.0f;
             slot.panX = slot.panY = 0.0f;
             s.calcXforms();
         },
         [](Texturer& s) {
             const QMath::Vec3 uv = s.getTextureMatrix(0).xformPt(QMath::Vec3(1.0f, 0.0f, 0.0f));
             EXPECT_NEAR(uv.x, 0.0f, 1e-5f);
             EXPECT_NEAR(uv.y, -1.0f, 1e-5f);
             const QMath::Vec3 back = s.getTextureMatrixInverse(0).xformPt(uv);
             EXPECT_NEAR(back.x, 1.0f, 1e-5f);
         }},
        {"a NaN matrix becomes the identity",
         [](Texturer& s) {
             s.favtures[0].rotation = std::numeric_limits<float>::quiet_NaN();
             s.calcXforms();
         },
         [](Texturer& s) {
             EXPECT_TRUE(sameMatrix(s.getTextureMatrix(0), QMath::Matrix()));
             // This store holds slot 0 alone, so -4 and 9 lie outside it on either side, and the
             // identity is the answer for both.
             EXPECT_TRUE(sameMatrix(s.getTextureMatrix(-4), QMath::Matrix()));
             EXPECT_TRUE(sameMatrix(s.getTextureMatrixInverse(9), QMath::Matrix()));
         }},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own host and store, so nothing an earlier act did reaches it and the
        // fixture's store is not used. The host comes first, as the store refers to it until
        // destroyed.
        RecordingHost caseHost;
        Texturer fresh(caseHost);
        c.act(fresh);
        c.check(fresh);
    }
}

TEST_F(TextureStore, RemovingSlotZeroOnlyClearsItsImage)
{
    store.replaceImage(0, writeImage("zero.png", 3, 3));
    // A value unrelated to the image, to tell clearing the pixels from resetting the slot: slot 0
    // stays in place after removal and keeps its rotation of 12.
    store.favtures[0].rotation = 12.0f;
    store.removeTexture(0);
    ASSERT_EQ(store.slotCount(), 1);
    EXPECT_FALSE(store.favtures[0].hasPixels());
    EXPECT_EQ(store.favtures[0].rotation, 12.0f);
}

// Files are looked at once a second, and only while live update and the document's
// textures are both on.
TEST_F(TextureStore, LiveUpdateReloadsAChangedFileOncePerSecondWhileTexturesAreOn)
{
    const std::string path = writeImage("live.png", 2, 2, 10);
    store.addImage(path);
    store.setLiveUpdate(true);
    writeImage("live.png", 2, 2, 20);
    touch(path, 10);
    store.update(0.5f);
    EXPECT_EQ(host.reloads, 0) << "not yet a second";
    // The store adds up the time it is given: 0.5 and 0.6 make 1.1 seconds, though neither call
    // alone reaches one.
    store.update(0.6f);
    EXPECT_EQ(host.reloads, 1);
    EXPECT_EQ(cropped(store.favtures[1], 0, 0) >> 16 & 0xFF, 20u);

    host.on = false;
    writeImage("live.png", 2, 2, 30);
    touch(path, 20);
    // More than a second passes in this one call and the file has changed again, so only the
    // host's switch can hold the reload back.
    store.update(1.1f);
    EXPECT_EQ(host.reloads, 1) << "textures are off";
}

TEST_F(TextureStore, AForcedReloadTakesAnUnchangedFile)
{
    store.addImage(writeImage("same.png", 2, 2));
    EXPECT_FALSE(store.reloadFavture(1, false));
    EXPECT_TRUE(store.reloadFavture(1, true));
}

// A slot whose file is gone looks beside the document, never outside its folder.
TEST_F(TextureStore, AMissingFileIsLookedForOnlyInsideTheDocumentFolder)
{
    // The folder has to exist before writeImage, because saving a QImage does not create
    // directories.
    QDir().mkpath(QString::fromStdString(testfiles::inHome("doc")));
    host.folder = testfiles::inHome("doc");
    writeImage("doc/moved.png", 2, 2);
    // This image is present and readable, so refusing it shows the folder rule at work and not a
    // failed load.
    writeImage("outside.png", 2, 2);
    store.addImage("");
    Texturer::Favture& slot = store.favtures[1];
    // The stored path leads into a folder that was never made, so the slot can only be filled
    // through its relative path.
    slot.image.name = testfiles::inHome("gone/moved.png");
    for (const char* relative : {"../outside.png", "", "."}) {
        slot.relativePath = relative;
        EXPECT_FALSE(store.reloadFavture(1, true)) << relative;
    }
    slot.relativePath = "moved.png";
    EXPECT_TRUE(store.reloadFavture(1, true));
    EXPECT_TRUE(store.favtures[1].hasPixels());
}

TEST_F(TextureStore, ModesHaveNamesAndTheLargestOnTopScaleWidensTheDrawing)
{
    EXPECT_STREQ(Texturer::nameForDefaultMappingMode(Texturer::TileMode(3)), "On Top (Hide Favel)");
    EXPECT_STREQ(Texturer::nameForDefaultMappingMode(Texturer::TileMode(129)), "Invalid Tile Mode Requested");
    EXPECT_STREQ(Texturer::nameForWrapMode(Texturer::WrapMode(4)), "Invalid Wrap Mode Requested");
    EXPECT_STREQ(Texturer::nameForBlendMode(Texturer::BLEND_DECAL), "Decal");
    EXPECT_STREQ(Texturer::nameForSamplingMode(Texturer::SAMPLE_NEAREST), "Nearest Neighbor");
    EXPECT_FALSE(Texturer::canUseBlendMode(Texturer::BlendMode(4)));
    EXPECT_TRUE(Texturer::canUseBlendMode(Texturer::BLEND_DECAL));

    EXPECT_EQ(store.getMaxOnTopFavtureSize(), 0.0f);
    // The global slot has the largest scale, 10, but is not drawn on top and must not count. Of
    // the other two, 3 and 7, the larger wins.
    const std::pair<uint8_t, float> onTopCases[] = {{Texturer::TILE_GLOBAL, 10.0f}, {Texturer::TILE_ON_TOP, 3.0f},
                                               {Texturer::TILE_ON_TOP_HIDE_FAVEL, 7.0f}};
    for (const auto& [mapping, scale] : onTopCases) {
        store.addImage("");
        store.favtures.back().mappingMode = mapping;
        store.favtures.back().scale = scale;
    }
    EXPECT_EQ(store.getMaxOnTopFavtureSize(), 7.0f);
}

} // namespace
