// The scopes around edits: a record scope opens one record unless undo is suspended
// and finishes it exactly once; a shared record continues the run it belongs to; a
// cel record keeps the cel whole; an edit that fails inside its scope still closes
// its record; a suspension scope nests and puts back what it found.
#include "files/UndoScopes.h"

#include "files/UndoField.h"
#include "support/SmallDocument.h"

#include <stdexcept>

namespace {

// The tests drive the undo history through short-lived scope objects, then read the record count,
// the finished flags and the names once the scope has ended. The history and the suspension flag
// belong to app() and outlive the scopes, so a test that suspends undo switches it off again
// before it returns.
class UndoScopes : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        makeDocument(1, 1);
        app().justAddCel(0, 0, Cel::FavelCel);
        // Clearing comes after the document and the cel are made, so no record from the setup
        // enters the counts the tests expect.
        app().clearUndo();
        app().copyToPrevoiusState();
    }

    // A record of the history left open, as an edit in progress leaves one.
    static UndoField* openRecord(const std::string& name)
    {
        return app().addUndoState(UndoField::Select, name);
    }
};

TEST_F(UndoScopes, ARecordScopeOpensAndFinishesNothingWhileSuspendedOrUnwanted)
{
    const struct {
        bool suspended;
        // The remaining pair, not suspended and wanted, is the one that does open a record; the
        // next test covers it.
        bool wanted;
    } cases[] = {{true, true}, {true, false}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.suspended ? "suspended" : "recording") + (c.wanted ? ", wanted" : ", unwanted"));
        app().clearUndo();
        // This record shows up a scope that finishes something it did not open: both the explicit
        // finish and the scope's end must leave it open, and the count must stay at 1.
        UndoField* open = openRecord("Open before");
        app().setUndoSuspended(c.suspended);
        {
            UndoRecordScope scope(app(), UndoField::Select, "Scoped", c.wanted);
            EXPECT_EQ(scope.record(), nullptr);
            EXPECT_FALSE(scope.recording());
            scope.finish();
        }
        app().setUndoSuspended(false);
        EXPECT_EQ(app().getUndoCount(), 1);
        EXPECT_FALSE(open->finished);
    }
}

TEST_F(UndoScopes, ARecordScopeFinishesItsRecordAtItsEnd)
{
    UndoField* record = nullptr;
    {
        UndoRecordScope scope(app(), UndoField::Select, "Scoped");
        // The pointer is kept outside the block because the finished flag only changes when the
        // scope ends, after which the scope can no longer be asked.
        record = scope.record();
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(scope.recording());
        EXPECT_EQ(app().getCurrentUndoField(), record);
        EXPECT_FALSE(record->finished);
    }
    EXPECT_TRUE(record->finished);
    EXPECT_EQ(record->name, "Scoped");
}

TEST_F(UndoScopes, AnEarlyFinishIsTheOnlyOne)
{
    UndoField* later = nullptr;
    {
        UndoRecordScope scope(app(), UndoField::Select, "Scoped");
        scope.finish();
        EXPECT_TRUE(scope.record()->finished);
        // recording() tells whether the scope has a record, not whether that record is still open,
        // so it stays true after the finish.
        EXPECT_TRUE(scope.recording());
        // This is now the current record while the scope is still alive; a second finish at the
        // scope's end would close it by mistake.
        later = openRecord("Opened after the finish");
    }
    EXPECT_FALSE(later->finished);
}

TEST_F(UndoScopes, AReleasedRecordIsLeftOpen)
{
    UndoField* record = nullptr;
    {
        UndoRecordScope scope(app(), UndoField::Select, "Scoped");
        scope.release();
        // Releasing gives up only the duty to finish; the scope still hands out its record.
        record = scope.record();
    }
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->finished);
}

TEST_F(UndoScopes, ASharedRecordContinuesOnlyTheOpenRecordOfItsRun)
{
    // Layer settings records are kept even when nothing changed, which empty cel ones are not.
    const auto sameName = [](const UndoField& open) { return open.name == "Drag"; };
    const struct {
        const char* what;
        int openAction;
        const char* openName;
        bool finishFirst;
        bool continues;
    } cases[] = {
        {"the open record of the run", UndoField::SetLayerStaticProperties, "Drag", false, true},
        {"a record of another run", UndoField::SetLayerStaticProperties, "Other", false, false},
        {"a record of another kind", UndoField::Select, "Drag", false, false},
        {"a finished record", UndoField::SetLayerStaticProperties, "Drag", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app().clearUndo();
        UndoField* before = app().addUndoState(c.openAction, c.openName);
        if (c.finishFirst)
            app().finishUndoState();
        // The predicate compares names only, so the rows with another kind or a finished record
        // show the scope checking those itself. Only the first row returns the earlier record and
        // keeps the count at 1; the others add a second.
        SharedRecordScope scope(app(), UndoField::SetLayerStaticProperties, "Drag", sameName, false);
        EXPECT_EQ(scope.record() == before, c.continues);
        EXPECT_EQ(scope.opened(), !c.continues);
        EXPECT_EQ(app().getUndoCount(), c.continues ? 1 : 2);
    }
}

TEST_F(UndoScopes, OnlyTheCallThatCommitsFinishesTheSharedRecord)
{
    const auto any = [](const UndoField&) { return true; };
    UndoField* record = nullptr;
    // Three scopes in a row act like the steps of one drag: the first opens the record, the next
    // two must get the same one back, and none finishes it because the last argument is false.
    for (int step = 0; step < 3; ++step) {
        SharedRecordScope scope(app(), UndoField::SetLayerStaticProperties, "Drag", any, false);
        record = record ? record : scope.record();
        EXPECT_EQ(scope.record(), record);
    }
    EXPECT_FALSE(record->finished);
    {
        SharedRecordScope scope(app(), UndoField::SetLayerStaticProperties, "Drag", any, true);
        EXPECT_EQ(scope.record(), record);
    }
    EXPECT_TRUE(record->finished);
    EXPECT_EQ(app().getUndoCount(), 1);

    app().setUndoSuspended(true);
    {
        // Suspension wins even over a committing call: there is no record to hand out and the
        // count stays at 1.
        SharedRecordScope scope(app(), UndoField::SetLayerStaticProperties, "Drag", any, true);
        EXPECT_EQ(scope.record(), nullptr);
    }
    app().setUndoSuspended(false);
    EXPECT_EQ(app().getUndoCount(), 1);
}

TEST_F(UndoScopes, AWholeCelRecordKeepsTheCelBeforeAndAfterAndAStrokeKeepsNeither)
{
    Cel& cel = *app().getCelAtIndex(0);
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "whole" : "stroke");
        app().clearUndo();
        const BinaryData before = cel.createSaveData(false, true);
        UndoField* record = nullptr;
        {
            CelRecordScope scope(app(), cel, "Cel Edit", whole);
            record = scope.record();
            ASSERT_NE(record, nullptr);
            // The two passes write different values, since writing 200 again in the second would
            // leave the cel unchanged, and a cel record without a change is not kept.
            cel.favels()[3].color[0] = whole ? 200 : 100;
        }
        EXPECT_TRUE(record->finished);
        EXPECT_EQ(record->action, whole ? UndoField::ModifyCel : UndoField::Stroke);
        EXPECT_EQ(record->celsData.oldCel.size, whole ? before.size : 0);
        EXPECT_EQ(record->celsData.newCel.size > 0, whole);
    }
}

TEST_F(UndoScopes, AnEditThatThrowsStillClosesItsRecordAndUndoesLikeAnyOther)
{
    const size_t entries = app().getPalette().entries().size();
    try {
        app().editPalette("Failing Edit", [](Palette& palette) {
            palette.addColor(QMath::Vec4(1, 0, 0, 1));
            // The throw comes after the color is added, so the record closes over a palette that
            // has already changed and undo has something to take back.
            throw std::runtime_error("out of room");
        });
        FAIL() << "the edit's exception reaches the caller";
    } catch (const std::runtime_error&) {
    }
    ASSERT_EQ(app().getUndoCount(), 1);
    EXPECT_TRUE(app().getCurrentUndoField()->finished);
    EXPECT_EQ(app().getUndoName(), "Failing Edit");
    // The next edit opens a record of its own rather than landing in the failed one.
    app().clearPalette();
    EXPECT_EQ(app().getUndoCount(), 2);
    app().undo(false);
    // The first undo takes back the clearing, the second the color added before the throw, which
    // returns the palette to its starting size.
    app().undo(false);
    EXPECT_EQ(app().getPalette().entries().size(), entries);
}

TEST_F(UndoScopes, SuspensionsNestAndPutBackWhatTheyFound)
{
    // Starting from both states matters: a scope that simply switched suspension off at its end
    // would pass the first round and fail the second.
    for (const bool before : {false, true}) {
        SCOPED_TRACE(before ? "suspended before" : "recording before");
        app().setUndoSuspended(before);
        {
            UndoSuspension outer(app());
            EXPECT_TRUE(app().undoSuspended());
            {
                UndoSuspension inner(app());
                EXPECT_TRUE(app().undoSuspended());
            }
            EXPECT_TRUE(app().undoSuspended());
        }
        EXPECT_EQ(app().undoSuspended(), before);
    }
    app().setUndoSuspended(false);
}

TEST_F(UndoScopes, AnEarlyEndOfASuspensionIsTheOnlyOne)
{
    {
        UndoSuspension suspension(app());
        suspension.end();
        EXPECT_FALSE(app().undoSuspended());
        // If the scope restored its saved state again on destruction, it would turn this flag back
        // to false.
        app().setUndoSuspended(true); // someone else's suspension from here on
    }
    EXPECT_TRUE(app().undoSuspended());
    app().setUndoSuspended(false);
}

} // namespace
