// The timeline's buttons, its deletion by the focused table, frames dragged within the
// frame tables, and the current layer and frame following the tables' signals and the
// view chooser's clicks, on a small document offscreen.
#include "animation/TimelinePanelFixture.h"

#include "commands/ActionWindow.h"
#include "commands/Akt.h"
#include "document/Cel.h"
#include "layers/ZwLayerTree.h"
#include "document/Locator.h"
#include "support/ModalAnswerer.h"
#include "support/SteppingClock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <set>
#include <string>

using testsupport::ModalAnswerer;

namespace {

// The window's side of the actions: the layer dialog an adjustment layer opens
// answers OK, and the group action reaches the panel as the window forwards it.
class ActionsToPanel : public ActionWindow {
public:
    // Keeps a reference to the caller's pointer, not a copy of it, so a group action reaches the
    // panel that the pointer names at the time of the click, even if it was reassigned after
    // construction.
    explicit ActionsToPanel(Timeline*& line) : mLine(line) {}
    bool showLayerPropertiesWindow() override { return true; }
    void addGroupWithSelection() override
    {
        // Counted before forwarding, so a test can tell a group made through the action from one
        // the panel made by itself.
        ++groupActions;
        mLine->addGroupWithSelection();
    }
    int groupActions = 0;

private:
    Timeline*& mLine;
};

// Each test starts in the timeline view. The helpers keep preparation apart from what is tested:
// keysAt sets up cels unrecorded, and recordNames and edits then show what the tested input
// recorded.
class TimelineButtons : public TimelinePanel {
protected:
    void SetUp() override
    {
        TimelinePanel::SetUp();
        showIn(true);
    }
    static std::set<std::string> recordNames()
    {
        std::set<std::string> names;
        // A record with a link name counts under that name, so linked records fall together into
        // one entry and the set's size stands for steps. Two separate steps of the same name also
        // give one entry, which is why the tests check the undo as well.
        for (const Record& r : records())
            names.insert(r.linkName.empty() ? r.name : r.linkName);
        return names;
    }
    // The first frame at which the layer has a key cel, -1 for none.
    static int keyOf(int layer)
    {
        // Searches upward from frame 0, so with several key cels the lowest frame is returned. The
        // layer must exist.
        for (int f = 0; f < app().getNumAnimationFrames(); ++f)
            if (app().getLayer(layer)->getKeyCelAtFrame(f))
                return f;
        return -1;
    }
    // One key cel in each layer, at the frames given, unrecorded.
    void keysAt(std::vector<int> frames)
    {
        // The position in the list is the layer's index: {3, 5, 7} keys layer 0 at 3, layer 1 at 5
        // and layer 2 at 7. The current cel ends at layer 0, frame 0, whatever was added last.
        withoutRecords([&] {
            for (size_t layer = 0; layer < frames.size(); ++layer)
                app().addCel(int(layer), frames[layer], Cel::FavelCel);
            app().setCel(0, 0);
        });
        line->updateUI();
    }
    // Gives the widget the keyboard focus in the active window.
    void focus(QWidget* widget)
    {
        // Qt gives a widget the keyboard focus only in the active window, so the window is
        // activated first. The assertion at the end leaves only this helper, so callers wrap the
        // call in ASSERT_NO_FATAL_FAILURE to stop as well.
        QApplication::setActiveWindow(&dock->window);
        widget->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), widget);
    }
    // Selects the columns at once, as one selection change.
    static void selectFrames(QTableWidget& table, std::initializer_list<int> columns)
    {
        // Selecting column by column would send a change with a single frame selected first, and a
        // single selected frame becomes the current one. Collecting the columns gives one signal
        // with all of them.
        QItemSelection selection;
        for (int column : columns)
            selection.select(table.model()->index(0, column), table.model()->index(0, column));
        table.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    // The edits recorded: the records' names but the current cel's changes.
    static std::set<std::string> edits()
    {
        // Selecting frames or cells moves the current cel, which may be recorded too. Without that
        // name an empty set means that nothing else was recorded.
        std::set<std::string> names = recordNames();
        names.erase("Change Cel");
        return names;
    }
};

TEST_F(TimelineButtons, TheFrameButtonsStepThroughTheFramesAndStopAtTheEnds)
{
    struct Case {
        const char* what;
        std::function<QAbstractButton*(Ui_Timeline&)> button;
        int from, to;
    };
    // The document has 24 frames, so the last index is 23. The two cases at the ends start where
    // the button would leave the range and expect the frame to stay.
    const Case cases[] = {
        {"first", [](Ui_Timeline& ui) { return ui.mFirstFrameButton; }, 5, 0},
        {"previous", [](Ui_Timeline& ui) { return ui.mPrevFrameButton; }, 5, 4},
        {"previous at the start", [](Ui_Timeline& ui) { return ui.mPrevFrameButton; }, 0, 0},
        {"next", [](Ui_Timeline& ui) { return ui.mNextFrameButton; }, 5, 6},
        {"next at the end", [](Ui_Timeline& ui) { return ui.mNextFrameButton; }, 23, 23},
        {"last", [](Ui_Timeline& ui) { return ui.mLastFrameButton; }, 5, 23},
    };
    QScrollBar& bar = *ui().mCelTable->horizontalScrollBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app().setFrame(c.from);
        // Starts halfway, so that reaching 0 or the maximum shows that the button scrolled the
        // table and the bar did not just rest there.
        bar.setValue(bar.maximum() / 2);
        c.button(ui())->click();
        EXPECT_EQ(app().getCurrentFrame(), c.to);
        if (std::string(c.what) == "first") {
            EXPECT_EQ(bar.value(), 0);
        }
        if (std::string(c.what) == "last") {
            EXPECT_EQ(bar.value(), bar.maximum());
        }
    }
}

TEST_F(TimelineButtons, EachAddingButtonMakesItsOneStep)
{
    struct Case {
        const char* what;
        std::function<QAbstractButton*(Ui_Timeline&)> button;
        std::function<bool(int layers)> done; // layers: the count before
    };
    // Each condition is checked twice: it must hold after the click and fail again after one undo.
    // Layer 1 is the current layer in every case, and a new layer is expected at the end, so its
    // index equals the count before.
    const Case cases[] = {
        {"frame", [](Ui_Timeline& ui) { return ui.mAddButton; },
         [](int) { return app().getNumAnimationFrames() == 25; }},
        {"layer", [](Ui_Timeline& ui) { return ui.mAddLayerButton; },
         [](int layers) {
             return app().getLayerCount() == layers + 1 && app().getLayer(layers)->mType == Layer::LayerPlain;
         }},
        {"mask", [](Ui_Timeline& ui) { return ui.mAddMaskButton; },
         [](int) { return app().getLayer(1)->getMaskLayer() != nullptr; }},
        {"cel to the right", [](Ui_Timeline& ui) { return ui.mAddNextButton; },
         [](int) { return app().getLayer(1)->getKeyCelAtFrame(6) != nullptr; }},
        {"adjustment layer", [](Ui_Timeline& ui) { return ui.mAddAdjustmentLayerButton; },
         [](int layers) {
             return app().getLayerCount() == layers + 1 && app().getLayer(layers)->mType == Layer::LayerAdjustment;
         }},
        {"clip to the layer below", [](Ui_Timeline& ui) { return ui.mClippedButton; },
         [](int) { return app().getLayer(1)->mStatic.clipped; }},
        {"pixel layer", [](Ui_Timeline& ui) { return ui.mAddPixelLayerButton; },
         [](int layers) { return app().getLayerCount() == layers + 1 && app().getLayer(layers)->mStatic.pixelLayer == 1; }},
        {"copy of the layer", [](Ui_Timeline& ui) { return ui.mCopyLayerButton; },
         [](int layers) { return app().getLayerCount() == layers + 1 && app().getLayer(layers)->getKeyCelAtFrame(5); }},
        {"group of the current layer", [](Ui_Timeline& ui) { return ui.mAddGroupButton; },
         [](int layers) {
             return app().getLayerCount() == layers + 1 && app().getLayer(layers)->mType == Layer::LayerGroup &&
                    app().getLayer(1)->mParent == layers;
         }},
    };
    ActionsToPanel actions(line);
    Akt::setActionWindow(&actions);
    // The commands' debounce runs on the profiler clock: each click comes a second on.
    testsupport::SteppingClock clock(100.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts over for each case, so that the layers and frames a case expects do not depend on
        // the buttons tried before it.
        restart();
        // Layer 1 gets a key cel at frame 5 and becomes current there: the copied layer must show
        // that key at 5, and the cel to the right must appear at 6. Being unrecorded, this leaves
        // the click's step as the only one counted below.
        withoutRecords([] {
            app().addCel(1, 5, Cel::FavelCel);
            app().setCel(1, 5);
            app().getDocData().pixelsPerCell = 4;
        });
        line->updateUI();
        clock.advance(1.0);
        // Read after the preparation and before the click, since it serves both as the old count
        // and as the new layer's index.
        const int layers = app().getLayerCount();
        ASSERT_TRUE(c.button(ui())->isEnabled());
        c.button(ui())->click();
        EXPECT_TRUE(c.done(layers));
        EXPECT_EQ(recordNames().size(), 1u);
        app().undo(false);
        EXPECT_FALSE(c.done(layers));
    }
    EXPECT_EQ(actions.groupActions, 1) << "one row: the group action";
    Akt::setActionWindow(nullptr);
}

TEST_F(TimelineButtons, TheGroupButtonGathersSelectedSiblingsItselfAndLeavesOthersToTheAction)
{
    ActionsToPanel actions(line);
    Akt::setActionWindow(&actions);
    const int layers = app().getLayerCount();
    // The selection string is two layer locators joined. Layers 0 and 2 are chosen with layer 1
    // left out between them, so the checks below can tell gathering the selected layers from
    // gathering the whole range.
    ui().mLayerTable->setSelectionFromLocatorString(Locator(Locator::LayerRowKind, 0, -1, -1).toString() +
                                                    Locator(Locator::LayerRowKind, 2, -1, -1).toString());
    ui().mAddGroupButton->click();
    EXPECT_EQ(actions.groupActions, 0);
    ASSERT_EQ(app().getLayerCount(), layers + 1);
    // The group is appended, so its index is the old layer count, and that is the parent its two
    // members must name. Layer 1 keeps -1, no parent.
    EXPECT_EQ(app().getLayer(0)->mParent, layers);
    EXPECT_EQ(app().getLayer(2)->mParent, layers);
    EXPECT_EQ(app().getLayer(1)->mParent, -1);
    Akt::setActionWindow(nullptr);
}

TEST_F(TimelineButtons, TheLoopBoxSetsTheDocumentsLoopingAndTheKeyBoxesDoNothingHere)
{
    // A click toggles the box, so this order also expects the box to start unchecked. The document
    // stores the state as 1 or 0.
    for (bool on : {true, false}) {
        ui().mLoopBox->click();
        EXPECT_EQ(ui().mLoopBox->isChecked(), on);
        EXPECT_EQ(app().getDocData().loopPlayback, on ? 1 : 0);
    }
    const int frame = app().getCurrentFrame();
    ui().mKeyOpacityBox->click();
    ui().mKeyGlowBox->click();
    EXPECT_EQ(app().getCurrentFrame(), frame);
    // The count covers the whole test, so the two clicks on the loop box must not have made an
    // undo step either.
    EXPECT_EQ(app().getUndoCount(), 0);
}

TEST_F(TimelineButtons, TheOptionsButtonTakesTheFocusFromTheFrameCountAndRunsTheAnimationSettings)
{
    ASSERT_NO_FATAL_FAILURE(focus(ui().mFrameCountBox));
    // The dialog runs its own modal loop, which the user ends: here the first event
    // the loop handles.
    QString shown;
    // Queued before the click, because the click does not return until the dialog's loop ends. The
    // timer then fires inside that loop and closes the dialog. If no dialog is open, the name
    // stays empty and the comparison below fails.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            shown = dialog->metaObject()->className();
            dialog->reject();
        }
    });
    ui().mOptionsButton->click();
    EXPECT_EQ(shown.toStdString(), "AnimationSettingsDialog");
    EXPECT_FALSE(ui().mFrameCountBox->hasFocus());
}

TEST_F(TimelineButtons, DeletingAsksTheFocusedTablesQuestion)
{
    struct Case {
        const char* what;
        bool timelineView;
        std::function<QWidget*(Ui_Timeline&)> focused;
        std::vector<int> selected; // frame table columns
        const char* question;
    };
    // An empty question means that none is asked. With the focus on the frame numbers the question
    // names one frame although two columns are selected in the frame table, since the current
    // frame is what goes. The last two cases focus the same box, so only the view decides between
    // no question and the layer's.
    const Case cases[] = {
        {"one frame", true, [](Ui_Timeline& ui) { return ui.mFrameTable; }, {2}, "Delete the selected frame?"},
        {"frames", true, [](Ui_Timeline& ui) { return ui.mFrameTable; }, {2, 3}, "Delete the selected frames?"},
        {"frame numbers", true, [](Ui_Timeline& ui) { return ui.mFrameNumberTable; }, {2, 3},
         "Delete the selected frame?"},
        {"layer tree", true, [](Ui_Timeline& ui) { return ui.mLayerTable; }, {}, "Delete the selected layer?"},
        {"elsewhere", true, [](Ui_Timeline& ui) { return ui.mFrameCountBox; }, {}, ""},
        {"elsewhere, layers only", false, [](Ui_Timeline& ui) { return ui.mFrameCountBox; }, {},
         "Delete the selected layer?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        showIn(c.timelineView);
        withoutRecords([] { app().setCel(1, 2); });
        line->updateUI();
        QItemSelection selection;
        for (int column : c.selected)
            selection.select(ui().mFrameTable->model()->index(0, column), ui().mFrameTable->model()->index(0, column));
        // Select only adds to the selection, so the cases with an empty list leave it as the
        // update made it.
        ui().mFrameTable->selectionModel()->select(selection, QItemSelectionModel::Select);
        // The focus decides what is deleted, so it is set last. Calling click() on a button does
        // not move the focus, so it is still on this widget when the panel looks.
        ASSERT_NO_FATAL_FAILURE(focus(c.focused(ui())));
        const int layers = app().getLayerCount();
        ModalAnswerer answerer(QMessageBox::Cancel);
        ui().mRemoveButton_2->click();
        // Takes the last question asked, or an empty text if there was none. Cancel is the answer
        // throughout, so the counts and the records below must be unchanged.
        EXPECT_EQ(answerer.texts().isEmpty() ? "" : answerer.texts().back().toStdString(), c.question);
        EXPECT_EQ(app().getNumAnimationFrames(), 24);
        EXPECT_EQ(app().getLayerCount(), layers);
        EXPECT_TRUE(edits().empty());
    }
}

TEST_F(TimelineButtons, DeletingFramesFourToSixIsOneStep)
{
    keysAt({3, 5, 7});
    selectFrames(*ui().mFrameTable, {4, 5, 6});
    ASSERT_NO_FATAL_FAILURE(focus(ui().mFrameTable));
    // Cleared after selecting, so that the exact comparison of the record names below sees only
    // the deletion.
    app().clearUndo();
    ModalAnswerer answerer(QMessageBox::Ok);
    ui().mRemoveButton_2->click();
    EXPECT_EQ(answerer.texts(), QStringList{"Delete the selected frames?"});
    // Three of 24 frames go. Layer 0's key at 3 lies before them and stays, layer 1's at 5 goes
    // with its frame, and layer 2's at 7 moves down by three to 4. A single undo must bring all of
    // it back.
    EXPECT_EQ(app().getNumAnimationFrames(), 21);
    EXPECT_EQ(keyOf(0), 3);
    EXPECT_EQ(keyOf(1), -1);
    EXPECT_EQ(keyOf(2), 4);
    EXPECT_EQ(recordNames(), std::set<std::string>{"Delete Frames"});
    app().undo(false);
    EXPECT_EQ(app().getNumAnimationFrames(), 24);
    EXPECT_EQ(keyOf(1), 5);
    EXPECT_EQ(keyOf(2), 7);
}

TEST_F(TimelineButtons, TheFrameNumbersDeleteTheCurrentFrameAndTheOnlyFrameStays)
{
    keysAt({3, 5, 7});
    // No column is selected by the test here: the current frame, 5, is the one to go. Layer 1's
    // key goes with it and layer 2's moves from 7 to 6.
    app().setFrame(5);
    ASSERT_NO_FATAL_FAILURE(focus(ui().mFrameNumberTable));
    {
        ModalAnswerer answerer(QMessageBox::Ok);
        ui().mRemoveButton_2->click();
    }
    EXPECT_EQ(app().getNumAnimationFrames(), 23);
    EXPECT_EQ(keyOf(1), -1);
    EXPECT_EQ(keyOf(2), 6);

    restart();
    withoutRecords([] { app().setNumAnimationFrames(1); });
    line->updateUI();
    selectFrames(*ui().mFrameTable, {0});
    ASSERT_NO_FATAL_FAILURE(focus(ui().mFrameTable));
    ModalAnswerer answerer(QMessageBox::Ok);
    ui().mRemoveButton_2->click();
    // The answerer would have agreed, so the frame stays because the panel does not ask or delete
    // at all, not because of the answer.
    EXPECT_TRUE(answerer.texts().isEmpty());
    EXPECT_EQ(app().getNumAnimationFrames(), 1);
    EXPECT_TRUE(edits().empty());
}

TEST_F(TimelineButtons, DraggedFramesMoveAsOneStepAndADropOutsideACellMovesNothing)
{
    struct Case {
        const char* what;
        std::vector<int> keys; // each layer's key frame before
        std::initializer_list<int> selected;
        int pressed, dropped;
        std::vector<int> after;
    };
    // The moved frames end up starting at the drop column, and those passed over close the gap. In
    // the first case 3 and 4 become 1 and 2, which pushes the old frame 1 to 3. In the second, 3
    // becomes 5, and the old 4 and 5 each move down by one.
    const Case cases[] = {
        {"3 and 4 to 1 and 2", {3, 4, 1}, {3, 4}, 3, 1, {1, 2, 3}},
        {"3 to 5", {3, 4, 5}, {3}, 3, 5, {5, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        keysAt(c.keys);
        selectFrames(*ui().mFrameTable, c.selected);
        app().clearUndo();
        // Calls the panel as a table's drop would, with the column in x and row 0 in y. The frames
        // to move come from the selection, while the two points give where the drag began and
        // ended.
        line->orderChanged(ui().mFrameTable, QPoint(c.pressed, 0), QPoint(c.dropped, 0), false);
        EXPECT_EQ((std::vector<int>{keyOf(0), keyOf(1), keyOf(2)}), c.after);
        EXPECT_EQ(edits(), std::set<std::string>{"Move Frames"});
        app().undo(false);
        EXPECT_EQ((std::vector<int>{keyOf(0), keyOf(1), keyOf(2)}), c.keys);
    }
    restart();
    keysAt({3, 4, 5});
    selectFrames(*ui().mFrameNumberTable, {3});
    app().clearUndo();
    // The point (-1, -1) names no cell. The picture file dropped on a frame next must change
    // nothing either, so one check after both covers them.
    line->orderChanged(ui().mFrameNumberTable, QPoint(3, 0), QPoint(-1, -1), true);
    line->dropFile(ui().mFrameTable, QPoint(2, 0), FAVELS_SOURCE_DIR "/Resources/ui/add.png");
    EXPECT_EQ((std::vector<int>{keyOf(0), keyOf(1), keyOf(2)}), (std::vector<int>{3, 4, 5}));
    EXPECT_TRUE(edits().empty());
}

TEST_F(TimelineButtons, TheFrameTablesSelectionsAndClicksChooseTheCurrentFrame)
{
    selectFrames(*ui().mFrameTable, {7});
    EXPECT_EQ(app().getCurrentFrame(), 7);
    selectFrames(*ui().mFrameTable, {9, 10});
    EXPECT_EQ(app().getCurrentFrame(), 7) << "two frames choose none";
    selectFrames(*ui().mFrameNumberTable, {4});
    EXPECT_EQ(app().getCurrentFrame(), 4);
    selectFrames(*ui().mPlayheadTable, {12, 14});
    EXPECT_EQ(app().getCurrentFrame(), 12) << "the first selected";
    emit ui().mFrameTable->cellClicked(0, 9);
    EXPECT_EQ(app().getCurrentFrame(), 9);
    // Frames run from 0 to 23, so column 24 is the first one without a frame and the click must
    // leave the current frame at 9.
    emit ui().mFrameTable->cellClicked(0, 24); // past the frames
    EXPECT_EQ(app().getCurrentFrame(), 9);

    // Both ways of choosing a frame, selecting and clicking, are tried while signals are ignored.
    // The flag is reset before the check, and the frame must still be 9.
    line->setIgnoreSignals(true);
    selectFrames(*ui().mFrameTable, {2});
    emit ui().mFrameTable->cellClicked(0, 3);
    line->setIgnoreSignals(false);
    EXPECT_EQ(app().getCurrentFrame(), 9);
    EXPECT_TRUE(edits().empty());
}

TEST_F(TimelineButtons, TheCelTablesCurrentCellChoosesLayerAndFrameUnlessShiftOrControlIsHeld)
{
    ZwLayerTree& cels = *ui().mCelTable;
    auto cellOf = [&](int layer, int frame) {
        return cels.getIndexForThing(cels.rootIndex(), app().getLayer(layer), frame);
    };
    // An invalid index would clear the current cell instead of moving it, so the lookup is checked
    // before the tests of the selection rest on it.
    ASSERT_TRUE(cellOf(2, 5).isValid());
    cels.selectionModel()->setCurrentIndex(cellOf(2, 5), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(app().getCurrentLayer(), 2);
    EXPECT_EQ(app().getCurrentFrame(), 5);

    struct Held {
        Qt::Key key;
        Qt::KeyboardModifier modifier;
        int frame; // of the cell made current meanwhile
    };
    // The two rounds use different frames, 8 and 9, so each makes a cell current that was not so
    // before. Qt sends no signal when the current index stays the same, and the check would then
    // prove nothing.
    for (const Held& held : {Held{Qt::Key_Shift, Qt::ShiftModifier, 8}, Held{Qt::Key_Control, Qt::ControlModifier, 9}}) {
        SCOPED_TRACE(held.key);
        QTest::keyPress(&dock->window, held.key, held.modifier);
        // Confirms that the key sent to the window shows up in the application's modifiers.
        // Without that, the cell change below would be an ordinary one.
        ASSERT_TRUE(QApplication::keyboardModifiers() & held.modifier);
        cels.selectionModel()->setCurrentIndex(cellOf(0, held.frame), QItemSelectionModel::ClearAndSelect);
        QTest::keyRelease(&dock->window, held.key, Qt::NoModifier);
        EXPECT_EQ(app().getCurrentLayer(), 2);
        EXPECT_EQ(app().getCurrentFrame(), 5);
    }
    cels.selectionModel()->select(cellOf(1, 3), QItemSelectionModel::Select);
    // Select keeps the cell added just before, and Qt updates the selection before it announces
    // the new current cell. The panel therefore already sees more than one cell selected and keeps
    // layer 2, frame 5.
    cels.selectionModel()->setCurrentIndex(cellOf(0, 7), QItemSelectionModel::Select);
    EXPECT_EQ(app().getCurrentLayer(), 2) << "with two cells selected";
    // ClearAndSelect leaves a single cell selected, so the current cell chooses the layer and
    // frame again.
    cels.selectionModel()->setCurrentIndex(cellOf(1, 3), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(app().getCurrentLayer(), 1);
    EXPECT_EQ(app().getCurrentFrame(), 3);
}

TEST_F(TimelineButtons, TheViewChooserTakesNoClicksFor035SecondsAfterExpandingThePanel)
{
    showIn(false);
    withoutRecords([] {});
    line->setCollapsed(true);
    QListWidget& chooser = *ui().mFloaterTabBar;
    auto clickRow = [&](int row) {
        // Setting the row from code sends no click, so the signal is sent by hand. Row 0 stands
        // for the layers view and row 1 for the timeline, matching the values of showTimeline.
        chooser.setCurrentRow(row);
        emit chooser.itemClicked(chooser.item(row));
    };
    // This one click both switches the view and expands the panel, and the wait starts here. Only
    // the view's change is recorded.
    clickRow(1);
    EXPECT_EQ(app().getDocData().showTimeline, 1);
    EXPECT_FALSE(line->isCollapsed());
    EXPECT_EQ(edits(), std::set<std::string>{"Change Document Settings"});

    clickRow(0);
    emit chooser.itemDoubleClicked(chooser.item(0));
    EXPECT_EQ(app().getDocData().showTimeline, 1) << "within 0.35 s";
    EXPECT_FALSE(line->isCollapsed());
    // The wait runs on the time passed to update, not on a real clock. After 0.2 s the click is
    // still ignored; after another 0.2 s the sum of 0.4 s is past 0.35 s. The ignored click must
    // not start the wait anew, or the click at 0.4 s would fail too.
    line->update(0.2f);
    clickRow(0);
    EXPECT_EQ(app().getDocData().showTimeline, 1) << "0.2 s after";
    line->update(0.2f);
    clickRow(0);
    EXPECT_EQ(app().getDocData().showTimeline, 0) << "0.4 s after";

    // The wait is over, so this double click collapses the panel. The next one is ignored, so
    // collapsing starts a wait as well, and 0.36 s is just enough to end it.
    emit chooser.itemDoubleClicked(chooser.item(0));
    EXPECT_TRUE(line->isCollapsed());
    emit chooser.itemDoubleClicked(chooser.item(0));
    EXPECT_TRUE(line->isCollapsed()) << "a double click waits too";
    line->update(0.36f);
    emit chooser.itemDoubleClicked(chooser.item(0));
    EXPECT_FALSE(line->isCollapsed());

    // The last recorded step is the change from the timeline to the layers view. One undo reaches
    // it, so collapsing and expanding since then added no step of their own.
    app().undo(false);
    EXPECT_EQ(app().getDocData().showTimeline, 1);
}

} // namespace
