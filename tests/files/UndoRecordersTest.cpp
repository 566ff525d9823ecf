// The recorders of state the cell comparison does not see: document settings,
// cell textures and the display mode's settings, each against its snapshot; and the
// property slices of one frame across every layer.
#include "support/SmallDocument.h"

#include "textures/Texturer.h"

#include <sstream>

namespace {

class UndoRecorders : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        makeDocument(2, 3);
        // The texture slots are emptied before and after each test, so none is left over for the
        // next.
        app().getTexturer().favtures.clear();
        // The first argument makes the present state the snapshot without a record. The texture
        // recorder has no such argument and may add one here, which is why clearUndo() comes last.
        app().createRenderModeUndoState(true, false);
        app().createDocDataUndoState(true, false);
        app().createTextureUndoState();
        app().clearUndo();
    }

    void TearDown() override
    {
        app().getTexturer().favtures.clear();
        SmallDocument::TearDown();
    }
};

TEST_F(UndoRecorders, ASettingsChangeIsOneRecordWithPlainCopiesAndItsEvent)
{
    unsigned char glowPattern[4] = {1, 2, 3, 4};
    DocData& doc = app().getDocData();
    // A pointer into this function's stack: a record that kept it would outlive the array, so both
    // the record's copy and, at the end, the document's settings must have it null.
    doc.GPBuffer = glowPattern;
    doc.glowAmount = 0.5f;
    app().createDocDataUndoState(false, false);
    ASSERT_EQ(app().getUndoCount(), 1);
    const UndoField* record = app().getUndoState(0);
    EXPECT_EQ(record->action, UndoField::ModifyDocData);
    EXPECT_EQ(record->name, "Change Document Settings");
    EXPECT_FLOAT_EQ(record->oldDocData.glowAmount, DocData().glowAmount);
    EXPECT_FLOAT_EQ(record->newDocData.glowAmount, 0.5f);
    EXPECT_EQ(record->newDocData.GPBuffer, nullptr);

    const std::string& log = app().mScripting.log();
    const size_t at = log.rfind("SetDocData ");
    ASSERT_NE(at, std::string::npos);
    // Skips the 11 characters of "SetDocData " after the newest such event; reading then stops at
    // the first thing that is no number, so count tells how many values follow.
    std::istringstream values(log.substr(at + 11));
    int count = 0;
    for (int v = 0; values >> v; ++count)
        EXPECT_TRUE(v >= 0 && v <= 255);
    EXPECT_EQ(count, 200);

    app().createDocDataUndoState(false, false); // the snapshot took the change
    EXPECT_EQ(app().getUndoCount(), 1);
    doc.GPBuffer = nullptr;
}

TEST_F(UndoRecorders, ALiveChangeIsRecordedWholeWhenItEnds)
{
    DocData& doc = app().getDocData();
    doc.glowRadius = 7.0f;
    // The second argument says that the change is still going on: no record is made and the
    // snapshot stays, so the final record runs from the default to 9 and the 7 in between appears
    // nowhere.
    app().createDocDataUndoState(false, true);
    doc.glowRadius = 9.0f;
    app().createDocDataUndoState(false, true);
    EXPECT_EQ(app().getUndoCount(), 0);
    app().createDocDataUndoState(false, false);
    ASSERT_EQ(app().getUndoCount(), 1);
    EXPECT_FLOAT_EQ(app().getUndoState(0)->oldDocData.glowRadius, DocData().glowRadius);
    EXPECT_FLOAT_EQ(app().getUndoState(0)->newDocData.glowRadius, 9.0f);
}

TEST_F(UndoRecorders, ARebaselineOrASuspendedChangeOnlyTakesTheSnapshot)
{
    DocData& doc = app().getDocData();
    doc.glowRadius = 3.0f;
    app().createDocDataUndoState(true, false);
    app().setUndoSuspended(true);
    doc.glowAmount = 0.7f;
    // Makes no record, but still moves the snapshot to 0.7; otherwise the call after the
    // suspension would find a change and record it.
    app().createDocDataUndoState(false, false);
    app().setUndoSuspended(false);
    app().createDocDataUndoState(false, false);
    EXPECT_EQ(app().getUndoCount(), 0);
}

TEST_F(UndoRecorders, TexturesAreComparedWithTheirSnapshot)
{
    Texturer::Favture slot;
    slot.relativePath = "bricks";
    app().getTexturer().favtures.push_back(slot);
    app().createTextureUndoState();
    ASSERT_EQ(app().getUndoCount(), 1);
    EXPECT_EQ(app().getUndoState(0)->action, UndoField::ModifyTextures);
    EXPECT_TRUE(app().getUndoState(0)->oldTextures.favtures.empty());
    EXPECT_EQ(app().getUndoState(0)->newTextures.favtures.size(), 1u);

    app().setUndoSuspended(true);
    slot.relativePath = "grass";
    app().getTexturer().favtures.push_back(slot);
    app().createTextureUndoState();
    app().setUndoSuspended(false);
    // Would add a second record if the suspended call had not taken the second slot into the
    // snapshot.
    app().createTextureUndoState();
    EXPECT_EQ(app().getUndoCount(), 1);
}

TEST_F(UndoRecorders, AnUnchangedDisplayModeMakesNoRecord)
{
    app().createRenderModeUndoState(false, false);
    EXPECT_EQ(app().getUndoCount(), 0);
}

TEST_F(UndoRecorders, SliceRecordsHoldEveryLayersSliceRootFirst)
{
    app().createInsertSliceUndo(1);
    ASSERT_EQ(app().getUndoCount(), 1);
    const UndoField* record = app().getUndoState(0);
    EXPECT_EQ(record->action, UndoField::InsertPropertySlice);
    EXPECT_TRUE(record->finished);
    EXPECT_EQ(record->frameData.frame, 1);
    // The root and two layers; layer n sits at place n + 1, as the root goes first with number -1.
    ASSERT_EQ(record->frameData.oldSlices.size(), 3u);
    EXPECT_EQ(record->frameData.oldSlices[0].layer, -1);
    EXPECT_EQ(record->frameData.oldSlices[2].layer, 1);

    app().createInsertSliceUndo(3); // not a frame of the document
    app().createRemoveSliceUndo(-1);
    EXPECT_EQ(app().getUndoCount(), 1);
}

TEST_F(UndoRecorders, AModifySliceRecordTakesItsAfterSlicesWhenItsEditEnds)
{
    // The callback runs in the middle of the edit, where the record already exists but is still
    // open for its after slices.
    app().editPropertySlice(2, [] { EXPECT_FALSE(app().getUndoState(0)->finished); });
    ASSERT_EQ(app().getUndoCount(), 1);
    const UndoField* record = app().getUndoState(0);
    EXPECT_TRUE(record->finished);
    EXPECT_EQ(record->frameData.newSlices.size(), record->frameData.oldSlices.size());
}

} // namespace
