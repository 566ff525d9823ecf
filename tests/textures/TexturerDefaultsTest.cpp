// Slots set up from a defaults file beside their image, and images cut into tiles.
#include "TextureFixture.h"

#include "foundation/UtilFiles.h"

namespace {

// Covers two ways in which slots get their settings from something other than the user.
// withDefaults writes an image and an XML file of the same base name, then loads the defaults into
// slot 1, so it needs a store that holds just slot 0. It calls the loader itself because the XML
// is written only after the image was added. The tile tests cut one image into many slots and
// check order, sharing and the slot limit.
class TextureDefaults : public TextureStore {
protected:
    // Slot 1 holds tex.png, with the defaults file's root holding these elements.
    Texturer::Favture& withDefaults(const std::string& elements, const std::string& image = "tex.png")
    {
        store.addImage(writeImage(image, 2, 2));
        testfiles::writeFile(Util::changeExtension(testfiles::inHome(image), "xml"),
                             "<TextureDefaults>" + elements + "</TextureDefaults>");
        store.loadDefaultsForTexture(1);
        return store.favtures[1];
    }
};

TEST_F(TextureDefaults, AFileSetsTheModesCountingFromOne)
{
    // Files count modes from 1 and slots from 0, so MapMode 3 is stored as 2, though mapping 5
    // becomes 129. Element names ignore case and have aliases, such as angle for rotation. Numbers
    // out of range, like 0 or 200, and unknown elements leave the default.
    struct Case {
        const char* elements;
        uint8_t mapping, sampling, wrap, blend;
        float scale, rotation, panX;
    } cases[] = {
        {"<MapMode>3</MapMode><SCALE>2.5</SCALE><angle>45</angle><WrapMode>2</WrapMode><BlendingMode>2</BlendingMode>",
         2, 0, 1, 1, 2.5f, 45.0f, 0.5f},
        {"<MappingMode>5</MappingMode><SamplingMode>3</SamplingMode><WrapMode>4</WrapMode>", 129, 0, 0, 0, 10.0f, 0.0f,
         0.5f},
        {"<MappingMode></MappingMode><PanX></PanX><rotation>-30</rotation>", 0, 0, 0, 0, 10.0f, -30.0f, 0.5f},
        {"<SampleMode>0</SampleMode><WrappingMode>0</WrappingMode><BlendMode>0</BlendMode><MapMode>0</MapMode>"
         "<MapMode>200</MapMode><PanX>0.25</PanX><Unknown>3</Unknown>",
         1, 0, 0, 0, 10.0f, 0.0f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elements);
        store.clearAll();
        // clearAll is followed by an empty image to bring slot 0 back, so that the next image
        // lands in slot 1.
        store.addImage("");
        const Texturer::Favture& slot = withDefaults(c.elements);
        EXPECT_EQ(slot.mappingMode, c.mapping);
        EXPECT_EQ(slot.samplingMode, c.sampling);
        EXPECT_EQ(slot.wrapMode, c.wrap);
        EXPECT_EQ(slot.blendMode, c.blend);
        EXPECT_EQ(slot.scale, c.scale);
        EXPECT_EQ(slot.rotation, c.rotation);
        EXPECT_EQ(slot.panX, c.panX);
    }
}

TEST_F(TextureDefaults, AnImageWithoutExtensionLooksForDotXml)
{
    EXPECT_EQ(withDefaults("<scale>4</scale>", "tex").scale, 4.0f);
    // Moved off the default so that the reset to 10 can be seen; without a file the old scale is
    // not kept.
    store.favtures[1].scale = 3.0f;
    store.favtures[1].image.name = testfiles::inHome("nothing-beside.png");
    store.loadDefaultsForTexture(1);
    EXPECT_EQ(store.favtures[1].scale, 10.0f) << "no file: scale 10";
}

TEST_F(TextureDefaults, SplittingCutsTilesInColumnOrderSharingOnePixelBlock)
{
    store.addImage(writeImage("sheet.png", 100, 60));
    store.favtures[1].rotation = 15.0f;
    // Three across and two down: 100 / 3 gives 33, leaving the last pixel column unused, and 60 /
    // 2 gives 30.
    store.splitSelectionIntoTiles(3, 2, true);
    // Slot 0 and six tiles: the first tile takes the place of the slot that was split.
    ASSERT_EQ(store.slotCount(), 7);
    EXPECT_EQ(store.getCurrentIndex(), 1);
    const int expected[6][2] = {{0, 0}, {0, 30}, {33, 0}, {33, 30}, {66, 0}, {66, 30}};
    for (int t = 0; t < 6; ++t) {
        SCOPED_TRACE(t);
        const Texturer::Favture& tile = store.favtures[size_t(1 + t)];
        EXPECT_EQ(tile.cropX, expected[t][0]);
        EXPECT_EQ(tile.cropY, expected[t][1]);
        EXPECT_EQ(tile.cropWidth, 33);
        EXPECT_EQ(tile.cropHeight, 30);
        EXPECT_EQ(tile.samplingMode, Texturer::SAMPLE_NEAREST);
        EXPECT_EQ(tile.mappingMode, Texturer::TILE_LOCAL);
        EXPECT_EQ(tile.rotation, 15.0f);
        EXPECT_EQ(tile.image.pixels, store.favtures[1].image.pixels) << "one pixel block";
        // The image's red and green hold each pixel's x and y. Tile 3 starts at (33, 30), so its
        // pixel (1, 2) must read red 34 and green 32.
        EXPECT_EQ(cropped(tile, 1, 2), 0xFF070000u | uint32_t(expected[t][1] + 2) << 8 | uint32_t(expected[t][0] + 1));
    }
}

TEST_F(TextureDefaults, TilesStopAtTheSlotLimit)
{
    store.addImage(writeImage("grid.png", 40, 40));
    store.splitSelectionIntoTiles(20, 20, false);
    EXPECT_EQ(store.slotCount(), Texturer::kMaxSlots);
    // Tiles run down each column: 12 * 20 + 13 = 253 is the last index, so 254 tiles and slot 0
    // make 255. Each tile is 40 / 20 = 2 pixels wide and high.
    EXPECT_EQ(store.favtures.back().cropX, 12 * 2) << "column 12, row 13 is the last tile made";
    EXPECT_EQ(store.favtures.back().cropY, 13 * 2);

    store.clearAll();
    store.addImage("");
    EXPECT_TRUE(store.importTileMap(testfiles::inHome("grid.png"), 20, 20, true));
    EXPECT_EQ(store.slotCount(), Texturer::kMaxSlots);
    EXPECT_EQ(store.favtures[2].image.pixels, store.favtures[1].image.pixels);
    // The second tile lies directly below the first, the same column order as when splitting.
    EXPECT_EQ(store.favtures[2].cropY, 2);
    EXPECT_FALSE(store.importTileMap(testfiles::inHome("missing.png"), 2, 2, true));
}

} // namespace
