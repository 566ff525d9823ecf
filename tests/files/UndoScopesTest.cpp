// The scopes around edits: a record scope opens one record unless undo is suspended
// and finishes it exactly once; a suspension scope nests and puts back what it found.
#include "files/UndoScopes.h"

#include "support/SmallDocument.h"

namespace {

class UndoScopes : public SmallDocument {
protected:
    void SetUp() override
    {
        SmallDocument::SetUp();
        makeDocument(1, 1);
        app().justAddCel(0, 0, Cel::FavelCel);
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
        bool wanted;
    } cases[] = {{true, true}, {true, false}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.suspended ? "suspended" : "recording") + (c.wanted ? ", wanted" : ", unwanted"));
        app().clearUndo();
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
        EXPECT_TRUE(scope.recording());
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
        record = scope.record();
    }
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->finished);
}

TEST_F(UndoScopes, SuspensionsNestAndPutBackWhatTheyFound)
{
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
        app().setUndoSuspended(true); // someone else's suspension from here on
    }
    EXPECT_TRUE(app().undoSuspended());
    app().setUndoSuspended(false);
}

} // namespace
