// The layer properties dialog's own undo and what OK and Cancel leave in the
// history, offscreen.
#include "color/ColorPicker.h"

#include "LayerPropertiesFixture.h"
#include "support/LogTail.h"

#include <QTest>

#include <functional>
#include <ostream>

namespace {

// The layer's record, compared whole and printed short.
struct Bytes {
    std::string data;
    bool operator==(const Bytes& o) const { return data == o.data; }
    bool operator!=(const Bytes& o) const { return data != o.data; }
};
// GoogleTest finds this through argument-dependent lookup, so it has to stay in the same namespace
// as Bytes; otherwise a failure would not print the short form.
void PrintTo(const Bytes& b, std::ostream* out) { *out << b.data.size() << " bytes, hash " << std::hash<std::string>()(b.data); }

Bytes bytes(Layer& l)
{
    // The explicit size keeps zero bytes inside the record; building the string from the pointer
    // alone would stop at the first one.
    const BinaryData data = l.toData();
    return {std::string(reinterpret_cast<const char*>(data.data), size_t(data.size))};
}

} // namespace

// The index counts the snapshots in effect: 0 is the layer as opened, 1 is after the first change.
// Undo at 0 and redo at the end leave everything as it is.
TEST_F(LayerProperties, TheStackStepsBackAndForthBetweenSnapshots)
{
    const Bytes atOpen = bytes(layer());
    open();
    dialog->undo();
    EXPECT_EQ(bytes(layer()), atOpen) << "nothing recorded, nothing undone";
    EXPECT_EQ(dialog->snapshotIndex(), 0);

    // Makes Blending the current page before the edit, because the snapshot remembers the page and
    // redo returns to it.
    dialog->jumpToBlendMode();
    ui().mBlendModeBox->setCurrentText("Screen");
    const Bytes screen = bytes(layer());
    // The opening state is not in this list: one edit gives size 1, yet undo can still go back to
    // the layer as it was opened.
    ASSERT_EQ(dialog->snapshots().size(), 1u);
    EXPECT_EQ(dialog->snapshots()[0].page, LayerPropertiesDialog::BlendingPage);
    dialog->undo();
    EXPECT_EQ(bytes(layer()), atOpen);
    EXPECT_EQ(ui().mTopList->currentRow(), 0) << "the first undo shows General";
    EXPECT_EQ(ui().mBlendModeBox->currentText(), "Normal");
    dialog->redo();
    EXPECT_EQ(bytes(layer()), screen);
    EXPECT_EQ(ui().mTopList->currentRow(), 1);
    dialog->redo();
    EXPECT_EQ(dialog->snapshotIndex(), 1) << "nothing to redo";

    // Back at index 0, the halftone edit replaces the Screen snapshot, so the size stays 1 instead
    // of growing to 2. The redo that follows finds nothing ahead and must leave halftone set.
    dialog->undo();
    ui().mHalftoneBox->setChecked(true);
    EXPECT_EQ(dialog->snapshots().size(), 1u) << "a change after undo drops the redo tail";
    dialog->redo();
    EXPECT_TRUE(layer().mStatic.halftone);
    dialog->addUndoState();
    EXPECT_EQ(dialog->snapshots().size(), 1u) << "the same layer on the same page is kept once";
}

// Z alone does nothing, Ctrl+Z undoes and Ctrl+Shift+Z redoes. Ctrl+Shift+R shares its modifiers
// with redo, so the test also checks that it reloads shaders without moving the index, which stays
// at 1 from the redone halftone edit.
TEST_F(LayerProperties, TheKeysUndoAndRedoOnlyWithControl)
{
    open();
    dialog->show();
    ui().mHalftoneBox->setChecked(true);
    QTest::keyClick(dialog.get(), Qt::Key_Z);
    EXPECT_TRUE(layer().mStatic.halftone);
    QTest::keyClick(dialog.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(layer().mStatic.halftone);
    QTest::keyClick(dialog.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(layer().mStatic.halftone);
    LogTail log;
    QTest::keyClick(dialog.get(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(log.has("Reloading shaders..."));
    EXPECT_TRUE(layer().mStatic.halftone) << "a reload neither undoes nor redoes";
    EXPECT_EQ(dialog->snapshotIndex(), 1);
    EXPECT_TRUE(dialog->isVisible());
}

// What counts at OK is whether the layer differs from its state at opening, not whether a widget
// was touched. Setting a box and clearing it again, or undoing inside the dialog, therefore files
// nothing.
TEST_F(LayerProperties, OKFilesOneStepOnlyWhenTheLayerChanged)
{
    struct Case {
        const char* what;
        std::function<void(LayerPropertiesDialog&, Ui_LayerPropertiesDialog&)> edit;
        bool filed;
    } cases[] = {
        {"nothing", [](auto&, auto&) {}, false},
        {"key box on and off",
         [](auto&, Ui_LayerPropertiesDialog& u) {
             u.mKeyOpecityBox->setChecked(true);
             u.mKeyOpecityBox->setChecked(false);
         },
         false},
        {"a change undone",
         [](LayerPropertiesDialog& d, Ui_LayerPropertiesDialog& u) {
             u.mHalftoneBox->setChecked(true);
             d.undo();
         },
         false},
        {"pixels per favel, no snapshot",
         [](auto&, Ui_LayerPropertiesDialog& u) {
             // This edit takes no snapshot and must still file a step, so the dialog's snapshot
             // stack cannot be what decides whether the layer changed.
             u.mPixelSizeSpinner->setEnabled(true);
             u.mPixelSizeSpinner->setValue(7);
         },
         true},
        {"a static box", [](auto&, Ui_LayerPropertiesDialog& u) { u.mHalftoneBox->setChecked(true); }, true},
    };
    for (const Case& c : cases) {
        // Empties the history before each case, so the count after OK is exactly 0 or 1 whatever
        // the previous case left behind.
        withoutRecords([] {});
        const Bytes atOpen = bytes(layer());
        open();
        c.edit(*dialog, ui());
        // Taken before accept(), to show that OK itself leaves the layer's bytes alone.
        const Bytes result = bytes(layer());
        dialog->accept();
        EXPECT_TRUE(dialog->accepted()) << c.what;
        ASSERT_EQ(app().getUndoCount(), c.filed ? 1 : 0) << c.what;
        if (c.filed) {
            EXPECT_EQ(app().getUndoState(0)->name, "Change Layer Data") << c.what;
        }
        EXPECT_EQ(bytes(layer()), result) << c.what;
        if (!c.filed)
            continue;
        app().undo(false);
        EXPECT_EQ(bytes(layer()), atOpen) << c.what;
        app().redo(false);
        EXPECT_EQ(bytes(layer()), result) << c.what;
        // Returns the layer to its opening state, since the next case starts from the same layer.
        app().undo(false);
    }
}

TEST_F(LayerProperties, CancelLeavesTheLayerAndTheHistoryAsTheyWere)
{
    // Edits another layer before the dialog opens, so Cancel is checked against a history that
    // already has work in it.
    app().setStaticLayerProperties(1, layer(1).mStatic, true);
    // Set before atOpen is taken, which makes the enabled grid part of the state that Cancel has
    // to restore.
    layer().getProperty(Layer::GridRow)->enabled = true;
    const std::vector<Record> before = records();
    const Bytes atOpen = bytes(layer());
    open();
    dialog->show();
    ui().mHalftoneBox->setChecked(true);
    ui().mGridColorButton->click();
    // Emits the picker's signal by hand, so a colour change arriving from the picker is among the
    // edits to be taken back.
    emit dialog->colorPicker()->currentColorChanged(QColor(0, 0, 255));
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    ui().mPixelSizeSpinner->setEnabled(true);
    ui().mPixelSizeSpinner->setValue(9);
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->accepted());
    EXPECT_EQ(bytes(layer()), atOpen);
    EXPECT_EQ(records(), before);
    EXPECT_EQ(app().getUndoIndex(), int(before.size()));
    EXPECT_EQ(app().getRedoName(), "") << "Redo cannot bring cancelled edits back";
}

TEST_F(LayerProperties, TheRootKeepsItsName)
{
    // Layer number -1 addresses the root. The name typed for it is dropped at OK and files no
    // record.
    app().setLayerAndFrameDirectly(-1, 0);
    const std::string name = app().getLayer(-1)->mStatic.name;
    open();
    ui().mNameBox->setText("Renamed");
    dialog->accept();
    EXPECT_EQ(app().getLayer(-1)->mStatic.name, name);
    EXPECT_TRUE(records().empty());
}

TEST_F(LayerProperties, ARenameOnOKJoinsTheStep)
{
    open();
    ui().mNameBox->setText("Sky");
    ui().mHalftoneBox->setChecked(true);
    dialog->accept();
    EXPECT_EQ(layer().mStatic.name, "Sky");
    // The layer change and the rename are two records under one step name, differing in their
    // third value. A single undo below takes back both the name and the halftone.
    const std::vector<Record> expected{
        {UndoField::ModifyLayer, "Change Layer Data", true, "Adjust Layer Properties"},
        {UndoField::SetLayerStaticProperties, "Set Layer Data", false, "Adjust Layer Properties"}};
    EXPECT_EQ(records(), expected);
    app().undo(false);
    EXPECT_NE(layer().mStatic.name, "Sky");
    EXPECT_FALSE(layer().mStatic.halftone);
}

// The table of loops has to follow the layer through each undo and redo, so both counts are
// checked together. The redo also puts a loop back for reject() to discard, and that must leave no
// record.
TEST_F(LayerProperties, SubLoopEditsTakeASnapshotThatDialogUndoSteps)
{
    open();
    ui().mTopList->setCurrentRow(LayerPropertiesDialog::AnimationPage);
    ui().mAddLoopletButton->click();
    ASSERT_EQ(layer().mStatic.loops.size(), 1u);
    EXPECT_EQ(ui().mLoopletTable->count(), 1);
    ASSERT_EQ(dialog->snapshots().size(), 1u);
    EXPECT_EQ(dialog->snapshots()[0].page, LayerPropertiesDialog::AnimationPage);
    dialog->undo();
    EXPECT_TRUE(layer().mStatic.loops.empty());
    EXPECT_EQ(ui().mLoopletTable->count(), 0);
    dialog->redo();
    EXPECT_EQ(layer().mStatic.loops.size(), 1u);
    EXPECT_EQ(ui().mLoopletTable->count(), 1);
    dialog->reject();
    EXPECT_TRUE(layer().mStatic.loops.empty());
    EXPECT_TRUE(records().empty());
}
