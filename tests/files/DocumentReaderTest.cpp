// Reading documents: older layouts and their conversions, files refused whole,
// damaged blocks that are skipped and repaired, and a mutation table of a valid
// file that must never crash or allocate beyond the limits.
#include "DamagedDocuments.h"
#include "DocumentFiles.h"

#include "../document/AllocationProbe.h"
#include "files/UndoField.h"
#include "foundation/Prefs.h"
#include "geometry/FavelDrawer.h"
#include "io/ImageCodec.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace {

using testsupport::ModalAnswerer;

// Tests what the program makes of a document file: each test puts together the file's bytes, has
// the program read them, and checks the document that opened or the one that stayed, and in many
// cases the messages shown. The helpers get their records by serialising real cels, frames and
// layers, so a test adds damage by changing a tag, a length or a count around otherwise valid
// content. Tests chain blocks onto a header and hand the result to readBytes. They all work on the
// one document behind app(), so a test of a refusal marks that document first and looks for the
// marks afterwards. A ModalAnswerer must stand before the read whose dialogs it is to answer and
// record.
class Reader : public DocumentFiles {
protected:
    // A document to lose: a painted cell and a name.
    void markOpenDocument()
    {
        // The cell, its colour and the name below are what expectOpenDocumentKept looks for, so
        // the values must be changed in both places together.
        paint(app().getCelAtIndex(0), 1, 1, 0xFF445566u);
        app().setFilename("/somewhere/open.fvd");
    }
    // The count is asserted before cel 0 is used. An ASSERT here leaves only this helper, so the
    // calling test goes on and may report further failures.
    void expectOpenDocumentKept()
    {
        EXPECT_EQ(app().getFilename(), "/somewhere/open.fvd");
        ASSERT_EQ(app().getCelCount(), 1);
        EXPECT_EQ(colorAt(app().getCelAtIndex(0), 1, 1), 0xFF445566u);
    }

    // The rectangle starts at 0, 0, so x1 and y1 equal the width and height and tests can read
    // them back directly: canvas(20, 10) gives x1 = 20 and y1 = 10.
    static DocData canvas(int width, int height)
    {
        DocData doc;
        doc.setCanvasRect(0, 0, width, height);
        return doc;
    }

    // A cel record on a layer and frame, one cell painted.
    static std::string celRecord(int layer, int frame, uint32_t rgba, const std::string& name = "Cel")
    {
        Cel cel(Cel::FavelCel);
        cel.mProperties.name = name;
        cel.allocate(false);
        // Cell 2, 2 is the one that the tests look up to recognise a cel by its colour, wherever
        // the reader has put it.
        paint(&cel, 2, 2, rgba);
        // Derived from the place: layer 2, frame 0 gives 1200 and layer 0, frame 4 gives 1004. Two
        // records made for the same place therefore share their number too, as in the tests that
        // stack cels at 0:0.
        cel.mUID = uint32_t(1000 + layer * 100 + frame);
        cel.mProperties.layer = int16_t(layer);
        cel.mProperties.firstFrame = int16_t(frame);
        // The second argument asks for the uncompressed form, which belongs under a "Layer n" tag;
        // the compressed form goes under "LayerCompressed n".
        return FileBytes::of(cel.createSaveData(false, false));
    }

    // The number inside the record is separate from the one in the block's tag. A test can thus
    // put a sound record under a tag that is out of range.
    static std::string frameRecord(int number)
    {
        KeyFrame frame;
        frame.number = number;
        return FileBytes::of(frame.createSaveData());
    }

    // A version-13 file with the hexagon mode, no layer records, and these blocks.
    static FileBytes version13(const DocData& doc)
    {
        FileBytes f;
        // The order is the file's layout: magic with version, grid, settings, the count of legacy
        // outline records (here 0), then the display modes. Blocks may only follow after these. No
        // version block is added, so a test that expects a version-13 file to open without a
        // warning appends one itself.
        f.magic(13).grid(1, 1).settings(doc).i32(0).standardMode();
        return f;
    }

    // Lists the layers by number, not by their place in the tree, and leaves out the root, which
    // is layer -1.
    static std::vector<std::string> layerNames()
    {
        std::vector<std::string> names;
        for (int l = 0; l < app().getLayerCount(); ++l)
            names.push_back(app().getLayer(l)->mStatic.name);
        return names;
    }
};

TEST_F(Reader, AFileWithoutMagicOpensAsVersionZeroWithItsCellsOnTheOldGrid)
{
    // The file ends right after its grid and has no settings, so the canvas of 48 x 48, the grid
    // colour and the speed checked below are values the reader supplies.
    ASSERT_TRUE(readBytes(FileBytes().grid(3, 1).s));
    const DocData& doc = app().getDocData();
    EXPECT_EQ(doc.x1 - doc.x0, 48);
    EXPECT_EQ(doc.y1 - doc.y0, 48);
    EXPECT_EQ(doc.gridColor, 0xFF2B2B2Bu);
    EXPECT_EQ(doc.fps, 8.0f);
    EXPECT_EQ(app().getNumAnimationFrames(), 1);
    // The low byte of a grid record's colour is the record's index, so the colour tells which
    // record landed in a cell: 0xFF020102 is the third one, expected at column 2 of row 0.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(colorAt(app().getCelAtIndex(0), i, 0), 0xFF020100u | uint32_t(i)) << i;
    EXPECT_TRUE(app().verifyCels());
}

TEST_F(Reader, AFileWithoutMagicThatGoesOnTakesItsVersionAfterTheGrid)
{
    DocData doc = canvas(20, 10);
    // The speed and the 20 x 10 canvas differ from what a file without settings gets (8 and 48 x
    // 48), so finding them shows that the settings after the version byte were read.
    doc.fps = 5.0f;
    ASSERT_TRUE(readBytes(FileBytes().grid(2, 1).u8(1).settings(doc).i32(0).s));
    EXPECT_EQ(app().getDocData().x1, 20);
    EXPECT_EQ(app().getDocData().y1, 10);
    EXPECT_EQ(app().getDocData().fps, 5.0f);
    EXPECT_EQ(colorAt(app().getCelAtIndex(0), 1, 0), 0xFF020101u);
}

// Versions up to 2 place the grid's records on a 256-wide grid from the corner,
// later ones row by row from the canvas origin, with or without magic.
TEST_F(Reader, AFileWithoutMagicPlacesItsGridByItsVersion)
{
    struct Case {
        int version;
        QMath::IVec2 third, fourth;
    };
    // The grid is 2 x 2 and the canvas starts at 3, 4. Version 1 ignores both and runs along the
    // 256-wide row 0, so records 2 and 3 land at 2, 0 and 3, 0. Version 3 starts a new row after
    // two records: record 2 is column 0 of row 1, which is 3 + 0, 4 + 1 = 3, 5, and record 3 is 4,
    // 5.
    for (const Case& c : {Case{1, {2, 0}, {3, 0}}, Case{3, {3, 5}, {4, 5}}}) {
        DocData doc;
        doc.setCanvasRect(3, 4, 23, 14);
        ASSERT_TRUE(readBytes(FileBytes().grid(2, 2).u8(c.version).settings(doc).i32(0).s)) << c.version;
        EXPECT_EQ(app().getCelAtIndex(0)->favelAt(c.third)->colorWord(), 0xFF020102u) << c.version;
        EXPECT_EQ(app().getCelAtIndex(0)->favelAt(c.fourth)->colorWord(), 0xFF020103u) << c.version;
    }
}

// Three shapes of legacy outline records, each naming column 5, row 3, edge 4.
struct OutlineCase {
    int version;
    // The numbers that come before the colour and width in the record; how many there are depends
    // on the version.
    std::vector<int32_t> fields;
    int slot;
};

TEST_F(Reader, LegacyOutlinesOfEveryShapeLandInTheFirstCel)
{
    // Version 3 packs cell and edge into one number, six edges to a cell and kSide cells to a row.
    // Version 7 counts cells in rows of 512, so column 5, row 3 is 3 * 512 + 5 = 1541, with the
    // edge apart. Version 10 writes column, row and edge separately. The edge number 40 in the
    // last case is not kept: its line is expected at slot 0.
    const OutlineCase cases[] = {
        {3, {(3 * kSide + 5) * 6 + 4}, 4},
        {7, {3 * 512 + 5, 4}, 4},
        {10, {5, 3, 4}, 4},
        {10, {5, 3, 40}, 0},
    };
    for (const OutlineCase& c : cases) {
        FileBytes f;
        // The last value is the count of outline records; exactly one follows, made of the case's
        // numbers, four bytes of colour and one byte of width.
        f.magic(c.version).grid(1, 1).settings(canvas(20, 20)).i32(1);
        for (int32_t field : c.fields)
            f.i32(field);
        f.i32(int32_t(0xFF0000FFu)).u8(90);
        // The version 3 file has no display modes section and ends after its outline.
        if (c.version >= 4)
            f.standardMode();
        ASSERT_TRUE(readBytes(f.s)) << c.version;
        const Outline line = app().getCelAtIndex(0)->getOutline(QMath::IVec2(5, 3), c.slot);
        EXPECT_EQ(line.width, 90) << c.version;
        EXPECT_EQ(line.color[0], 0xFF) << c.version;
    }
}

TEST_F(Reader, OldStyleAnimationPutsTheBackgroundCelBelowOneCelPerFrame)
{
    // All four cels below claim layer 0, frame 0, but in this old layout their order decides. The
    // first becomes the background on layer 0, and the other three go to frames 0, 1 and 2 of
    // layer 1, which makes three frames and two layers.
    DocData doc = canvas(20, 20);
    doc.showTimeline = 1;
    doc.pickerFlagA = 1;
    FileBytes f;
    f.magic(10).grid(1, 1).settings(doc).i32(0).standardMode();
    for (int i = 0; i < 4; ++i)
        f.block("Layer " + std::to_string(i), celRecord(0, 0, 0xFF000000u | uint32_t(i + 1)));
    ASSERT_TRUE(readBytes(f.s));
    EXPECT_EQ(app().getNumAnimationFrames(), 3);
    EXPECT_EQ(app().getLayerCount(), 2);
    // getCel reports through this argument whether the frame itself holds the key. It is required
    // by the call but not checked here.
    bool key = false;
    EXPECT_EQ(colorAt(app().getCel(0, 2, key), 2, 2), 0xFF000001u) << "the background shows on every frame";
    // The loop's f is a frame number and hides the file of the same name. Frame 0 shows the second
    // cel, colour 2, and frame 2 the fourth, colour 4.
    for (int f = 0; f < 3; ++f)
        EXPECT_EQ(colorAt(app().getCel(1, f, key), 2, 2), 0xFF000002u + uint32_t(f)) << f;
    EXPECT_TRUE(app().verifyCels());
}

TEST_F(Reader, FilesBeforeLayerRecordsGetLayersForTheirCelsWithTheDocumentsFlags)
{
    DocData doc = canvas(20, 20);
    doc.halftone = 1;
    FileBytes f;
    f.magic(12).grid(1, 1).settings(doc).i32(0).standardMode();
    // The number in a "Layer n" tag is the cel's, not the layer's: cel 1 sits on layer 2 here.
    // Layer 1 has no cel, so it is made as a filler with the name "Layer 2", counted from one.
    f.block("Layer 0", celRecord(0, 0, 0xFF0000FFu, "Ground")).block("Layer 1", celRecord(2, 0, 0xFF00FF00u, "Sky"));
    ASSERT_TRUE(readBytes(f.s));
    EXPECT_EQ(layerNames(), (std::vector<std::string>{"Ground", "Layer 2", "Sky"})) << "layers take their cel's settings";
    // The document-wide halftone flag must reach each of the three layers, the filler included.
    for (int l = 0; l < 3; ++l)
        EXPECT_TRUE(app().getLayer(l)->mStatic.halftone) << l;
    bool key = false;
    EXPECT_EQ(colorAt(app().getCel(2, 0, key), 2, 2), 0xFF00FF00u);
    EXPECT_TRUE(app().verifyCels());
}

TEST_F(Reader, ANewerVersionOpensOnlyWhenTheUserAgreesAndThenUntitled)
{
    markOpenDocument();
    const std::string bytes = version13(canvas(20, 20)).s;
    std::string newer = bytes;
    // The version is the single byte at offset 7, right after the magic.
    newer[7] = 14;
    {
        // The braces end this answerer before the one that agrees is made, so the two do not stand
        // at the same time.
        ModalAnswerer cancel(QMessageBox::Cancel);
        EXPECT_FALSE(readBytes(newer));
        EXPECT_EQ(cancel.dialogsSeen(), 1);
    }
    expectOpenDocumentKept();
    ModalAnswerer ok(QMessageBox::Ok);
    EXPECT_TRUE(readBytes(newer));
    EXPECT_EQ(app().getFilename(), "");
}

struct Refusal {
    const char* what;
    std::string bytes;
};

TEST_F(Reader, ADamagedHeaderIsRefusedWithAMessageAndTheOpenDocumentStays)
{
    const DocData doc = canvas(20, 20);
    // Sound up to and including the outline count, so in the cases built on it the damage lies in
    // the display modes alone.
    const std::string head = FileBytes().magic(13).grid(1, 1).settings(doc).i32(0).s;
    // Writes the claimed count but at most one mode. The name is cut to 0 to 64 real bytes, since
    // -1 cannot be a string's size and a length of 5000 is meant to be a false claim. The state
    // length counts its own four bytes, so with the one state byte written here 5 is right, 2 is
    // shorter than the length field itself, and 100000 runs past the end.
    const auto withModes = [&](int32_t count, int32_t nameLength, int32_t stateLength) {
        return FileBytes().raw(head).i32(count).i32(nameLength).raw(std::string(size_t(std::clamp(nameLength, 0, 64)), 'x'))
            .u8(1).i32(stateLength).u8(0).s;
    };
    // Each case breaks one rule of the header. The old grid, for example, asks for 300 x 300 =
    // 90000 cells where versions up to 2 have a 256-wide grid of 65536.
    const Refusal cases[] = {
        {"grid too wide", FileBytes().magic(13).i32(20000).i32(1).s},
        {"negative grid", FileBytes().magic(13).i32(-1).i32(1).s},
        {"old grid beyond 65536 cells", FileBytes().magic(2).i32(300).i32(300).s},
        {"settings cut short", FileBytes().magic(13).grid(1, 1).raw(std::string(100, '\0')).s},
        {"no grid", FileBytes().magic(13).i32(1).s},
        {"unknown version after an old grid", FileBytes().grid(1, 1).u8(99).s},
        {"mode name too long", withModes(1, 5000, 5)},
        {"negative mode name", withModes(1, -1, 5)},
        {"mode state past the end", withModes(1, 8, 100000)},
        {"mode state shorter than its framing", withModes(1, 8, 2)},
        {"more modes than bytes", withModes(1000000000, 8, 5)},
        {"outline count past the end", FileBytes().magic(9).grid(1, 1).settings(doc).i32(50000000).s},
        {"negative outline count", FileBytes().magic(9).grid(1, 1).settings(doc).i32(-3).s},
    };
    for (const Refusal& c : cases) {
        // Marked anew for each case, so one file that opens by mistake does not make the cases
        // after it fail as well.
        markOpenDocument();
        ModalAnswerer answer(QMessageBox::Ok);
        EXPECT_FALSE(readBytes(c.bytes)) << c.what;
        ASSERT_EQ(answer.texts().size(), 1) << c.what;
        EXPECT_TRUE(answer.texts()[0].contains("is damaged and could not be opened")) << c.what;
        expectOpenDocumentKept();
    }
}

// Refused whole, a file says whether it is a damaged document or none at all.
TEST_F(Reader, ARefusedFileSaysWhetherItIsADocumentAtAll)
{
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    const std::string document = version13(canvas(20, 20)).s;
    // Missing magic alone does not settle this, as the oldest documents have none either. The
    // reader needs further grounds to say that a file is no document.
    const std::string notADocument = "is not a Favels document and could not be opened.  Nothing was changed.";
    struct Case {
        const char* what;
        std::string bytes;
        std::string says;
    };
    // In the last case the settings begin at byte 28: 8 bytes of magic and version, 8 of grid size
    // and 12 for the one cell. Cutting at 60 leaves 32 bytes of them, so the message must name the
    // settings as the place where the file ends.
    const Case cases[] = {
        {"an empty file", "", notADocument},
        {"a text file", "Shopping list:\n- cadmium red\n- a wide brush\n", notADocument},
        {"a picture under a document's name", png.toStdString(), notADocument},
        {"a few bytes", "abc", notADocument},
        {"a document cut short", document.substr(0, 60),
         "is damaged and could not be opened (it ends inside its document settings).  Nothing was changed."},
    };
    for (const Case& c : cases) {
        markOpenDocument();
        ModalAnswerer answer(QMessageBox::Ok);
        EXPECT_FALSE(readBytes(c.bytes)) << c.what;
        ASSERT_EQ(answer.texts().size(), 1) << c.what;
        // The whole sentence is compared, with the path of the file and the two spaces before
        // "Nothing", so any change of wording has to be made here too.
        EXPECT_EQ(answer.texts()[0].toStdString(), "The file " + testfiles::inHome("doc.fvd") + " " + c.says) << c.what;
        expectOpenDocumentKept();
    }
}

TEST_F(Reader, ALargerCanvasThanTheGridAsksFirst)
{
    markOpenDocument();
    DocData doc;
    doc.x0 = 0;
    doc.x1 = 500;
    doc.y0 = 0;
    doc.y1 = 10;
    const std::string bytes = version13(doc).s;
    {
        ModalAnswerer cancel(QMessageBox::Cancel);
        EXPECT_FALSE(readBytes(bytes));
        ASSERT_EQ(cancel.texts().size(), 1);
        EXPECT_TRUE(cancel.texts()[0].contains("at least 500 x 10"));
    }
    expectOpenDocumentKept();
    ModalAnswerer ok(QMessageBox::Ok);
    EXPECT_TRUE(readBytes(bytes));
    // Agreeing cuts the canvas to the grid: the 500 columns come back as kSide. The document is
    // untitled, so it is no longer tied to the file that holds the larger canvas.
    EXPECT_EQ(app().getDocData().x1, kSide);
    EXPECT_EQ(app().getFilename(), "");
}

struct BlockCase {
    const char* what;
    std::string blocks;
    // Whether the reader must treat the block as damage, which means one warning and no file name.
    bool repaired;
};

TEST_F(Reader, DamagedBlocksAreSkippedAndTheRestOpensUntitledWithAWarning)
{
    const std::string cel = celRecord(0, 0, 0xFF0000FFu);
    // A block is a tag, a zero byte, a four-byte length and its content, and the cases break each
    // part in turn. "Pal" has no zero byte, so its name runs on into the tag of the version block
    // behind it. Export settings that are too short do not count as damage: the file keeps its
    // name and opens without a message.
    const BlockCase cases[] = {
        {"cel number out of range", FileBytes().block("Layer 5000", cel).s, true},
        {"cel tag without a number", FileBytes().block("LayerX", cel).s, true},
        {"damaged cel record", FileBytes().block("Layer 1", cel.substr(0, 30)).s, true},
        {"damaged compressed cel", FileBytes().block("LayerCompressed 1", "not deflated").s, true},
        {"layer number out of range", FileBytes().block("Track 1024", "x").s, true},
        {"damaged layer record", FileBytes().block("Track 0", "\x0f").s, true},
        {"frame number out of range", FileBytes().block("Frame 2048", frameRecord(0)).s, true},
        {"short version block", FileBytes().block("VersionData", "\x01\x02").s, true},
        {"block longer than the file", FileBytes().raw("Palette").u8(0).i32(500).raw("abc").s, true},
        {"negative block length", FileBytes().raw("Palette").u8(0).i32(-4).s, true},
        {"tag without its end", FileBytes().raw("Pal").s, true},
        {"glow that does not fit its size", FileBytes().block("GlowBufferRaw", std::string(12, 'g')).s, true},
        {"canvas image that is no PNG", FileBytes().block("CanvasImageCompressed", "GIF89a....").s, true},
        {"unknown tag", FileBytes().block("Sprinkles", "abc").s, true},
        {"short export settings", FileBytes().block("ExportSettings", "\x0d\x05").s, false},
    };
    for (const BlockCase& c : cases) {
        ModalAnswerer answer(QMessageBox::Ok);
        // The sound cel stands before the damaged block and the version block after it, so the
        // damage under test is the only reason for a warning.
        const std::string bytes = version13(canvas(20, 20)).block("Layer 0", cel).raw(c.blocks).versionBlock().s;
        ASSERT_TRUE(readBytes(bytes)) << c.what;
        EXPECT_EQ(colorAt(app().getCelAtIndex(0), 2, 2), 0xFF0000FFu) << c.what;
        EXPECT_EQ(app().getFilename().empty(), c.repaired) << c.what;
        EXPECT_EQ(answer.texts().size(), c.repaired ? 1 : 0) << c.what;
        EXPECT_TRUE(app().verifyCels()) << c.what;
    }
}

// Each opens with one warning, untitled and unsaved, and holds together: it can be saved.
TEST_F(Reader, DamagedDocumentsOpenRepairedUntitledAndUnsavedWithAWarning)
{
    for (const DamagedDocument& d : damagedDocuments()) {
        ModalAnswerer answer(QMessageBox::Ok);
        ASSERT_TRUE(readBytes(d.bytes)) << d.name;
        ASSERT_EQ(answer.texts().size(), 1) << d.name;
        EXPECT_TRUE(answer.texts()[0].contains("Some data in this file was corrupted")) << d.name;
        EXPECT_EQ(app().getFilename(), "") << d.name;
        EXPECT_TRUE(app().needsSave()) << d.name;
        EXPECT_TRUE(app().verifyCels()) << d.name;
        // Saving is tried last, after the checks of the name and the unsaved state, which a save
        // could change.
        EXPECT_TRUE(app().save(testfiles::inHome("resaved.fvd"))) << d.name;
    }
}

// What the writer wrote before the damage opens as it was.
TEST_F(Reader, TheDocumentsTheDamagedOnesComeFromOpenWithoutAWarning)
{
    const std::string valid = damaged::twoFrames(damaged::Instance::None);
    const std::string instance = damaged::twoFrames(damaged::Instance::OfTheFirstCel);
    // Files before version 13 may end without a version block.
    const std::string older = FileBytes().magic(12).grid(1, 1).settings(canvas(20, 20)).i32(0).standardMode()
                                  .block("Layer 0", celRecord(0, 0, 0xFF0000FFu)).s;
    for (const std::string& bytes : {valid, instance, older}) {
        ModalAnswerer answer(QMessageBox::Ok);
        ASSERT_TRUE(readBytes(bytes, "whole.fvd"));
        EXPECT_TRUE(answer.texts().isEmpty()) << "version " << int(bytes[7]) << ", " << app().getCelCount() << " cels";
        EXPECT_EQ(app().getFilename(), testfiles::inHome("whole.fvd"));
        EXPECT_FALSE(app().needsSave());
    }
    // The loop ended with the older file open, so the document with the instance is read again
    // before its cels are compared.
    ASSERT_TRUE(readBytes(instance));
    EXPECT_EQ(app().getCelAtIndex(1)->resolve(), app().getCelAtIndex(0)) << "the instance stays one";
}

// Any other cel would show content the instance never had, or leave the table.
TEST_F(Reader, AnInstanceOfNoCelBecomesAnEmptyCelOfItsOwn)
{
    for (auto kind : {damaged::Instance::OfNothing, damaged::Instance::OfAMissingCel, damaged::Instance::OfItself}) {
        ModalAnswerer answer(QMessageBox::Ok);
        ASSERT_TRUE(readBytes(damaged::twoFrames(kind)));
        ASSERT_EQ(app().getCelCount(), 2);
        Cel* own = app().getCelAtIndex(1);
        // The type is checked along with resolve(), because a cel that names itself might also
        // resolve to itself. The frame must survive the change, while cell 2, 2 must be empty and
        // not show the first cel's colour.
        EXPECT_EQ(own->mType, Cel::FavelCel);
        EXPECT_EQ(own->resolve(), own);
        EXPECT_EQ(own->mProperties.firstFrame, 1);
        EXPECT_EQ(colorAt(own, 2, 2), 0u);
        EXPECT_EQ(colorAt(app().getCelAtIndex(0), 2, 2), 0xFF0000FFu);
    }
}

TEST_F(Reader, AFrameBlockBeyondTheFramesGrowsTheTimeline)
{
    ASSERT_TRUE(readBytes(version13(canvas(20, 20)).block("Layer 0", celRecord(0, 0, 0xFF0000FFu))
                              .block("Frame 5", frameRecord(5)).s));
    // Frames count from 0, so a block for frame 5 needs six of them.
    EXPECT_EQ(app().getNumAnimationFrames(), 6);
}

TEST_F(Reader, MisplacedCelsMoveToRecoveryLayers)
{
    ModalAnswerer answer(QMessageBox::Ok);
    FileBytes f = version13(canvas(20, 20));
    // The first cel keeps 0:0. The second claims the same place and moves to a layer of its own,
    // layer 1. The third names layer 7, so the document ends up with eight layers, 0 to 7.
    f.block("Layer 0", celRecord(0, 0, 0xFF000001u))
        .block("Layer 1", celRecord(0, 0, 0xFF000002u))
        .block("Layer 2", celRecord(7, 2047, 0xFF000003u));
    ASSERT_TRUE(readBytes(f.s));
    // The cel on the missing layer 7 keeps its number: layers are added up to it.
    const std::vector<std::string> names = layerNames();
    ASSERT_EQ(names.size(), 8u);
    EXPECT_EQ(names[1], "Recovered Cel");
    EXPECT_EQ(names[7], "Recovered Data");
    EXPECT_EQ(app().getNumAnimationFrames(), 1) << "a frame beyond what can grow goes to the first";
    bool key = false;
    ASSERT_TRUE(app().getCel(1, 0, key) && app().getCel(7, 0, key));
    EXPECT_EQ(colorAt(app().getCel(1, 0, key), 2, 2), 0xFF000002u);
    EXPECT_EQ(colorAt(app().getCel(7, 0, key), 2, 2), 0xFF000003u);
    EXPECT_TRUE(app().verifyCels());
    ASSERT_EQ(answer.texts().size(), 1);
    EXPECT_TRUE(answer.texts()[0].contains("Some data in this file was corrupted"));
}

// The frame tables are made after every repair: each frame shows the cel that its
// layer's latest key up to it names, and edits afterwards rebuild them again.
TEST_F(Reader, RepairedCelsShowOnEveryFrameOfTheTimelineTheyGrew)
{
    ModalAnswerer answer(QMessageBox::Ok);
    FileBytes f = version13(canvas(20, 20));
    // The second cel finds 0:0 taken and goes to layer 1. The third is on frame 4, which makes the
    // timeline five frames long. The fourth names layer 3, so there are four layers and layer 2
    // stays empty.
    f.block("Layer 0", celRecord(0, 0, 0xFF000001u))
        .block("Layer 1", celRecord(0, 0, 0xFF000002u))
        .block("Layer 2", celRecord(0, 4, 0xFF000003u))
        .block("Layer 3", celRecord(3, 2, 0xFF000004u));
    ASSERT_TRUE(readBytes(f.s));
    ASSERT_EQ(app().getNumAnimationFrames(), 5) << "the cel beyond the timeline grows it";
    ASSERT_EQ(layerNames().size(), 4u);
    struct Shown {
        int layer;
        int frame;
        uint32_t color; // 0: no cel
        // True if the cel starts on this very frame, false if it is held over from an earlier one.
        // It is not compared where no cel is expected.
        bool key;
    };
    // Layer 3 has its first key at frame 2, so frame 1 shows nothing there and frame 4 still shows
    // the cel of frame 2. On layer 0 the cel of frame 0 holds through frame 3, until the key at
    // frame 4 takes over.
    const Shown table[] = {
        {0, 0, 0xFF000001u, true}, {0, 3, 0xFF000001u, false}, {0, 4, 0xFF000003u, true},
        {1, 0, 0xFF000002u, true}, {1, 4, 0xFF000002u, false}, // the second cel at 0:0, on its own layer
        {3, 1, 0u, false},         {3, 2, 0xFF000004u, true},  {3, 4, 0xFF000004u, false},
    };
    auto expectShown = [](const Shown& s) {
        bool key = false;
        Cel* cel = app().getCel(s.layer, s.frame, key);
        // A failed ASSERT leaves only the lambda, so the other rows of the table are still
        // checked.
        ASSERT_EQ(cel != nullptr, s.color != 0u) << s.layer << ":" << s.frame;
        if (cel) {
            EXPECT_EQ(colorAt(cel, 2, 2), s.color) << s.layer << ":" << s.frame;
            EXPECT_EQ(key, s.key) << s.layer << ":" << s.frame;
        }
    };
    for (const Shown& s : table)
        expectShown(s);
    EXPECT_TRUE(app().verifyCels());

    // The new key lies between those at frames 0 and 4. Frame 3 showed the first cel until now and
    // must show the added one; old tables would still give the first.
    Cel* added = app().addCel(0, 2, Cel::FavelCel);
    ASSERT_TRUE(added);
    bool key = false;
    EXPECT_EQ(app().getCel(0, 3, key), added) << "an edit after the load rebuilds the tables";
    EXPECT_TRUE(app().verifyCels());
}

TEST_F(Reader, AMissingDisplayModeIsReportedAndTheFirstModeServes)
{
    ModalAnswerer answer(QMessageBox::Ok);
    FileBytes f;
    // One mode record: a name of 5 letters, one byte, and a state whose length of 5 counts its own
    // four bytes and the single byte after them. The framing is sound, so the unknown name is the
    // only thing to report.
    f.magic(13).grid(1, 1).settings(canvas(20, 20)).i32(0).i32(1).i32(5).raw("Cubes").u8(1).i32(5).u8(0).versionBlock();
    ASSERT_TRUE(readBytes(f.s));
    ASSERT_EQ(answer.texts().size(), 1);
    EXPECT_TRUE(answer.texts()[0].contains("\"Cubes\" display mode"));
    EXPECT_EQ(app().getCurrentDrawer(), app().getDrawers()[0]);
    EXPECT_EQ(app().getFilename(), "");
}

TEST_F(Reader, HowAFileWasOpenedDecidesItsNameAndTheRecentFiles)
{
    const std::string bytes = written();
    // With the list emptied, the first entry can only come from the reads in this test.
    Prefs::instance().clearRecentFiles();
    ASSERT_TRUE(readBytes(bytes, "plain.fvd"));
    EXPECT_EQ(app().getFilename(), testfiles::inHome("plain.fvd"));
    EXPECT_EQ(Prefs::instance().RecentFiles[0], testfiles::inHome("plain.fvd"));
    EXPECT_FALSE(app().needsSave());

    // The last argument opens the file as a template: it gives the document no name and stays out
    // of the recent files, so the first entry is still plain.fvd.
    ASSERT_TRUE(readBytes(bytes, "template.fvd", true));
    EXPECT_EQ(app().getFilename(), "");
    EXPECT_EQ(Prefs::instance().RecentFiles[0], testfiles::inHome("plain.fvd"));

    const std::string locked = testfiles::inHome("locked.fvd");
    testfiles::writeFile(locked, bytes);
    QFile::setPermissions(QString::fromStdString(locked), QFileDevice::ReadOwner);
    ASSERT_TRUE(app().read(locked, false));
    if (!QFileInfo(QString::fromStdString(locked)).isWritable()) { // not for a superuser
        EXPECT_EQ(app().getFilename(), "");
    }

    testfiles::writeFile(FavelApp::getAutosaveName(), bytes);
    // An empty path stands for the autosave file, which was written just above under the name the
    // program itself looks for.
    ASSERT_TRUE(app().read("", false));
    EXPECT_EQ(app().getFilename(), "");
    EXPECT_TRUE(app().needsSave()) << "a reloaded autosave is unsaved work";

    const std::string missing = testfiles::inHome("missing.fvd");
    EXPECT_FALSE(app().read(missing, false));
    // A failed read must not leave a new file at the path it was given.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(missing)));
    testfiles::writeFile(testfiles::inHome("empty.fvd"), "");
    EXPECT_FALSE(app().read(testfiles::inHome("empty.fvd"), false));
}

} // namespace

namespace {

// A parent of -1 means the root and a mask of -1 means none. The root's own record has the number
// -1.
std::string layerRecord(Layer::LayerType type, int number, int parent, std::vector<int> children, int mask)
{
    Layer layer(type);
    layer.mNumber = number;
    layer.mParent = parent;
    layer.mChildren = std::move(children);
    layer.mStatic.maskLayer = mask;
    layer.mStatic.name = "L" + std::to_string(number);
    return FileBytes::of(layer.toData());
}

struct TreeCase {
    const char* what;
    std::vector<std::string> records; // root first
    std::vector<int> rootChildren;
    // The expected type of each layer by number; its size is also the expected layer count.
    std::vector<Layer::LayerType> types;
};

TEST_F(Reader, AnOrphanedMaskBecomesAPlainLayerAndABrokenTreeAFlatOne)
{
    // In the first case layer 1 is a mask of layer 0, which does not name it, so it turns plain
    // and joins the root's children. In the second, groups 0 and 1 are each other's parent and the
    // root lists only layer 2. In the third, layer 2 is listed by the root and both groups. Both
    // of these trees are dropped and the root lists all the layers; the groups stay groups.
    const TreeCase cases[] = {
        {"mask whose owner has another mask",
         {layerRecord(Layer::LayerRoot, -1, -1, {0}, -1), layerRecord(Layer::LayerPlain, 0, -1, {}, -1),
          layerRecord(Layer::LayerMask, 1, 0, {}, -1)},
         {0, 1},
         {Layer::LayerPlain, Layer::LayerPlain}},
        {"groups that hold each other",
         {layerRecord(Layer::LayerRoot, -1, -1, {2}, -1), layerRecord(Layer::LayerGroup, 0, 1, {1}, -1),
          layerRecord(Layer::LayerGroup, 1, 0, {0}, -1), layerRecord(Layer::LayerPlain, 2, -1, {}, -1)},
         {0, 1, 2},
         {Layer::LayerGroup, Layer::LayerGroup, Layer::LayerPlain}},
        {"child listed by two parents",
         {layerRecord(Layer::LayerRoot, -1, -1, {0, 1, 2}, -1), layerRecord(Layer::LayerGroup, 0, -1, {2}, -1),
          layerRecord(Layer::LayerGroup, 1, -1, {2}, -1), layerRecord(Layer::LayerPlain, 2, 0, {}, -1)},
         {0, 1, 2},
         {Layer::LayerGroup, Layer::LayerGroup, Layer::LayerPlain}},
    };
    for (const TreeCase& c : cases) {
        ModalAnswerer answer(QMessageBox::Ok);
        FileBytes f = version13(canvas(20, 20));
        // The cel sits on the highest layer, number 2 in a case with three types.
        f.block("Layer 0", celRecord(int(c.types.size()) - 1, 0, 0xFF0000FFu)).block("RootLayer", c.records[0]);
        // Record 0 went into the root's block, so record i belongs under "Track i - 1", which
        // matches the number inside it.
        for (size_t i = 1; i < c.records.size(); ++i)
            f.block("Track " + std::to_string(i - 1), c.records[i]);
        ASSERT_TRUE(readBytes(f.s)) << c.what;
        EXPECT_EQ(app().getLayer(-1)->mChildren, c.rootChildren) << c.what;
        ASSERT_EQ(app().getLayerCount(), int(c.types.size())) << c.what;
        for (size_t i = 0; i < c.types.size(); ++i)
            EXPECT_EQ(app().getLayer(int(i))->mType, c.types[i]) << c.what << " layer " << i;
        EXPECT_EQ(answer.texts().size(), 1) << c.what;
        EXPECT_TRUE(app().verifyCels()) << c.what;
    }
}

TEST_F(Reader, TheRootsOwnMaskIsKept)
{
    ModalAnswerer answer(QMessageBox::Ok);
    FileBytes f = version13(canvas(20, 20));
    // The root names layer 1 as its mask, and that layer names the root as its parent, so both
    // sides agree. The mask is not in the root's list of children, and the reader must neither add
    // it there nor turn it into a plain layer.
    f.block("Layer 0", celRecord(0, 0, 0xFF0000FFu))
        .block("RootLayer", layerRecord(Layer::LayerRoot, -1, -1, {0}, 1))
        .block("Track 0", layerRecord(Layer::LayerPlain, 0, -1, {}, -1))
        .block("Track 1", layerRecord(Layer::LayerMask, 1, -1, {}, -1))
        .versionBlock();
    ASSERT_TRUE(readBytes(f.s));
    ASSERT_EQ(app().getLayerCount(), 2);
    EXPECT_EQ(app().getLayer(1)->mType, Layer::LayerMask);
    EXPECT_EQ(app().getLayer(-1)->mStatic.maskLayer, 1);
    EXPECT_EQ(app().getLayer(-1)->mChildren, std::vector<int>{0});
    EXPECT_TRUE(answer.texts().empty());
}

} // namespace

namespace {

std::string pngOf(const std::vector<unsigned char>& rgba, int width, int height)
{
    unsigned int length = 0;
    // The encoder hands over an array made with new[]; the array form of unique_ptr frees it with
    // delete[] once the string holds its copy.
    std::unique_ptr<unsigned char[]> bytes(Util::compressImage(rgba.data(), width, height, "png", length));
    return std::string(reinterpret_cast<const char*>(bytes.get()), length);
}

TEST_F(Reader, TheCanvasImageIsKeptAsStoredAndVersionSixSwapsItsFirstPixel)
{
    const std::vector<unsigned char> rgba{10, 20, 30, 255, 40, 50, 60, 255};
    const std::string png = pngOf(rgba, 2, 1);
    DocData doc = canvas(20, 20);
    doc.canvasMode = 2;
    // The order matters: version 6 comes last, so the checks after the loop look at the document
    // with the swapped pixel.
    for (int version : {13, 6}) {
        FileBytes f;
        f.magic(version).grid(1, 1).settings(doc).i32(0).standardMode().block("CanvasImageCompressed", png);
        ASSERT_TRUE(readBytes(f.s)) << version;
        const DocData& back = app().getDocData();
        ASSERT_TRUE(back.CIBuffer && back.CIBufferCompressed) << version;
        EXPECT_EQ(back.CIBufferWidth, 2);
        EXPECT_EQ(back.CIBufferHeight, 1);
        // The stored PNG must be kept byte for byte, even for version 6, where only the decoded
        // pixels change.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(back.CIBufferCompressed), size_t(back.CIBufferCompressedSize)), png);
        // Version 6 exchanges red and blue in the first pixel alone, so 10, 20, 30 becomes 30, 20,
        // 10. The second pixel starts four bytes on and keeps its red of 40.
        const unsigned char firstRed = version == 6 ? 30 : 10;
        EXPECT_EQ(back.CIBuffer[0], firstRed) << version;
        EXPECT_EQ(back.CIBuffer[4], 40) << version;
    }
    // The image became the bottom pixel layer, which the document now saves instead.
    EXPECT_EQ(app().getDocData().canvasMode, 0);
    const std::string bytes = written();
    // The length of 22 takes in the zero byte after the 21 letters, so the search is for the
    // complete tag of a block.
    EXPECT_EQ(bytes.find(std::string("CanvasImageCompressed\0", 22)), std::string::npos);
    ASSERT_TRUE(readBytes(bytes));
    const int bottom = app().getLayer(-1)->mChildren.front();
    EXPECT_EQ(app().getLayer(bottom)->mStatic.pixelLayer, 1);
    // The frame's table gives the index of the cel shown on each layer, here for the bottom layer
    // of frame 0.
    Cel* cel = app().getCelAtIndex(app().getKeyFrame(0).celInLayer[bottom]);
    ASSERT_NE(cel, nullptr);
    ASSERT_EQ(cel->image()->width, 2);
    EXPECT_EQ(cel->image()->pixels[0], 30);
    EXPECT_EQ(cel->image()->pixels[4], 40);
}

TEST_F(Reader, AGlowPatternWhoseSizeSitsFourBytesEarlyIsRepaired)
{
    std::string settings(DocData::kBlockBytes, '\0');
    canvas(20, 20).writeBlock(reinterpret_cast<unsigned char*>(&settings[0]));
    FileBytes early;
    early.i32(2).i32(3);
    // Width and height belong at bytes 56 and 60 of the settings. Here 2 and 3 are written at 52
    // and 56, and the place of the height is cleared, so a reader that does not shift them would
    // take 3 for the width and 0 for the height.
    settings.replace(52, 8, early.s);
    settings.replace(60, 4, std::string(4, '\0'));
    FileBytes f;
    // A pattern of 2 x 3 at four bytes a pixel is 24 bytes, so the block fits only the repaired
    // size. The last check below reads byte 23, the final one.
    f.magic(6).grid(1, 1).raw(settings).i32(0).standardMode().block("GlowBufferRaw", std::string(24, '\x7f'));
    ASSERT_TRUE(readBytes(f.s));
    const DocData& doc = app().getDocData();
    EXPECT_EQ(doc.glowPatternWidth, 2);
    EXPECT_EQ(doc.glowPatternHeight, 3);
    EXPECT_EQ(doc.hasCustomGlow, 1);
    ASSERT_TRUE(doc.GPBuffer);
    EXPECT_EQ(doc.GPBuffer[23], 0x7f);
}

TEST_F(Reader, SettingsThatClaimAGlowPatternWithoutItsBlockGetTheBuiltInOne)
{
    DocData claims = canvas(20, 20);
    // The flag promises a pattern block that this file does not hold. The reader must clear the
    // flag and still supply a buffer, the built-in one of 256 x 256.
    claims.hasCustomGlow = 1;
    ASSERT_TRUE(readBytes(version13(claims).s));
    const DocData& doc = app().getDocData();
    EXPECT_EQ(doc.hasCustomGlow, 0);
    ASSERT_TRUE(doc.GPBuffer);
    EXPECT_EQ(doc.glowPatternWidth, 256);
    EXPECT_EQ(doc.glowPatternHeight, 256);
}

} // namespace

namespace {

TEST_F(Reader, TheFirstEditAfterOpeningRecordsOnlyWhatItChanged)
{
    ModalAnswerer answer(QMessageBox::Ok);
    FileBytes f = version13(canvas(20, 20));
    // Two cels on one place force a repair during the load. That work must not turn up in the undo
    // list, nor in the first edit recorded after it.
    f.block("Layer 0", celRecord(0, 0, 0xFF000001u)).block("Layer 1", celRecord(0, 0, 0xFF000002u));
    ASSERT_TRUE(readBytes(f.s)) << "a repaired document";
    EXPECT_EQ(app().getUndoCount(), 0);
    // The change has to lie between addUndoState and finishUndoState, which together record one
    // step.
    app().addUndoState(UndoField::Stroke, "Paint");
    paint(app().getCurrentCel(), 9, 9, 0xFF00FF00u);
    app().finishUndoState();
    ASSERT_EQ(app().getUndoCount(), 1);
    ASSERT_EQ(app().getUndoState(0)->pieces.size(), 1u);
    // A cell's index is its row times kSide plus its column, so the single recorded piece is cell
    // 9, 9, the one just painted.
    EXPECT_EQ(app().getUndoState(0)->pieces[0].index, 9 * kSide + 9);
}

} // namespace
