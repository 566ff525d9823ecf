// Undo groups: which records a linker links, names or removes, from an empty
// history, around one or three records, and when its start has been trimmed.
#include "support/SmallDocument.h"

#include "files/UndoLinker.h"

namespace {

// One run of the test: before records named p0, p1 and on are made ahead of the linker, inScope
// records named s0, s1 and on while it lives. The expected list is the whole history afterwards,
// so it also holds the records the linker has to leave alone.
struct LinkerCase {
    const char* what;
    bool destructive;
    int before; // records already in the history
    int inScope;
    std::vector<Record> expected;
};

Record sel(const std::string& name, bool linked, const std::string& group)
{
    return Record{UndoField::Select, name, linked, group};
}

// A linked record steps together with the one after it, so the last of a group is unlinked but
// still carries the name: of three in scope, s0 and s1 are linked and s2 ends the step.
const LinkerCase kCases[] = {
    {"three records undo as one step", false, 1, 3,
     {sel("p0", false, ""), sel("s0", true, "Group"), sel("s1", true, "Group"), sel("s2", false, "Group")}},
    {"one record is only named", false, 1, 1, {sel("p0", false, ""), sel("s0", false, "Group")}},
    {"destructive keeps the first of three", true, 1, 3, {sel("p0", false, ""), sel("s0", false, "Group")}},
    {"destructive with one record names it", true, 1, 1, {sel("p0", false, ""), sel("s0", false, "Group")}},
    {"from an empty history", false, 0, 2, {sel("s0", true, "Group"), sel("s1", false, "Group")}},
    {"destructive from an empty history", true, 0, 3, {sel("s0", false, "Group")}},
    {"a history of one record is left alone", false, 0, 1, {sel("s0", false, "")}},
    {"a scope that made nothing changes nothing", false, 2, 0, {sel("p0", false, ""), sel("p1", false, "")}},
};

class UndoLinkerTest : public SmallDocument, public ::testing::WithParamInterface<LinkerCase> {
protected:
    // Hides the base class's function of the same name, which reads the history back; the
    // comparison in the test therefore has to name SmallDocument.
    static void records(const std::string& prefix, int count)
    {
        for (int i = 0; i < count; ++i)
            app().addUndoState(UndoField::Select, prefix + std::to_string(i));
    }
};

TEST_P(UndoLinkerTest, GroupsTheRecordsOfItsScope)
{
    const LinkerCase& c = GetParam();
    makeDocument(1, 1);
    records("p", c.before);
    {
        // Grouping happens when the linker is destroyed, so the records must be made inside these
        // braces and compared after them.
        UndoLinker linker(app(), "Group", c.destructive);
        if (c.before > 0) { // the linker closed the open record before its scope began
            EXPECT_TRUE(app().getUndoState(c.before - 1)->finished);
        }
        records("s", c.inScope);
    }
    EXPECT_EQ(SmallDocument::records(), c.expected);
    EXPECT_EQ(app().getUndoIndex(), app().getUndoCount());
}

INSTANTIATE_TEST_SUITE_P(Cases, UndoLinkerTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LinkerCase>& info) { return std::to_string(info.index); });

using UndoLinkerTrim = SmallDocument;

TEST_F(UndoLinkerTrim, AGroupWhoseStartWasTrimmedStaysConsistent)
{
    makeDocument(1, 1);
    app().addUndoState(UndoField::Select, "start");
    {
        UndoLinker linker(app(), "Long", false);
        // With "start" this makes one record more than the history keeps, so the oldest is dropped
        // while the linker is still alive.
        for (int i = 0; i < FavelApp::kMaxUndoStates; ++i)
            app().addUndoState(UndoField::Select, "s");
    }
    ASSERT_EQ(app().getUndoCount(), FavelApp::kMaxUndoStates);
    for (int i = 0; i < app().getUndoCount(); ++i) {
        EXPECT_EQ(app().getUndoState(i)->linkName, "Long");
        EXPECT_EQ(app().getUndoState(i)->linked, i < app().getUndoCount() - 1);
    }
}

TEST_F(UndoLinkerTrim, WhileUndoIsSuspendedNothingIsGrouped)
{
    makeDocument(1, 1);
    app().addUndoState(UndoField::Select, "a");
    {
        UndoLinker linker(app(), "Group", false);
        app().addUndoState(UndoField::Select, "b");
        app().addUndoState(UndoField::Select, "c");
        // Suspended just before the linker ends: both records exist by then, so the test looks at
        // the linker's end and not at recording.
        app().setUndoSuspended(true);
    }
    app().setUndoSuspended(false);
    EXPECT_EQ(SmallDocument::records(),
              (std::vector<Record>{sel("a", false, ""), sel("b", false, ""), sel("c", false, "")}));
}

} // namespace
