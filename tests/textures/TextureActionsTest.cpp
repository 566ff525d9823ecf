// The Texture panel's commands with the dialogs answered: the Options menu's states,
// the buttons, the library's add-or-replace question, export, split, a full store,
// and the undo states the mode changes and the Enabled box record.
#include "TexturePanelFixture.h"

#include "io/ImageFiles.h"

#include <QMenu>

using testsupport::ModalAnswerer;

namespace {

// The menu action and the button treat slot 0 differently: the action is disabled there, while the
// button empties the slot without removing it.
TEST_F(TexturePanel, DeleteIsOffInTheMenuOnSlotZeroWhileTheButtonClearsIt)
{
    store().replaceImage(0, writeImage("zero.png", 4, 4));
    store().addImage(writeImage("one.png", 4, 4));
    store().setCurrentIndex(0);
    // The enabled states are worked out in this call, so it has to run again after each change of
    // the current slot.
    panel->setupActionMenu();
    EXPECT_FALSE(ui().actionDelete->isEnabled());
    store().setCurrentIndex(1);
    panel->setupActionMenu();
    EXPECT_TRUE(ui().actionDelete->isEnabled());

    store().setCurrentIndex(0);
    panel->updateTextures();
    ui().mRemoveButton->click();
    // Slot 0 is emptied in place: the count stays 2 and slot 1 keeps both its index and its
    // pixels.
    EXPECT_EQ(store().slotCount(), 2);
    EXPECT_FALSE(store().slotHasPixels(0));
    EXPECT_TRUE(store().slotHasPixels(1));
}

TEST_F(TexturePanel, WrappingIsOffForTheOnTopMappingsAndKeepsItsMark)
{
    store().favtures[0].wrapMode = Texturer::WRAP_MIRRORED;
    // Each mapping is paired with whether the wrapping submenu should be usable; the raw value 129
    // must leave it enabled, like the two tiled mappings.
    const std::pair<uint8_t, bool> cases[] = {{Texturer::TILE_LOCAL, true},
                                              {Texturer::TILE_GLOBAL, true},
                                              {Texturer::TILE_ON_TOP, false},
                                              {Texturer::TILE_ON_TOP_HIDE_FAVEL, false},
                                              {129, true}};
    for (auto [mapping, enabled] : cases) {
        SCOPED_TRACE(int(mapping));
        store().favtures[0].mappingMode = mapping;
        panel->setupActionMenu();
        EXPECT_EQ(panel->mWrapSubmenu->isEnabled(), enabled);
        // The submenu's actions are indexed by the wrap mode's value, so their order must follow
        // the enum. The mark is checked for the disabled cases too.
        EXPECT_TRUE(panel->mWrapSubmenu->actions().at(Texturer::WRAP_MIRRORED)->isChecked());
    }
}

// Runs each menu entry on a new document, so that the undo list and the save flag can only come
// from that one entry.
TEST_F(TexturePanel, SamplingAndWrapChangesRecordATextureStateAndMarkTheDocument)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Sampling Mode", Texturer::nameForSamplingMode(Texturer::SAMPLE_NEAREST)},
        {"Wrapping Mode", Texturer::nameForWrapMode(Texturer::WRAP_NO_REPEAT)},
    };
    for (auto [title, entry] : cases) {
        SCOPED_TRACE(entry);
        app().newFile();
        panel->updateTextures();
        // The history is emptied and the document checked as unmodified before the trigger;
        // otherwise the single record and the save flag below would prove nothing.
        app().clearUndo();
        ASSERT_FALSE(app().needsSave());
        QAction* action = submenuEntry(title, entry);
        ASSERT_NE(action, nullptr);
        action->trigger();
        EXPECT_EQ(undoNames(), std::vector<std::string>{"Modify Textures"});
        EXPECT_TRUE(app().needsSave());
    }
    // The wrapping case runs last, so its result is still in slot 0 here. With the cases swapped,
    // newFile() would come between the change and this check.
    EXPECT_EQ(store().favtures[0].wrapMode, Texturer::WRAP_NO_REPEAT);
}

// Texturing starts on, so one click turns it off; the undo at the end has to bring the 1 back,
// which shows that the record holds the earlier setting.
TEST_F(TexturePanel, TheEnabledBoxRecordsADocumentSettingsState)
{
    ui().mTextureEnabledBox->click();
    EXPECT_EQ(app().getDocData().Favturing, 0);
    EXPECT_FALSE(ui().mTextureStuff->isEnabled()) << "the controls follow the box";
    EXPECT_EQ(undoNames(), std::vector<std::string>{"Change Document Settings"});
    app().undo(false);
    EXPECT_EQ(app().getDocData().Favturing, 1);
}

// Adding an image while texturing is off has two effects, a new slot and the setting turned back
// on, and each leaves its own undo record.
TEST_F(TexturePanel, TheAddButtonKeepsTheSamplingAndTurnsTexturingOn)
{
    ui().mTextureEnabledBox->click();
    // The click above disabled these controls, and click() does nothing on a disabled button, so
    // they are enabled by hand to reach Add while texturing is off.
    ui().mTextureStuff->setEnabled(true);
    store().favtures[0].samplingMode = Texturer::SAMPLE_NEAREST;
    // The sampling mode was written straight into the store. Recording it first and then clearing
    // the history makes it part of the baseline, so the list checked below holds only what Add
    // records.
    app().createTextureUndoState();
    app().clearUndo();
    ModalAnswerer answer;
    answer.setFiles({QString::fromStdString(writeImage("added.png", 8, 4))});
    ui().mAddButton->click();
    ASSERT_EQ(store().slotCount(), 2);
    EXPECT_EQ(store().getCurrentIndex(), 1);
    // Slot 0 was current when Add was clicked, and the new slot takes over its sampling mode.
    EXPECT_EQ(store().favtures[1].samplingMode, Texturer::SAMPLE_NEAREST);
    EXPECT_EQ(store().favtures[1].cropWidth, 8);
    EXPECT_EQ(app().getDocData().Favturing, 1);
    EXPECT_EQ(undoNames(), (std::vector<std::string>{"Change Document Settings", "Modify Textures"}));
}

TEST_F(TexturePanel, AddOnAFullStoreChangesNoSlotAndSaysTheListIsFull)
{
    while (store().slotCount() < Texturer::kMaxSlots)
        store().addImage("");
    // A current slot in the middle of the list with its own sampling mode makes a stray change
    // visible: a moved index or a setting copied elsewhere would fail the checks below.
    store().setCurrentIndex(3);
    store().favtures[3].samplingMode = Texturer::SAMPLE_NEAREST;
    panel->updateTextures();
    app().createTextureUndoState();
    app().clearUndo();
    const Texturer::TextureState before = store().copyState();

    ModalAnswerer answer;
    // A file is offered although none should be requested. The request list staying empty shows
    // that the full list is noticed before the file dialog would open.
    answer.setFiles({QString::fromStdString(writeImage("more.png", 4, 4))});
    ui().mAddButton->click();
    EXPECT_TRUE(store().copyState() == before);
    EXPECT_EQ(store().getCurrentIndex(), 3);
    ASSERT_EQ(answer.texts().size(), 1);
    EXPECT_TRUE(answer.texts().front().contains("texture list is full")) << answer.texts().front().toStdString();
    EXPECT_TRUE(answer.fileRequests().empty()) << "no file is asked for";
}

// Starts from a library of two images, Aa with a settings file beside it and Bb without, and a
// store whose only slot holds a 4 by 4 image. The history is empty, so each test sees only the
// records of its own choice.
class TextureLibraryChoice : public TexturePanel {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the panel used below belongs to it.
        TexturePanel::SetUp();
        first = writeImage("lib/Aa.png", 6, 3, Qt::green);
        // The settings file shares the image's base name. Its scale 4, rotation 30 and sampling 2
        // are the values the Add test expects in the new slot.
        testfiles::writeFile(testfiles::inHome("lib/Aa.xml"),
                             "<d><scale>4</scale><rotation>30</rotation><SamplingMode>2</SamplingMode></d>");
        writeImage("lib/Bb.png", 2, 2, Qt::blue);
        panel->loadLibrary(folders());
        ASSERT_EQ(panel->mLibraryPaths.size(), 2u);
        store().replaceImage(0, writeImage("zero.png", 4, 4));
        panel->updateTextures();
        app().createTextureUndoState();
        app().clearUndo();
    }
    // Path of the library's first entry, compared with the image name a slot holds after a choice.
    std::string first;
};

// The first entry is the edge case: index 0 of the box is its title, so mixing up box index and
// library index would lose this entry or load the other one.
TEST_F(TextureLibraryChoice, AddOfTheFirstEntryAppendsItWithItsDefaults)
{
    ModalAnswerer answer;
    answer.pressButtonLabelled("Add");
    pickLibraryEntry(0);
    ASSERT_EQ(answer.dialogsSeen(), 1);
    ASSERT_EQ(store().slotCount(), 2);
    const Texturer::Favture& added = store().favtures[1];
    EXPECT_EQ(added.image.name, first);
    EXPECT_EQ(added.cropWidth, 6);
    EXPECT_FLOAT_EQ(added.scale, 4.0f);
    EXPECT_FLOAT_EQ(added.rotation, 30.0f);
    EXPECT_EQ(added.samplingMode, Texturer::SAMPLE_NEAREST);
    EXPECT_EQ(store().getCurrentIndex(), 1);
    EXPECT_EQ(undoNames(), std::vector<std::string>{"Modify Textures"});
    EXPECT_EQ(ui().mLibraryBox->currentIndex(), 0) << "the box shows its title again";
}

TEST_F(TextureLibraryChoice, ReplaceOfTheFirstEntryPutsItsImageIntoTheCurrentSlot)
{
    ModalAnswerer answer;
    answer.pressButtonLabelled("Replace");
    pickLibraryEntry(0);
    ASSERT_EQ(store().slotCount(), 1);
    EXPECT_EQ(store().favtures[0].image.name, first);
    // The crop follows the new image: 6 is the width of Aa.png, where the slot's former image was
    // 4 wide.
    EXPECT_EQ(store().favtures[0].cropWidth, 6);
}

// The whole store state is compared, not just the slot count, so a Cancel that touched a setting
// would be caught as well.
TEST_F(TextureLibraryChoice, CancelChangesNothing)
{
    const Texturer::TextureState before = store().copyState();
    ModalAnswerer answer;
    answer.pressButtonLabelled("Cancel");
    pickLibraryEntry(1);
    ASSERT_EQ(answer.dialogsSeen(), 1);
    EXPECT_TRUE(store().copyState() == before);
    EXPECT_TRUE(undoNames().empty());
}

TEST_F(TextureLibraryChoice, AddOnAFullStoreSaysSoAndChangesNothing)
{
    while (store().slotCount() < Texturer::kMaxSlots)
        store().addImage("");
    panel->updateTextures();
    app().createTextureUndoState();
    app().clearUndo();
    const Texturer::TextureState before = store().copyState();
    ModalAnswerer answer;
    answer.pressButtonLabelled("Add");
    pickLibraryEntry(0);
    EXPECT_TRUE(store().copyState() == before);
    // The texts of all dialogs are joined, so the check holds whether or not the add-or-replace
    // question is among them.
    EXPECT_TRUE(answer.texts().join(" ").contains("texture list is full"));
    EXPECT_TRUE(undoNames().empty());
}

TEST_F(TexturePanel, ExportWritesTheSlotsBytesUnchanged)
{
    // The document need not exist: absolutePath() only works on the name, and gives the folder in
    // the form the proposed export path is compared with.
    const std::string folder =
        QFileInfo(QString::fromStdString(testfiles::inHome("doc.fvd"))).absolutePath().toStdString();
    app().setFVDDirectory(folder);
    store().addImage(writeImage("source.png", 5, 3, Qt::magenta));
    panel->updateTextures();
    const Texturer::Favture& slot = store().favtures[1];
    // Without this, two empty byte strings could compare equal below and the test would pass with
    // nothing exported.
    ASSERT_GT(slot.image.compressedSize, 0u);
    const std::string bytes(reinterpret_cast<const char*>(slot.image.compressed), slot.image.compressedSize);
    panel->setupActionMenu();
    ASSERT_TRUE(ui().actionExport->isEnabled());

    ModalAnswerer answer;
    // The chosen name ends in .jpg while the slot holds a PNG, so an export that encoded again by
    // file extension would give different bytes.
    const std::string target = testfiles::inHome("exported.jpg");
    answer.setFiles({QString::fromStdString(target)});
    ui().actionExport->trigger();
    ASSERT_EQ(answer.fileRequests().size(), 1u);
    EXPECT_EQ(answer.fileRequests().front().path.toStdString(), folder + "/source.png");
    EXPECT_EQ(answer.fileRequests().front().filters, "Image files (*.png)");
    EXPECT_EQ(testfiles::readFile(target), bytes) << "the slot's own encoding, whatever the name";
    EXPECT_TRUE(answer.texts().isEmpty());
}

// The target's folders are not created beforehand, so opening the file fails; the user gets one
// message and the store keeps its two slots.
TEST_F(TexturePanel, ExportToAFolderThatIsNotThereSaysSo)
{
    store().addImage(writeImage("source.png", 5, 3));
    panel->updateTextures();
    ModalAnswerer answer;
    answer.setFiles({QString::fromStdString(testfiles::inHome("missing/folder/out.png"))});
    ui().actionExport->trigger();
    ASSERT_EQ(answer.texts().size(), 1);
    EXPECT_TRUE(answer.texts().front().contains("couldn't be opened"));
    EXPECT_EQ(store().slotCount(), 2);
}

TEST_F(TexturePanel, ACancelledSplitLeavesStoreAndHistoryAlone)
{
    store().addImage(writeImage("sheet.png", 8, 8));
    panel->updateTextures();
    app().createTextureUndoState();
    app().clearUndo();
    const Texturer::TextureState before = store().copyState();
    // No answerer is set up in this test: the Cancel comes from the one that main keeps for
    // dialogs no test answers.
    ui().actionSplit_into_Tiles->trigger();
    EXPECT_TRUE(store().copyState() == before);
    EXPECT_TRUE(undoNames().empty());
}

// A second flip returns the flag to 0, so the action toggles and does not merely set it.
TEST_F(TexturePanel, FlipsToggleAndResetPanRestoresTheDefault)
{
    store().addImage(writeImage("a.png", 4, 4));
    panel->updateTextures();
    ui().actionFlip_Horizontal->trigger();
    EXPECT_EQ(store().favtures[1].flipX, 1);
    ui().actionFlip_Horizontal->trigger();
    EXPECT_EQ(store().favtures[1].flipX, 0);
    ui().actionFlip_Vertical->trigger();
    EXPECT_EQ(store().favtures[1].flipY, 1);

    store().favtures[1].panX = 3;
    store().favtures[1].panY = 4;
    ui().mResetPanButton->click();
    // Compared with a freshly constructed slot instead of fixed numbers, so the test follows the
    // default if that changes.
    EXPECT_EQ(store().favtures[1].panX, Texturer::Favture().panX);
    EXPECT_EQ(store().favtures[1].panY, Texturer::Favture().panY);
}

TEST_F(TexturePanel, MappingMenuEntriesGiveTheirModes)
{
    const QList<QAction*> entries = panel->mMappingMenu->actions();
    // Guards the fixed positions used below: index 2 is an on-top mapping and index 4 the disabled
    // label.
    ASSERT_GE(entries.size(), 5);
    EXPECT_FALSE(entries[4]->isEnabled()) << "the label between the two groups";
    entries[2]->trigger();
    EXPECT_EQ(store().favtures[0].mappingMode, Texturer::TILE_ON_TOP);
    // The actions are read from the menu again, so the check does not depend on the entries taken
    // before the trigger still being the ones shown.
    EXPECT_TRUE(panel->mMappingMenu->actions()[2]->isChecked());
    EXPECT_EQ(undoNames(), std::vector<std::string>{"Modify Textures"});
}

} // namespace
