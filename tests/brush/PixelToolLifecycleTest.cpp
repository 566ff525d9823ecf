// The pixel tools between gestures: interrupts around waiting dabs and cel changes,
// choosing presets, the brush icon's picture and the cursor's placement.
#include "PixelBrushFixture.h"

#include "files/UndoField.h"

#include <cstring>
#include <string>

namespace {

using QMath::Vec3;

// The preset lists are static and shared with whatever runs next, so the fixture keeps copies and
// puts them back.
class PixelToolLifecycle : public PixelBrushFixture {
protected:
    void TearDown() override
    {
        PixelBrush::brushPresets = savedPresets;
        PixelBrush::userBrushPresets = savedUserPresets;
        PixelBrush::reset();
        PixelBrushFixture::TearDown();
    }

    // Gives an empty string when there are no records, which also avoids asking for the record at
    // index -1.
    static std::string lastRecord()
    {
        FavelApp& app = FavelApp::instance();
        return app.getUndoCount() ? app.getUndoState(app.getUndoCount() - 1)->name : "";
    }

    // A default brush apart from its name and spacing. The tests tell which preset was installed
    // by its spacing.
    static Brush named(const std::string& name, float spacing)
    {
        Brush b;
        b.name = name;
        b.spacing = spacing;
        return b;
    }

    // Copied while the fixture object is built, which is before a test body can replace the lists.
    std::vector<Brush> savedPresets = PixelBrush::brushPresets;
    std::vector<Brush> savedUserPresets = PixelBrush::userBrushPresets;
};

} // namespace

TEST_F(PixelToolLifecycle, AnUndoWhileADabWaitsRecordsItFirstAndThenUndoesIt)
{
    const std::vector<unsigned char> original = pixels();
    // The clock isn't moved on afterwards, so the dab is still waiting when the interrupt comes.
    stroke({at(2, 2), at(5, 3), at(9, 4)}, 0.02);
    ASSERT_TRUE(PixelBrush::mDoingStroke) << "a quick dab stays open";
    ASSERT_NE(pixels(), original);
    ASSERT_EQ(app().getUndoCount(), 0);

    // The interrupt ends the stroke and flushes it to the undo list, so the undo that follows
    // finds this stroke on top and not an older record.
    EXPECT_TRUE(brush->interrupt(ToolBase::InterruptUndo));
    EXPECT_FALSE(PixelBrush::mDoingStroke);
    EXPECT_TRUE(PixelBrush::mUndoQ.empty());
    ASSERT_EQ(app().getUndoCount(), 1);
    app().undo(true);
    EXPECT_EQ(pixels(), original);
}

// After an undo the trim's record replaces the records to redo: it is linked to the
// record it follows, not to one it dropped.
TEST_F(PixelToolLifecycle, ATrimAfterAnUndoLinksToTheRecordItFollows)
{
    // Two strokes on separate rows, each recorded by its own interrupt. The undo below then leaves
    // one record done and one to redo.
    for (int row : {2, 6}) {
        stroke({at(2, row), at(5, row), at(9, row)}, 0.02);
        brush->interrupt(ToolBase::InterruptUndo);
    }
    ASSERT_EQ(app().getUndoCount(), 2);
    app().undo(true);
    ASSERT_EQ(app().getUndoIndex(), 1);
    ImageData wide = ImageData::blank(kWidth, kHeight);
    wide.valid = true;
    // One visible pixel at (10, 10) in a full-size image gives the trim something to cut away.
    std::memset(wide.pixels + (10 * kWidth + 10) * 4, 200, 4);
    cel->setImage(wide);

    brush->interrupt(ToolBase::InterruptCelChanged);

    // Still two records: the first stroke stays, the undone one is dropped and the trim takes its
    // place. The link therefore belongs on record 0.
    ASSERT_EQ(app().getUndoCount(), 2);
    EXPECT_EQ(lastRecord(), "Trim Image");
    EXPECT_TRUE(app().getUndoState(0)->linked) << "the trim undoes with the stroke before it";
}

TEST_F(PixelToolLifecycle, ACelChangeTrimsTheImageUnderItsOwnRecordAndDropsFloatingPixels)
{
    ImageData image = ImageData::blank(kWidth, kHeight);
    image.valid = true;
    std::memset(image.pixels + (10 * kWidth + 10) * 4, 200, 4);
    cel->setImage(image);
    brush->interrupt(ToolBase::InterruptCelChanged);
    EXPECT_EQ(lastRecord(), "Trim Image");
    EXPECT_EQ(PixelBrush::currentImage()->width, 1);
    // The image shrinks to its one visible pixel, and the offset takes up the ten columns cut from
    // the left so that the pixel stays in place.
    EXPECT_EQ(PixelBrush::currentImage()->offsetX, 10);
    // The snapshot belongs to the image before the change, so it must not serve as the base of a
    // later stroke.
    EXPECT_FALSE(PixelBrush::mPreviousState.hasPixels());

    // Floating pixels land where they float.
    PixelBrush::pixelSelection = {{10, 10, 1.0f}};
    // The list was assigned directly, so the lookup has to be rebuilt before the pixels are
    // lifted.
    PixelBrush::updateSelectionLookup();
    PixelBrush::generateMoveBuffer(true, false);
    PixelBrush::moveSelection(QMath::IVec2(2, 0), true, false);
    ASSERT_TRUE(PixelBrush::hasMoveBuffer());
    brush->interrupt(ToolBase::InterruptCelChanged);
    EXPECT_FALSE(PixelBrush::hasMoveBuffer());
    // The pixel was lifted at column 10 and moved by 2, so after landing and a trim the image
    // begins at 12. Its first pixel is the moved one, hence the alpha of 200.
    EXPECT_EQ(PixelBrush::currentImage()->offsetX, 12);
    EXPECT_EQ(PixelBrush::currentImage()->pixels[3], 200);

    // Unrecorded, the image is not trimmed.
    cel->setImage(image);
    const int records = app().getUndoCount();
    // While records are suspended a trim could not be undone, so the interrupt must leave both the
    // size and the record count alone.
    app().setUndoSuspended(true);
    brush->interrupt(ToolBase::InterruptCelChanged);
    app().setUndoSuspended(false);
    EXPECT_EQ(PixelBrush::currentImage()->width, kWidth);
    EXPECT_EQ(app().getUndoCount(), records);
}

TEST_F(PixelToolLifecycle, PresetsAreChosenByPlaceAndName)
{
    PixelBrush::brushPresets = {named("Round", 0.1f), named("Also Round", 0.1f), named("Wide", 0.4f)};
    // Places run on through both lists: the three built-in presets are 0 to 2 and the user's are 3
    // and 4.
    PixelBrush::userBrushPresets = {named("Mine", 0.7f), named("Mine", 0.8f)};
    app().setTool(FavelApp::PAINT);
    auto spacing = [&] { return app().getCurrentPixelBrushPrototype().spacing; };

    PixelBrush::setBrushByIndex(2);
    EXPECT_FLOAT_EQ(spacing(), 0.4f);
    EXPECT_EQ(PixelBrush::getBrushIndex(), 2);
    PixelBrush::setBrushByIndex(3);
    EXPECT_FLOAT_EQ(spacing(), 0.7f);
    EXPECT_EQ(PixelBrush::getBrushIndex(), 3);
    // A negative place leaves the brush as it was, whereas 9, past the end of the five, installs a
    // default brush.
    PixelBrush::setBrushByIndex(-1);
    EXPECT_FLOAT_EQ(spacing(), 0.7f);
    PixelBrush::setBrushByIndex(9);
    EXPECT_EQ(spacing(), Brush().spacing);

    // Presets that differ only in their names share a hash: the first is the place.
    PixelBrush::setBrushByIndex(1);
    // Preset 1 was installed, but it has the same spacing as preset 0, and the search by hash
    // stops at the first match.
    EXPECT_EQ(PixelBrush::getBrushIndex(), 0);
    // By name the last match wins; an unknown name installs a default brush.
    PixelBrush::setBrushByName("Mine", true);
    EXPECT_FLOAT_EQ(spacing(), 0.8f);
    PixelBrush::setBrushByName("Wide", false);
    EXPECT_FLOAT_EQ(spacing(), 0.4f);
    PixelBrush::setBrushByName("Nowhere", false);
    EXPECT_EQ(app().getCurrentPixelBrushPrototype().hash(), Brush().hash());
}

TEST_F(PixelToolLifecycle, TheBrushIconIsGreyByCoverageAndCroppedAboutTheDab)
{
    struct Case {
        int size;
        QMath::IVec2 mark; // where the dab's centre pixel lands in the icon
        int side;          // how many icon pixels it covers each way
        int padded;        // columns left of the picture, transparent
    };
    // The sizes lie on both sides of a change of scale: at 8 and 9 a dab pixel covers four icon
    // pixels each way, at 10 and 33 just one.
    const Case cases[] = {{8, {24, 20}, 4, 0}, {9, {22, 18}, 4, 0}, {10, {21, 20}, 1, 1}, {33, {20, 20}, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        ImageData dab = ImageData::blank(2 * c.size, 2 * c.size);
        dab.valid = true;
        // The dab's middle, cut down to a whole pixel: 5 for size 8, 6 for sizes 9 and 10, and 22
        // for 33.
        const int centre = int(0.667f * float(c.size));
        std::memset(dab.pixels + (int64_t(centre) * dab.width + centre) * 4, 255, 4);
        const ImageData icon = PixelBrush::brushIcon(dab, Vec3(float(centre), float(centre), 0), c.size);
        ASSERT_EQ(icon.width, 40);
        ASSERT_EQ(icon.height, 40);
        auto at = [&](int x, int y, int channel) { return int(icon.pixels[(y * 40 + x) * 4 + channel]); };
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                // The far edges are excluded: a mark at 24 with a side of 4 covers columns 24 to
                // 27.
                const bool marked = x >= c.mark.x && x < c.mark.x + c.side && y >= c.mark.y && y < c.mark.y + c.side;
                const bool padded = x < c.padded;
                // Padding is transparent black, the covered pixel is white and the background is a
                // dark grey of 25, so a picture shifted by one pixel fails here.
                ASSERT_EQ(at(x, y, 0), padded ? 0 : marked ? 255 : 25) << x << ", " << y;
                ASSERT_EQ(at(x, y, 1), at(x, y, 0));
                ASSERT_EQ(at(x, y, 3), padded ? 0 : 255);
            }
    }
}

TEST_F(PixelToolLifecycle, AnOddSubPixelCursorSitsHalfAPixelUpAndLeft)
{
    const Vec3 pointer(10, 12, 0), centre(5, 5, 0);
    Brush pixelArt;
    // The corner depends on the brush installed at the time of the call, so each result is worked
    // out before the next brush is set.
    pixelArt.subPixel = false;
    setBrush(pixelArt);
    const Vec3 hard = PixelBrush::cursorCorner(pointer, PixelBrush::cursorCentre(centre, 7, false));
    Brush soft;
    soft.subPixel = true;
    setBrush(soft);
    const Vec3 odd = PixelBrush::cursorCorner(pointer, PixelBrush::cursorCentre(centre, 7, true));
    const Vec3 even = PixelBrush::cursorCorner(pointer, PixelBrush::cursorCentre(centre, 8, true));
    // The corner is the pointer less the centre: 10 - 5 = 5 and 12 - 5 = 7. An odd size of 7 with
    // a sub-pixel brush takes off another half, while an even size of 8 does not.
    EXPECT_EQ(hard, Vec3(5, 7, 0));
    EXPECT_EQ(odd, Vec3(4.5f, 6.5f, 0));
    EXPECT_EQ(even, hard);
    // Off the sub-pixel brushes the cursor keeps to whole pixels.
    setBrush(pixelArt);
    // The pointer (10.7, 12.2) is cut down to (10, 12) before the centre is taken off.
    EXPECT_EQ(PixelBrush::cursorCorner(Vec3(10.7f, 12.2f, 0), centre), Vec3(5, 7, 0));
}
