// The document palette's edits and imports as undo steps, the colour a finished
// stroke adds, and the document's colour list and count.
#include "color/Palette.h"
#include "foundation/Profiler.h"
#include "support/ModalAnswerer.h"
#include "support/SmallDocument.h"
#include "support/SteppingClock.h"
#include "support/TestFiles.h"

#include <QFile>

#include <functional>
#include <string>
#include <vector>

using QMath::IVec2;
using QMath::Vec4;
using testsupport::ModalAnswerer;

namespace {

std::string fixture(const std::string& name)
{
    return std::string(FAVELS_FIXTURES_DIR) + "/palettes/" + name;
}

// Serialises the application's palette so that tests can compare two whole states as strings. The
// length is passed explicitly, so zero bytes in the data do not cut the copy short.
std::string saveBytes()
{
    const BinaryData data = FavelApp::instance().getPalette().createSaveData();
    return std::string(reinterpret_cast<const char*>(data.data), size_t(data.size));
}

// A clock that moves on by a step every time it is read.
class RunningClock : public quickprof::Clock {
public:
    // Time begins at the profiler's own start, so no reading is earlier than that start.
    explicit RunningClock(uint64_t step) : mStep(step), mNow(quickprof::Profiler::instance().clockStart())
    {
        quickprof::setClock(this);
    }
    // The profiler was handed a bare pointer to this object, so it is taken back before the
    // storage goes away. It resets to null and not to an earlier clock, so two such clocks must
    // not overlap.
    ~RunningClock() override { quickprof::setClock(nullptr); }
    // The step is added before the value is returned: with a step of 15000 the first reading is
    // start + 15000 and the second start + 30000.
    uint64_t microseconds() const override { return mNow += mStep; }

private:
    uint64_t mStep;
    // Mutable because the overridden method is const, yet each reading has to move the time on.
    mutable uint64_t mNow;
};

} // namespace

class DocumentPalette : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        makeDocument(2, 2);
        Palette& palette = app().getPalette();
        // The application object is shared by the tests, so the palette is reset before the known
        // swatches go in. They land in cells (0, 0), (1, 0) and (2, 0), which the tests address by
        // position.
        palette = Palette();
        palette.addColor(Vec4(1, 0, 0, 1));
        palette.addColor(Vec4(0, 1, 0, 1));
        palette.addColor(Vec4(0, 0, 1, 1));
        palette.addRecentColor(Vec4(1, 1, 0, 1));
        app().markDocumentColorsStale();
    }

    void TearDown() override
    {
        app().getPalette() = Palette();
        SmallDocument::TearDown();
    }

    static Palette& palette() { return app().getPalette(); }

    // A cel of cells on the layer at the frame, painted with the colours from (0, 0) on.
    static Cel* celOf(int layer, int frame, const std::vector<uint32_t>& colors)
    {
        Cel* cel = app().justAddCel(layer, frame, Cel::FavelCel);
        for (size_t i = 0; i < colors.size(); ++i)
            paint(cel, int(i % kSide), int(i / kSide), colors[i]);
        return cel;
    }
};

// Every case starts from the palette of SetUp, because the undo at the end of each pass puts it
// back.
TEST_F(DocumentPalette, EveryEditAndImportIsOneStepThatUndoAndRedoRestore)
{
    const std::string own = testfiles::inHome("own.fvp");
    Palette mine;
    mine.mUseHSVGradients = true;
    mine.addColor(Vec4(0.5f, 0.5f, 0.5f, 1));
    ASSERT_TRUE(mine.writeFile(own).ok());
    const struct {
        const char* name;
        std::function<void()> edit;
    } cases[] = {
        {"Clear Palette", [] { app().clearPalette(); }},
        {"Remove Color", [] { app().removePaletteEntry(IVec2(1, 0)); }},
        {"Modify Palette Color", [] { app().changePaletteColor(IVec2(2, 0), Vec4(0.5f, 0.5f, 0.5f, 0.5f)); }},
        {"Import Palette", [] { app().importPalette(fixture("gimp_named.gpl")); }},
        {"Import Palette", [] { app().importPalette(fixture("aco_spaces.aco")); }},
        {"Import Palette", [&] { app().importPalette(own); }},
    };
    for (const auto& c : cases) {
        // An undone step still counts in the history, so the one left by the previous case has to
        // be dropped before records() can be compared with a single entry.
        app().clearUndo();
        const std::string before = saveBytes();
        c.edit();
        const std::string after = saveBytes();
        // Without this check an edit that did nothing would pass the undo and redo comparisons
        // below.
        EXPECT_NE(after, before) << c.name;
        ASSERT_EQ(records(), (std::vector<Record>{{UndoField::ModifyPalette, c.name, false, ""}})) << c.name;
        app().undo(false);
        EXPECT_EQ(saveBytes(), before) << c.name;
        app().redo(false);
        EXPECT_EQ(saveBytes(), after) << c.name;
        // Restores the swatches for the next case. After "Clear Palette", for instance, cell (1,
        // 0) would be empty and "Remove Color" would record no step.
        app().undo(false);
    }
}

TEST_F(DocumentPalette, AChangedColourIsQuantisedOnAllFourChannels)
{
    app().changePaletteColor(IVec2(0, 0), Vec4(0.5f, 0.5f, 0.5f, 0.5f));
    // 0.5 * 255 is 127.5, which is cut to 127 and not rounded up to 128. The product with the
    // reciprocal can differ from 127.0f / 255.0f in the last bit, so keep this form.
    const float q = 127.0f * (1.0f / 255.0f);
    EXPECT_EQ(palette().atGridPos(IVec2(0, 0))->color, Vec4(q, q, q, q));
}

TEST_F(DocumentPalette, EditsOfAnEmptyCellOrThatChangeNothingLeaveNoStep)
{
    const std::string before = saveBytes();
    app().removePaletteEntry(IVec2(5, 5));
    app().changePaletteColor(IVec2(5, 5), Vec4(1, 1, 1, 1));
    app().changePaletteColor(IVec2(0, 0), Vec4(1, 0, 0, 1)); // its own colour
    const std::string same = testfiles::inHome("same.fvp");
    ASSERT_TRUE(palette().writeFile(same).ok());
    // The file holds the palette's present state, so importing it succeeds but changes nothing and
    // must not record a step.
    app().importPalette(same);
    EXPECT_EQ(saveBytes(), before);
    EXPECT_EQ(app().getUndoCount(), 0);
}

TEST_F(DocumentPalette, AFailedImportAlertsWithTheEscapedPathAndItsReasonAndChangesNothing)
{
    // Done and undone, this leaves one step that can be redone. The checks below then show that a
    // failed import neither adds a step nor discards the redo.
    app().changePaletteColor(IVec2(0, 0), Vec4(0.2f, 0.2f, 0.2f, 1));
    app().undo(false);
    // The name contains markup characters, so a message that inserted the path unescaped would
    // contain "a<b>" literally.
    const std::string damaged = testfiles::inHome("a<b>.fvp");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(fixture("palette_lying_count.fvp")), QString::fromStdString(damaged)));
    const std::string before = saveBytes();
    for (const std::string& path : {damaged, testfiles::inHome("missing.gpl")}) {
        // Has to exist before the import, whose message box waits for an answer. A new one for
        // each path keeps the list of texts at one entry.
        ModalAnswerer answer(QMessageBox::Ok);
        app().importPalette(path);
        ASSERT_EQ(answer.texts().size(), 1) << path;
        const QString text = answer.texts()[0];
        EXPECT_TRUE(text.startsWith("There was an error importing the color palette ")) << text.toStdString();
        EXPECT_FALSE(text.contains("a<b>")) << text.toStdString();
        EXPECT_EQ(saveBytes(), before) << path;
        EXPECT_EQ(app().getUndoCount(), 1) << path;
        EXPECT_EQ(app().getRedoName(), "Modify Palette Color") << path;
    }
}

TEST_F(DocumentPalette, AFinishedStrokeAddsItsColourWhenAutoFillingAndAlwaysToTheRecents)
{
    for (const bool autoFill : {true, false}) {
        app().clearUndo();
        palette().mAutoFill = autoFill;
        const std::string before = saveBytes();
        const size_t swatches = palette().entries().size();
        app().setTool(FavelApp::PAINT);
        // The alpha of 0.3 is there to be dropped: the recent colour is expected with alpha 1.
        app().mForegroundColor = Vec4(0.25f, 0.5f, 0.75f, 0.3f);
        // No movement comes between start and finish, so the colour is recorded for the stroke
        // itself.
        app().startStroke();
        app().finishStroke();
        EXPECT_EQ(palette().entries().size(), swatches + (autoFill ? 1 : 0)) << autoFill;
        EXPECT_EQ(palette().recentColors().front(), packRGBA8(Vec4(0.25f, 0.5f, 0.75f, 1))) << autoFill;
        ASSERT_EQ(app().getUndoCount(), 1) << autoFill;
        // A single undo must take back the added swatch together with the stroke.
        app().undo(false);
        EXPECT_EQ(saveBytes(), before) << autoFill;
    }
}

TEST_F(DocumentPalette, TheColourCountCountsVisible24BitColoursOnce)
{
    // Words are alpha, blue, green, red from the high byte down, so 0xFF0000FF is opaque red.
    // Across both cels red occurs three times, once at alpha 0x40, and counts once: red, green,
    // blue and 0x123456 make four.
    celOf(0, 0, {0xFF0000FFu, 0xFF00FF00u, 0x80FF0000u});
    celOf(1, 0, {0xFF0000FFu, 0x400000FFu, 0xFF123456u});
    EXPECT_EQ(app().getDocumentColorCount(), 4);
    EXPECT_EQ(app().getColorsInDocument(), (std::vector<unsigned int>{0x0000FFu, 0x00FF00u, 0x123456u, 0xFF0000u}));
    EXPECT_EQ(app().getColorsInCurrentLayer(), (std::vector<unsigned int>{0x0000FFu, 0x00FF00u, 0xFF0000u}));

    Layer::StaticProps hidden = app().getLayer(1)->mStatic;
    hidden.visible = false;
    // Hiding the layer through the application also refreshes the cached count. Only 0x123456 is
    // unique to layer 1, so four becomes three.
    app().setStaticLayerProperties(1, hidden, true);
    EXPECT_EQ(app().getDocumentColorCount(), 3);
    EXPECT_EQ(app().getColorsInDocument().size(), 3u);
}

TEST_F(DocumentPalette, CountsAreCachedUntilTheDocumentOrTheFrameChanges)
{
    celOf(0, 0, {0xFF0000FFu});
    celOf(0, 1, {0xFF00FF00u, 0xFFFF0000u});
    EXPECT_EQ(app().getDocumentColorCount(), 1);
    EXPECT_EQ(app().getColorsInDocument().size(), 1u);
    app().getLayer(0)->mStatic.visible = false; // behind the application's back
    // A fresh count would give 0 with the only painted layer hidden, so 1 proves that the cached
    // result was returned.
    EXPECT_EQ(app().getDocumentColorCount(), 1);
    EXPECT_EQ(app().getColorsInDocument().size(), 1u);
    app().getLayer(0)->mStatic.visible = true;
    app().setFrame(1);
    EXPECT_EQ(app().getDocumentColorCount(), 2);
    EXPECT_EQ(app().getColorsInDocument().size(), 2u);
}

TEST_F(DocumentPalette, ACountOutOfTimeReportsZeroAndIsTriedAgain)
{
    celOf(0, 0, {0xFF0000FFu});
    celOf(1, 0, {0xFF00FF00u});
    {
        RunningClock slow(15000); // every reading is 15 ms later
        EXPECT_EQ(app().getDocumentColorCount(), 0);
        // The list does not depend on the count's time.
        EXPECT_EQ(app().getColorsInDocument().size(), 2u);
    }
    // Forces the next count to start afresh, whatever the calls above left cached.
    app().markDocumentColorsStale();
    {
        RunningClock slow(15000);
        EXPECT_EQ(app().getDocumentColorCount(), 0);
    }
    testsupport::SteppingClock still;
    // Nothing marks the colours stale before this call, so it gives 2 only if the zero from the
    // timed-out count was not cached.
    EXPECT_EQ(app().getDocumentColorCount(), 2);
}

TEST_F(DocumentPalette, AnEmptyDocumentCountsNoColours)
{
    // With this clock the count finishes in time, so the zero below means no colours and not a
    // count that was given up.
    testsupport::SteppingClock still;
    EXPECT_EQ(app().getDocumentColorCount(), 0);
    EXPECT_TRUE(app().getColorsInDocument().empty());
    EXPECT_TRUE(app().getColorsInCurrentLayer().empty());
}
