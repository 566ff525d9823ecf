// The layout of a written document and documents that survive writing and reading.
#include "DocumentFiles.h"

#include "color/Palette.h"
#include "foundation/Prefs.h"
#include "foundation/UtilDesktop.h"
#include "foundation/UtilVersion.h"
#include "geometry/FavelDrawer.h"
#include "textures/Texturer.h"

#include <QThreadPool>

namespace {

using Format = DocumentFiles;

// Writes documents to memory, compares the raw bytes with the expected layout, then reads
// documents back and compares what the application holds with what went in. The layout tests walk
// the file by offset, with int32At decoding lengths and blockTags hopping from block to block. The
// RoundTrip tests take a snapshot or the written bytes, change or reset the document, read the
// bytes and compare again. They share one application instance, so a reset between writing and
// reading is what proves that the data came from the file and was not simply left over.
int32_t int32At(const std::string& bytes, size_t at)
{
    uint32_t v = 0;
    // Lowest byte first. The cast to uint8_t matters where char is signed: without it a byte such
    // as 0x80 would extend its sign over the higher bytes. The bytes 01 02 00 00 give 513.
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(uint8_t(bytes[at + size_t(i)])) << (8 * i);
    return int32_t(v);
}

// The tags of the blocks from offset on, each checked to end inside the file.
std::vector<std::string> blockTags(const std::string& bytes, size_t at)
{
    std::vector<std::string> tags;
    while (at < bytes.size()) {
        // A block is its tag, a zero byte, a four-byte length and the content. For "Frame 0" at
        // offset 100 the zero is at 107, the length at 108 and the content at 112, so the next tag
        // starts at 112 plus the length.
        const size_t end = bytes.find('\0', at);
        EXPECT_NE(end, std::string::npos);
        // EXPECT does not stop the function, so the loop must end here itself; npos is no offset
        // to go on from.
        if (end == std::string::npos)
            break;
        tags.push_back(bytes.substr(at, end - at));
        const int32_t length = int32At(bytes, end + 1);
        EXPECT_GE(length, 0);
        at = end + 5 + size_t(length);
        EXPECT_LE(at, bytes.size()) << tags.back();
    }
    return tags;
}

TEST_F(Format, AFreshDocumentIsHeaderSettingsModesThenTheBlocksInOrder)
{
    // The speed paint block holds the script log, and the check at the end expects it to be empty.
    app().mScripting.clearLog();
    const std::string bytes = written();
    // Fatal, because the substr calls below throw when their start lies past the end of a short
    // string.
    ASSERT_GT(bytes.size(), 1100u);
    EXPECT_EQ(bytes.substr(0, 7), "FAVELS!");
    EXPECT_EQ(bytes[7], 13);
    EXPECT_EQ(int32At(bytes, 8), 1);
    EXPECT_EQ(int32At(bytes, 12), 1);
    std::string settings(DocData::kBlockBytes, '\0');
    const DocData& doc = app().getDocData();
    doc.writeBlock(reinterpret_cast<unsigned char*>(&settings[0]));
    // The settings start at 28: 8 bytes of magic and version, 8 of grid width and height, and 12
    // for the single record of the 1 x 1 grid.
    std::string stored = bytes.substr(28, DocData::kBlockBytes);
    // The glow pattern's and canvas image's sizes go beside the buffers' zeroed slots.
    const std::pair<size_t, int32_t> sizes[] = {{56, doc.glowPatternWidth}, {60, doc.glowPatternHeight},
                                                {80, doc.CIBufferWidth},    {84, doc.CIBufferHeight},
                                                {104, doc.CIBufferCompressedSize}};
    // writeBlock alone does not give these five values as the file stores them. Each is checked
    // against the document, then overwritten with what writeBlock put there, so that the
    // comparison of the whole block below covers all the other bytes.
    for (const auto& [offset, value] : sizes) {
        EXPECT_EQ(int32At(stored, offset), value) << offset;
        stored.replace(offset, 4, settings.substr(offset, 4));
    }
    // Makes sure the width check above compared a real size and not zero with zero.
    EXPECT_GT(doc.glowPatternWidth, 0);
    EXPECT_EQ(stored, settings);
    for (size_t pointer : {48, 72, 96})
        EXPECT_EQ(stored.substr(pointer, 8), std::string(8, '\0')) << pointer;
    size_t at = 28 + DocData::kBlockBytes;
    EXPECT_EQ(int32At(bytes, at), 0) << "no legacy outlines";
    at += 4;
    ASSERT_EQ(int32At(bytes, at), int(app().getDrawers().size()));
    at += 4;
    // One entry per mode, in the order of the drawer list: name length, name, a byte that is 1 for
    // the current mode, then its state.
    for (FavelDrawer* drawer : app().getDrawers()) {
        const int32_t nameLength = int32At(bytes, at);
        EXPECT_EQ(bytes.substr(at + 4, size_t(nameLength)), drawer->getName());
        at += 4 + size_t(nameLength);
        EXPECT_EQ(bytes[at], drawer == app().getCurrentDrawer() ? 1 : 0) << drawer->getName();
        at += 1;
        // The state's length counts its own four bytes, so the offset advances by it from the
        // start of the length, not from behind it. The smallest state is therefore 5: the length
        // and one more byte, as Standard has.
        const int32_t stateLength = int32At(bytes, at);
        if (drawer->getName() == "Standard") {
            EXPECT_EQ(bytes.substr(at, 5), std::string("\x05\0\0\0\0", 5));
        }
        EXPECT_GE(stateLength, 5);
        at += size_t(stateLength);
    }
    // The preference for compressed saves changes the tag of the cel's block, so the expected list
    // has to follow it.
    const std::string cel = Prefs::instance().CompressSaves ? "LayerCompressed 0" : "Layer 0";
    const std::vector<std::string> expected{"ExportSettings", cel,      "Frame 0", "RootLayer",
                                            "Track 0",        "FavtureData", "Palette", "SpeedPaintDataString",
                                            "VersionData"};
    EXPECT_EQ(blockTags(bytes, at), expected);
    // The explicit count of 21 keeps the terminating zero in the search string: 20 letters and the
    // zero. The block's length field follows directly, at 21.
    const size_t speedPaint = bytes.find(std::string("SpeedPaintDataString\0", 21));
    EXPECT_EQ(int32At(bytes, speedPaint + 21), 0) << "an empty log gives an empty block";
}

TEST_F(Format, TheVersionBlockHoldsAReservedByteTheVersionAndTheText)
{
    const std::string bytes = written();
    const size_t tag = bytes.find(std::string("VersionData\0", 12));
    ASSERT_NE(tag, std::string::npos);
    const int32_t length = int32At(bytes, tag + 12);
    // Runs to the end of the file, so the size check below also proves that nothing follows this
    // block. The 16 skips 12 bytes of tag and zero and 4 of length.
    const std::string block = bytes.substr(tag + 16);
    ASSERT_EQ(block.size(), size_t(length));
    EXPECT_EQ(block[0], 1);
    EXPECT_EQ(int32At(block, 1), Util::getVersionCombined());
    // The text lies between the 5 bytes of reserved byte and version and the one terminating zero,
    // hence length - 6.
    EXPECT_EQ(block.substr(5, size_t(length) - 6), Util::getVersionString() + " " + Util::getOSDescription());
    EXPECT_EQ(block.back(), '\0');
}

} // namespace

namespace {

// Adds to the fixture a document rich enough to exercise the record kinds, a log-free write whose
// bytes can be compared, and a snapshot of the document's tables.
class RoundTrip : public DocumentFiles {
protected:
    // Layers, a group with a child, a mask, cels of every kind on three frames,
    // keyed properties, outlines and settings that differ from the defaults.
    static void buildDocument()
    {
        std::vector<KeyFrame> frames(3);
        app().replaceFrames(frames.data(), 3);
        app().rebuildFramesAndLayers();
        Layer* group = app().justAddLayer(Layer::LayerGroup, true);
        Layer* child = app().justAddLayer(Layer::LayerPlain, true);
        // A failed ASSERT leaves buildDocument but not the test that called it. The macro also
        // needs a function returning void, so results cannot be handed back from here.
        ASSERT_TRUE(group && child);
        app().moveLayerTimeline(child->mNumber, group->mNumber, 0);
        ASSERT_TRUE(app().addMaskForLayer(0));

        Cel* first = app().getCelAtIndex(0);
        paint(first, 3, 4, 0xFF102030u);
        paint(first, 5, 6, 0x80FFEEDDu);
        // The index steps 30 outlines per cell: (4 * 64 + 3) * 30 + 2 = 7772 is outline 2 of cell
        // (3, 4), which was painted above.
        first->outlines.byIndex((4 * kSide + 3) * 30 + 2) = Outline(0xFF0000FFu, 60, 0, 0);
        first->outlines.updateOrderedList(true);
        Cel* later = app().justAddCel(0, 1, Cel::FavelCel);
        ASSERT_TRUE(later);
        paint(later, 1, 1, 0xFF00FF00u);
        Cel* image = app().justAddCel(child->mNumber, 0, Cel::ImageCel);
        ASSERT_TRUE(image);
        ImageData pixels = ImageData::blank(4, 3);
        // 4 x 3 pixels of 4 bytes make 48 values from 0 to 235. They fit a byte without wrapping,
        // so each is different and a swapped or shifted byte shows.
        for (int i = 0; i < 12 * 4; ++i)
            pixels.pixels[i] = uint8_t(i * 5);
        image->setImage(pixels);
        Cel* instance = app().justAddCel(0, 2, Cel::InstanceCel);
        ASSERT_TRUE(instance);
        instance->mProperties.instanceTarget = first->mUID;
        // The target was set directly in the properties, so the cached record has to be dropped or
        // a write could use the one from before.
        instance->dirtyCache();

        // Starts from the properties in force at frame 1 and changes the opacity alone, so the
        // other values handed back are the current ones.
        Layer::DynamicProps keyed = app().getLayerDynamicPropertiesAtFrame(0, 1);
        keyed.opacityKey = true;
        keyed.opacity = 0.25f;
        app().setDynamicLayerProperty(Layer::OpacityRow, 0, 1, keyed, true);
        app().getLayer(0)->mStatic.name = "Ground";

        DocData& doc = app().getDocData();
        doc.setCanvasRect(2, 3, 40, 30);
        doc.glowAmount = 0.4f;
        doc.canvasColor = 0xFF112233u;
        doc.fps = 12.0f;
        doc.pixelsPerCell = 9;
        app().mExport.settings.type = 6;
        app().mExport.settings.path = "/out/sheet.png";
        app().mExport.settings.sheetRows = 4;
        app().mExport.settings.lastFrame = 2;
        app().mExport.settings.svgCombine = false;
        app().rebuildFramesAndLayers();
        ASSERT_TRUE(app().verifyCels());
    }

    // Two writes can be compared byte for byte only if the log does not differ, and the calls a
    // test makes in between may add to it.
    static std::string writtenWithoutLog()
    {
        app().mScripting.clearLog();
        return written();
    }

    // Cels and layers are kept as their serialized bytes, which still compare after the objects
    // themselves have been replaced by newFile or a read.
    struct Tables {
        std::vector<std::string> cels, layers;
        std::vector<KeyFrame> frames;
        DocData settings;
        ExportSettings exportSettings;
    };
    static Tables tables()
    {
        Tables t;
        for (int i = 0; i < app().getCelCount(); ++i)
            t.cels.push_back(FileBytes::of(app().getCelAtIndex(i)->createSaveData(true, false)));
        // Starts at layer -1, so entry i holds layer i - 1; the failure message in the test
        // subtracts one for that reason.
        for (int l = -1; l < app().getLayerCount(); ++l)
            t.layers.push_back(FileBytes::of(app().getLayer(l)->toData()));
        for (int f = 0; f < app().getNumAnimationFrames(); ++f)
            t.frames.push_back(app().getKeyFrame(f));
        t.settings = app().getDocData();
        t.exportSettings = app().mExport.settings;
        return t;
    }
};

TEST_F(RoundTrip, EveryRecordComesBackAndASecondWriteIsByteIdentical)
{
    buildDocument();
    const Tables before = tables();
    // buildDocument adds the instance last. The assertion below confirms that it also sits last in
    // the cel table, since the resolve check relies on this index.
    const int instanceIndex = app().getCelCount() - 1;
    ASSERT_EQ(app().getCelAtIndex(instanceIndex)->mType, Cel::InstanceCel);
    const std::string first = writtenWithoutLog();
    app().newFile();
    ASSERT_TRUE(readBytes(first));
    const Tables after = tables();
    ASSERT_EQ(after.cels.size(), before.cels.size());
    for (size_t i = 0; i < before.cels.size(); ++i)
        EXPECT_EQ(after.cels[i], before.cels[i]) << "cel " << i;
    ASSERT_EQ(after.layers.size(), before.layers.size());
    for (size_t i = 0; i < before.layers.size(); ++i)
        EXPECT_EQ(after.layers[i], before.layers[i]) << "layer " << int(i) - 1;
    EXPECT_EQ(after.frames, before.frames);
    EXPECT_TRUE(after.settings == before.settings);
    EXPECT_EQ(after.exportSettings.path, "/out/sheet.png");
    EXPECT_EQ(after.exportSettings.sheetRows, 4);
    EXPECT_FALSE(after.exportSettings.svgCombine);
    EXPECT_TRUE(app().verifyCels());
    EXPECT_EQ(app().getLayerDynamicPropertiesAtFrame(0, 1).opacity, 0.25f);
    EXPECT_EQ(colorAt(app().getCelAtIndex(0), 3, 4), 0xFF102030u);
    // The file stores the target as an identifier, so this shows that it still leads to the right
    // cel once the cels have been created anew.
    EXPECT_EQ(app().getCelAtIndex(instanceIndex)->resolve(), app().getCelAtIndex(0)) << "the instance shows its target";
    EXPECT_EQ(app().getUndoCount(), 0);
    EXPECT_FALSE(app().needsSave());
    // Catches what the tables do not compare, such as the export settings beyond the three fields
    // checked above.
    EXPECT_EQ(writtenWithoutLog(), first);
}

// A document saved without cels, whether its layer could show cels or is a group,
// reads back as it was: no blank cel stands in, nothing is recovered, no alert.
TEST_F(RoundTrip, ADocumentWithoutCelsReadsBackWithoutCelsOrRepairs)
{
    for (const bool groupOnly : {false, true}) {
        app().newFile();
        // The group is added before anything is removed, so a layer remains when layer 0 goes. The
        // group then moves down to index 0, which the type assertion below confirms.
        if (groupOnly)
            ASSERT_TRUE(app().justAddLayer(Layer::LayerGroup, true));
        app().justRemoveCel(0);
        if (groupOnly)
            app().removeLayer(0);
        ASSERT_EQ(app().getCelCount(), 0) << groupOnly;
        const Layer::LayerType type = app().getLayer(0)->mType;
        ASSERT_EQ(type, groupOnly ? Layer::LayerGroup : Layer::LayerPlain);
        const std::string bytes = writtenWithoutLog();
        app().newFile();
        // Has to exist before the read: it answers any alert and records its text, so an empty
        // list afterwards means that no repair was reported.
        testsupport::ModalAnswerer answer(QMessageBox::Ok);
        ASSERT_TRUE(readBytes(bytes)) << groupOnly;
        EXPECT_TRUE(answer.texts().isEmpty()) << groupOnly << ": " << answer.texts().join(" ").toStdString();
        EXPECT_EQ(app().getCelCount(), 0) << groupOnly;
        ASSERT_EQ(app().getLayerCount(), 1) << groupOnly;
        EXPECT_EQ(app().getLayer(0)->mType, type) << groupOnly;
        EXPECT_TRUE(app().verifyCels()) << groupOnly;
    }
}

// Cel records are deflated and inflated on the worker pool: the file and the
// document read from it are those of one thread, compressed or plain.
TEST_F(RoundTrip, TheWorkerPoolWritesAndReadsWhatOneThreadDoes)
{
    buildDocument();
    // Cell cels of a new layer on every frame, each painted its own way.
    Layer* more = app().justAddLayer(Layer::LayerPlain, true);
    ASSERT_TRUE(more);
    for (int frame = 0; frame < 3; ++frame) {
        bool isKey = false;
        Cel* cel = app().getCel(more->mNumber, frame, isKey);
        // The new layer may already have a cel on some frame. It is reused only if it is keyed on
        // this very frame; otherwise the frame gets a cel of its own.
        if (!cel || !isKey)
            cel = app().justAddCel(more->mNumber, frame, Cel::FavelCel);
        ASSERT_TRUE(cel) << frame;
        // The 40 steps hit 40 different columns, because 7 and 64 share no factor. Step 10 on
        // frame 1 paints column 71 % 64 = 7, row 30. The largest addition, 39 * 999 + 2 = 38963,
        // stays below the alpha byte, so every colour is opaque.
        for (int i = 0; i < 40; ++i)
            paint(cel, (i * 7 + frame) % kSide, (i * 3) % kSide, 0xFF000000u + uint32_t(i * 999 + frame));
    }
    app().rebuildFramesAndLayers();
    ASSERT_TRUE(app().verifyCels());
    QThreadPool& pool = *QThreadPool::globalInstance();
    // The pool and the preferences are shared by the whole process, so both old values are kept
    // and put back at the end.
    const int threads = pool.maxThreadCount();
    // Written from the cells, not from cached records, with that many threads.
    const auto writtenWith = [&pool](int count) {
        pool.setMaxThreadCount(count);
        for (int i = 0; i < app().getCelCount(); ++i)
            app().getCelAtIndex(i)->dirtyCache();
        return writtenWithoutLog();
    };
    const bool compressSaves = Prefs::instance().CompressSaves;
    for (const bool compressed : {true, false}) {
        Prefs::instance().CompressSaves = compressed;
        // The bytes written by one thread are the reference for the write with eight and the
        // source for both reads below.
        const std::string alone = writtenWith(1);
        EXPECT_EQ(writtenWith(8), alone) << compressed;
        std::vector<std::string> readAlone;
        // One thread has to come first: its pass fills readAlone, which the pass with eight
        // threads is compared with.
        for (const int count : {1, 8}) {
            pool.setMaxThreadCount(count);
            app().newFile();
            ASSERT_TRUE(readBytes(alone)) << compressed << " " << count;
            const std::vector<std::string> cels = tables().cels;
            if (count == 1)
                readAlone = cels;
            EXPECT_EQ(cels, readAlone) << compressed << " " << count;
            // Unlike writtenWith, this leaves the caches alone, so records just taken from the
            // file can be written again as they are.
            EXPECT_EQ(writtenWithoutLog(), alone) << "from the records read, " << compressed << " " << count;
        }
    }
    Prefs::instance().CompressSaves = compressSaves;
    pool.setMaxThreadCount(threads);
}

TEST_F(RoundTrip, EveryDisplayModeGetsItsStateBackAndTheCurrentOneIsChosen)
{
    const std::vector<FavelDrawer*>& modes = app().getDrawers();
    // The test selects the mode at index 2, so there must be at least three.
    ASSERT_GT(modes.size(), 2u);
    app().setCurrentDrawer(modes[2]->getName());
    const std::string bytes = writtenWithoutLog();
    std::vector<std::string> states;
    for (FavelDrawer* mode : modes) {
        Util::ByteWriter out;
        mode->saveState(out);
        states.emplace_back(out.data(), out.size());
    }
    // Chosen after the bytes were written, so that mode 2 can only become current again through
    // the read.
    app().setCurrentDrawer(modes[0]->getName());
    ASSERT_TRUE(readBytes(bytes));
    EXPECT_EQ(app().getCurrentDrawer(), modes[2]);
    for (size_t i = 0; i < modes.size(); ++i) {
        Util::ByteWriter out;
        modes[i]->saveState(out);
        EXPECT_EQ(std::string(out.data(), out.size()), states[i]) << modes[i]->getName();
    }
}

// Until the Custom mode reads its settings, a document's block for it comes back as read.
TEST_F(RoundTrip, TheCustomModesStateBlockTravelsUnchanged)
{
    // A triangle, offset rows by a quarter, odd columns mirrored and turned 15 degrees per column.
    const auto custom = [] {
        Util::ByteWriter fields;
        FavelDrawer::write(fields, 3);
        // Three corners as x, y pairs come first, then the row offset of 0.25 and two more values.
        for (float v : {0.0f, 0.5f, -0.5f, -0.25f, 0.5f, -0.25f, 0.25f, 1.0f, 1.0f})
            FavelDrawer::write(fields, v);
        for (unsigned char flip : {1, 0, 0, 0})
            FavelDrawer::write(fields, flip);
        FavelDrawer::write(fields, 15.0f);
        FavelDrawer::write(fields, 0.0f);
        // The length counts itself and the byte 4 behind it. The fields take 4 + 36 + 4 + 8 = 52
        // bytes, so it is 57.
        return FileBytes().i32(int32_t(5 + fields.size())).u8(4).raw(std::string(fields.data(), fields.size())).s;
    }();
    FileBytes f;
    // After the settings come a zero for no legacy outlines and the number of modes, which must
    // match the two entries appended below.
    f.magic(13).grid(1, 1).settings(DocData()).i32(0).i32(2);
    f.i32(8).raw("Standard").u8(1).raw(std::string("\x05\0\0\0\0", 5));
    // Built apart from the file so that the whole entry, with its name and its zero for not
    // current, can be searched for in the document written afterwards.
    FileBytes entry;
    entry.i32(6).raw("Custom").u8(0).raw(custom);
    f.raw(entry.s);
    ASSERT_TRUE(readBytes(f.versionBlock().s));
    EXPECT_NE(writtenWithoutLog().find(entry.s), std::string::npos);
    app().newFile();
    FileBytes fresh;
    // The hexagon has three corners more than the triangle, at 8 bytes each: 57 + 24 = 81.
    fresh.i32(6).raw("Custom").u8(0).i32(81).u8(4);
    EXPECT_NE(writtenWithoutLog().find(fresh.s), std::string::npos) << "a new document has the hexagon";
}

TEST_F(RoundTrip, TheGlowPatternAndTheTextureAndPaletteBlocksTravelUnchanged)
{
    Texturer& store = app().getTexturer();
    store.favtures[0].rotation = 30.0f;
    store.favtures[0].blendMode = Texturer::BLEND_DECAL;
    const std::string texture = FileBytes::of(store.createSaveData());
    Palette& swatches = app().getPalette();
    swatches.addColor(QMath::Vec4(1.0f, 0.0f, 0.0f, 1.0f))->gridX = 7;
    swatches.addColor(QMath::Vec4(0.0f, 0.5f, 1.0f, 1.0f));
    swatches.addRecentColor(QMath::Vec4(0.2f, 0.4f, 0.6f, 1.0f));
    swatches.mShowBackgroundColor = true;
    const std::string palette = FileBytes::of(swatches.createSaveData());
    DocData& doc = app().getDocData();
    // The buffer is released with delete[] here, so its replacement must come from new[]. Its 24
    // bytes are 2 x 3 pixels of 4 bytes and have to agree with the width and height set below.
    delete[] doc.GPBuffer;
    doc.GPBuffer = new unsigned char[2 * 3 * 4];
    for (int i = 0; i < 24; ++i)
        doc.GPBuffer[i] = uint8_t(200 - i);
    doc.glowPatternWidth = 2;
    doc.glowPatternHeight = 3;
    doc.hasCustomGlow = 1;
    const std::string bytes = writtenWithoutLog();
    app().newFile();
    // A new document starts without the last one's swatches and textures.
    EXPECT_NE(FileBytes::of(store.createSaveData()), texture);
    EXPECT_TRUE(app().getPalette().entries().empty());
    ASSERT_TRUE(readBytes(bytes));
    EXPECT_EQ(FileBytes::of(store.createSaveData()), texture);
    EXPECT_EQ(FileBytes::of(app().getPalette().createSaveData()), palette);
    const DocData& back = app().getDocData();
    ASSERT_TRUE(back.GPBuffer);
    EXPECT_EQ(back.hasCustomGlow, 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back.GPBuffer), 24), std::string(reinterpret_cast<char*>(doc.GPBuffer), 24));
    EXPECT_EQ(writtenWithoutLog(), bytes);
}

// The block is the palette save data: "Palette", a zero byte, its length, the record.
TEST_F(RoundTrip, APaletteBlockThatIsRefusedGivesADefaultPaletteAndCountsAsARepair)
{
    app().getPalette().addColor(QMath::Vec4(1.0f, 0.0f, 0.0f, 1.0f));
    // A second departure from the defaults, besides the swatch, that a default palette must not
    // show.
    app().getPalette().mAutoFill = false;
    std::string bytes = written();
    const size_t block = bytes.find(std::string("Palette\0", 8));
    ASSERT_NE(block, std::string::npos);
    // 8 skips the tag with its zero and 4 the length, so this is the first byte of the record. The
    // length itself stays intact, so the blocks behind it are still found and the palette alone is
    // refused.
    bytes[block + 8 + 4] = 9; // a version no reader knows
    app().newFile();
    // Gives the current palette a swatch that is neither in the file nor a default. Merely keeping
    // the present palette after the refusal would thus fail the comparison below.
    app().getPalette().addColor(QMath::Vec4(0.0f, 1.0f, 0.0f, 1.0f));
    testsupport::ModalAnswerer answer(QMessageBox::Ok);
    ASSERT_TRUE(readBytes(bytes));
    EXPECT_EQ(FileBytes::of(app().getPalette().createSaveData()), FileBytes::of(Palette().createSaveData()));
    // Exactly one alert: the refused block is reported once, as corruption, although the read
    // itself succeeds.
    ASSERT_EQ(answer.texts().size(), 1);
    EXPECT_TRUE(answer.texts()[0].contains("Some data in this file was corrupted"));
}

} // namespace
