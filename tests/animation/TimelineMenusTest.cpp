// The timeline's context menus on a small document offscreen: the texts and states
// their entries take from the current layer and the selections, the blend submenu
// filled from the shaders loaded when the menu opens, and tween changes.
#include "animation/TimelinePanelFixture.h"

#include "document/Cel.h"
#include "document/Locator.h"
#include "layers/LayerModel.h"
#include "layers/ShaderProperties.h"
#include "layers/ZwLayerTree.h"
#include "render/ShaderCatalogue.h"
#include "render/TykShader.h"
#include "support/SteppingClock.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

namespace {

// Adds to the panel's document what the menu entries depend on: a key cel, a group and a layer
// with a mask. The tests make a layer and frame current, let updateActionStates() work out the
// entries and read the actions, or pass an action to actionMenu() and check the document and its
// records.
class TimelineMenus : public TimelinePanel {
protected:
    void SetUp() override
    {
        TimelinePanel::SetUp();
        withoutRecords([this] {
            app().addCel(0, 0, Cel::FavelCel); // layer 0 has a key cel at frame 0
            group = app().addLayer(Layer::LayerGroup);
            mask = app().addMaskForLayer(1);
            app().rebuildFramesAndLayers();
        });
        showIn(true);
    }
    // Moves the current layer and frame without a record, then refreshes the panel so that its
    // tables follow before a test selects in them.
    void makeCurrent(int layer, int frame)
    {
        withoutRecords([&] { app().setCel(layer, frame); });
        line->updateUI();
    }
    // The entry's text, "~" added when hidden (which disables it), "-" when disabled.
    static std::string state(const QAction* action)
    {
        return action->text().toStdString() + (!action->isVisible() ? "~" : action->isEnabled() ? "" : "-");
    }
    QModelIndex treeIndex(LayerRow* row) const
    {
        ZwLayerTree& tree = *line->getLayerTable();
        // Rows of the layer tree are looked up with -1 in place of a frame; cells of the cel table
        // are looked up by their frame.
        return tree.getIndexForThing(tree.rootIndex(), row, -1);
    }

    Layer* group = nullptr;
    Layer* mask = nullptr;
};

TEST_F(TimelineMenus, EntriesTakeTheirTextsAndStatesFromTheCurrentLayer)
{
    struct Case {
        const char* what;
        int layer, frame;
        // merge, delete, duplicate, break, clear mask, add mask, key cel, empty cel, delete cel
        std::vector<std::string> states;
    };
    // Read here, once both layers exist, because numbers shift when layers are added or removed
    // while the pointers stay.
    const int g = group->mNumber, m = mask->mNumber;
    // At frame 0 of layer 0 there is a key cel, so making one is disabled and making an empty cel
    // is possible; at frame 1 it is the other way round. Clearing the mask is offered on the mask
    // as well as on its owner. The group and the root hold no cels, which disables the three cel
    // entries.
    const Case cases[] = {
        {"plain with a key cel", 0, 0,
         {"Merge Down", "Delete Layer", "Duplicate Layer", "Break Group~", "Clear Layer Mask-", "Add Layer Mask",
          "Make Key Cel-", "Make Empty Cel", "Delete Cel"}},
        {"plain without one", 0, 1,
         {"Merge Down", "Delete Layer", "Duplicate Layer", "Break Group~", "Clear Layer Mask-", "Add Layer Mask",
          "Make Key Cel", "Make Empty Cel-", "Delete Cel"}},
        {"a layer with a mask", 1, 1,
         {"Merge Down", "Delete Layer", "Duplicate Layer", "Break Group~", "Clear Layer Mask", "Add Layer Mask-",
          "Make Key Cel", "Make Empty Cel-", "Delete Cel"}},
        {"the mask", m, 1,
         {"Merge Down", "Delete Mask", "Duplicate Layer-", "Break Group~", "Clear Layer Mask", "Add Layer Mask-",
          "Make Key Cel", "Make Empty Cel-", "Delete Cel"}},
        {"a group", g, 1,
         {"Merge Group", "Delete Group", "Duplicate Group", "Break Group", "Clear Layer Mask-", "Add Layer Mask",
          "Make Key Cel-", "Make Empty Cel-", "Delete Cel-"}},
        {"the root", -1, 1,
         {"Flatten Document", "Delete Group", "Duplicate Group-", "Break Group~", "Clear Layer Mask-", "Add Layer Mask",
          "Make Key Cel-", "Make Empty Cel-", "Delete Cel-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeCurrent(c.layer, c.frame);
        // The delete entry is named after the tree's selection, so a leftover selection would
        // change the texts expected here.
        line->getLayerTable()->clearSelection();
        line->updateActionStates();
        const Ui_Timeline& u = ui();
        std::vector<std::string> got;
        // The order has to match that of the strings in Case::states.
        for (const QAction* a : {u.actionMerge_Down, u.actionDelete_Layer, u.actionDuplicate_Layer,
                                 u.actionBreak_Apart_Group, u.actionClear_Layer_Mask, u.actionAdd_Layer_Mask,
                                 u.actionAdd_Cel, u.actionDelete_Cel, u.actionRemove_and_Shift_Cels})
            got.push_back(state(a));
        // Drops the "-" that state() may have added. Whether merging is possible is compared with
        // the document's own answer on the next line.
        got[0] = u.actionMerge_Down->text().toStdString(); // its state is the document's answer
        EXPECT_EQ(u.actionMerge_Down->isEnabled(), app().canMergeCurrentLayer());
        EXPECT_EQ(got, c.states);
    }
}

TEST_F(TimelineMenus, DeleteNamesWhatTheLayerTreeSelects)
{
    makeCurrent(0, 0);
    ZwLayerTree& tree = *line->getLayerTable();
    Layer& layer = *app().getLayer(0);
    tree.expand(treeIndex(&layer));
    const QModelIndex glow = treeIndex(layer.getProperty(Layer::GlowRow));
    ASSERT_TRUE(glow.isValid());
    // Replaces whatever making the layer current had selected, so the property is the only thing
    // selected.
    tree.selectionModel()->select(glow, QItemSelectionModel::ClearAndSelect);
    line->updateActionStates();
    EXPECT_EQ(ui().actionDelete_Layer->text(), "Delete Property");
    // Select adds to the selection. It now holds a property and a layer, for which the entry has a
    // general name.
    tree.selectionModel()->select(treeIndex(app().getLayer(2)), QItemSelectionModel::Select);
    line->updateActionStates();
    EXPECT_EQ(ui().actionDelete_Layer->text(), "Delete Selected Items");
}

TEST_F(TimelineMenus, TheFrameEntryNeedsTwoFramesAndGroupingSiblings)
{
    makeCurrent(0, 0);
    ZwLayerTree& tree = *line->getLayerTable();
    tree.selectionModel()->select(treeIndex(app().getLayer(0)), QItemSelectionModel::ClearAndSelect);
    tree.selectionModel()->select(treeIndex(app().getLayer(2)), QItemSelectionModel::Select);
    line->updateActionStates();
    EXPECT_TRUE(ui().actionNew_Group_With_Selection->isEnabled());
    EXPECT_TRUE(ui().actionDelete_Frame->isEnabled());
    // The mask hangs below layer 1 while layers 0 and 2 share a parent, so the three cannot go
    // into one group.
    tree.selectionModel()->select(treeIndex(mask), QItemSelectionModel::Select);
    // A document keeps at least one frame, so with a single one left there is none to delete.
    withoutRecords([] { app().setNumAnimationFrames(1); });
    line->updateActionStates();
    EXPECT_FALSE(ui().actionNew_Group_With_Selection->isEnabled()) << "a mask is no sibling";
    EXPECT_FALSE(ui().actionDelete_Frame->isEnabled());
}

TEST_F(TimelineMenus, TheBlendSubmenuListsTheShadersLoadedWhenItOpens)
{
    ShaderCatalogue& shaders = app().getShaderCatalogue();
    // Remembered so that the shader added below can be cut off the end of the list again.
    const size_t before = shaders.mBlendShaders.size();
    const std::string base = QDir::home().filePath("Late_Screen").toStdString();
    for (const char* suffix : {".vert", ".frag"}) {
        QFile file(QString::fromStdString(base + suffix));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("void main() {}\n");
    }
    bool ok = false;
    auto loaded = std::make_unique<TykShader>(base, ok);
    // The short name comes from the file name with the underscore turned into a space; the menu
    // entry and the blend mode use this form.
    ASSERT_EQ(loaded->mShortName, "Late Screen");
    shaders.mBlendShaders.push_back(loaded.get());
    // Gives the current layer the late shader's mode, so that its entry has to come up checked.
    withoutRecords([] {
        Layer::StaticProps props = app().getLayer(0)->mStatic;
        props.setBlendMode("Late Screen");
        app().setStaticLayerProperties(0, props, true);
    });
    makeCurrent(0, 0);
    line->updateActionStates();
    // The catalogue holds a bare pointer to a shader owned by this test, so it must go before the
    // shader is destroyed, and before an assertion can end the test early. The menu has been
    // filled by now and keeps its entry.
    shaders.mBlendShaders.resize(before);
    QMenu* blend = nullptr;
    for (QAction* a : line->layerMenu()->actions())
        if (a->menu() && a->text() == "Blend Mode")
            blend = a->menu();
    ASSERT_NE(blend, nullptr);
    QAction* late = nullptr;
    for (QAction* a : blend->actions())
        if (a->text() == "Late Screen")
            late = a;
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(late->isChecked());
    EXPECT_EQ(late->whatsThis(), "BlendMode");

    testsupport::SteppingClock clock(7000.0);
    // Back to another mode, so that choosing the entry below is a real change and leaves a record.
    withoutRecords([] {
        Layer::StaticProps props = app().getLayer(0)->mStatic;
        props.setBlendMode("Normal");
        app().setStaticLayerProperties(0, props, true);
    });
    line->actionMenu(late);
    EXPECT_EQ(app().getLayer(0)->mStatic.blendMode, "Late Screen");
    EXPECT_EQ(records().size(), 1u);
}

TEST_F(TimelineMenus, ClearLayerMaskReplacesTheMaskOfTheSameOwner)
{
    // The mask goes to a newer layer, numbered above it: removing the mask renumbers its owner.
    Layer* owner = nullptr;
    withoutRecords([&] {
        owner = app().addLayer(Layer::LayerPlain);
        app().moveLayerTimeline(mask->mNumber, owner->mNumber, -1);
    });
    ASSERT_EQ(owner->getMaskLayer(), mask);
    // The case needs the mask numbered below its owner: taking the mask out then moves the owner
    // down by one, and a number noted before the removal would point to the wrong layer.
    ASSERT_LT(mask->mNumber, owner->mNumber);
    testsupport::SteppingClock clock(8000.0);
    for (const bool fromMask : {false, true}) {
        SCOPED_TRACE(fromMask ? "the mask current" : "its layer current");
        const int layers = app().getLayerCount();
        // Asked of the owner anew in each pass, because the first pass replaces the mask and the
        // fixture's pointer no longer names the current one.
        makeCurrent(fromMask ? owner->getMaskLayer()->mNumber : owner->mNumber, 0);
        // Moves the test's clock on, so that the actions of the two passes do not share a time.
        clock.advance(1.0);
        line->actionMenu(ui().actionClear_Layer_Mask);
        ASSERT_NE(owner->getMaskLayer(), nullptr);
        EXPECT_EQ(owner->getMaskLayer()->mParent, owner->mNumber);
        // One mask removed and one added leave the count as it was.
        EXPECT_EQ(app().getLayerCount(), layers);
        // Layer 1 had the mask until it was moved, and it must not get one back through a stale
        // number.
        EXPECT_EQ(app().getLayer(1)->mStatic.maskLayer, -1) << "no other layer got a mask";
        EXPECT_EQ(steps(), 1);
        EXPECT_EQ(stepName(), "Clear Layer Mask");
    }
}

TEST_F(TimelineMenus, ATweenChosenInTheGridIsSetOnEverySelectedKeyAsOneStep)
{
    ShaderProperties* opacity = app().getLayer(0)->getProperty(Layer::OpacityRow);
    // Written straight into the row: a second key at frame 3 with tween 4, beside the key at frame
    // 0 with tween 0. Different starting values let the undo check see that each key gets back its
    // own.
    withoutRecords([&] {
        opacity->animated = true;
        opacity->keyFlags.set(3, 1);
        opacity->tweens.set(3, 4);
        opacity->interpolate();
    });
    makeCurrent(0, 0);
    // The property rows have to be unfolded for their keys to be selected in the cel table.
    line->getLayerTable()->expand(treeIndex(app().getLayer(0)));
    line->updateUI();
    ZwLayerTree& cels = *line->getCelTable();
    QItemSelectionModel& selection = *cels.selectionModel();
    selection.select(cels.getIndexForThing(cels.rootIndex(), opacity, 0), QItemSelectionModel::ClearAndSelect);
    selection.select(cels.getIndexForThing(cels.rootIndex(), opacity, 3), QItemSelectionModel::Select);
    // Both cells must count as keys. Otherwise the click would change fewer than the two checked
    // below.
    ASSERT_EQ(cels.getSelectedPropertyKeys().size(), 2u);
    QToolButton* easeIn = nullptr;
    for (QToolButton* button : line->tweenMenu()->findChildren<QToolButton*>())
        if (button->whatsThis() == "Ease In")
            easeIn = button;
    ASSERT_NE(easeIn, nullptr);
    easeIn->click();
    // The buttons stand in the order of the tween numbers, and Ease In is number 1.
    EXPECT_EQ(opacity->tweens[0], 1);
    EXPECT_EQ(opacity->tweens[3], 1);
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(stepName(), "Change Tween Type");
    // One undo restores both keys, to the different values they had.
    app().undo(false);
    EXPECT_EQ(opacity->tweens[0], 0);
    EXPECT_EQ(opacity->tweens[3], 4);
}

TEST_F(TimelineMenus, EachTableOpensItsMenuAndAPropertyRowTheKeysMenuShowingItsKeysTweens)
{
    ShaderProperties* opacity = app().getLayer(0)->getProperty(Layer::OpacityRow);
    withoutRecords([&] {
        opacity->animated = true;
        opacity->keyFlags.set(3, 1);
        // The tweens 2 and 5 differ, so the menu has to show two buttons checked at once.
        opacity->tweens.set(0, 2);
        opacity->tweens.set(3, 5);
        opacity->interpolate();
    });
    makeCurrent(0, 0);
    line->getLayerTable()->expand(treeIndex(app().getLayer(0)));
    line->updateUI();
    ZwLayerTree& cels = *line->getCelTable();
    const QModelIndex key0 = cels.getIndexForThing(cels.rootIndex(), opacity, 0);
    const QModelIndex key3 = cels.getIndexForThing(cels.rootIndex(), opacity, 3);
    cels.selectionModel()->select(key0, QItemSelectionModel::ClearAndSelect);
    cels.selectionModel()->select(key3, QItemSelectionModel::Select);
    // Each request runs its menu modally; the first turn of its loop reads and closes it.
    std::string opened;
    std::vector<bool> checked;
    bool tweensEnabled = false;
    auto request = [&](QWidget& table, QPoint at) {
        opened.clear();
        // Queued before the request because the request does not return while the menu is open.
        // The timer fires inside the menu's own loop, where the popup can be read.
        QTimer::singleShot(0, [&] {
            QWidget* popup = QApplication::activePopupWidget();
            opened = popup ? popup->objectName().toStdString() : "";
            checked.clear();
            for (QToolButton* button : line->tweenMenu()->findChildren<QToolButton*>())
                checked.push_back(button->isChecked());
            tweensEnabled = line->tweenMenu()->isEnabled();
            // Closing the popup ends the menu's loop; without it the emit below would not come
            // back.
            if (popup)
                popup->close();
        });
        emit table.customContextMenuRequested(at);
    };
    request(cels, cels.visualRect(key3).center());
    EXPECT_EQ(opened, "Keys Context Menu");
    // The seven buttons stand for the tweens 0 to 6, and the checked ones are 2 and 5, the tweens
    // of the two selected keys.
    EXPECT_EQ(checked, (std::vector<bool>{false, false, true, false, false, true, false}));
    EXPECT_TRUE(tweensEnabled);
    // The cell to the right is frame 4 of the same row, which has no key. The keys menu opens all
    // the same, but its entries go by the cell under the pointer: they are disabled although two
    // keys are still selected.
    request(cels, cels.visualRect(key3.sibling(key3.row(), key3.column() + 1)).center());
    EXPECT_EQ(opened, "Keys Context Menu");
    EXPECT_FALSE(tweensEnabled) << "no key under the pointer";
    EXPECT_FALSE(ui().actionDelete_Key->isEnabled());
    // The layer's own row in the same table, where the menu for cels opens instead of the one for
    // keys.
    const QModelIndex cel = cels.getIndexForThing(cels.rootIndex(), app().getLayer(0), 0);
    request(cels, cels.visualRect(cel).center());
    EXPECT_EQ(opened, "Cel Table Context Menu");
    request(*line->getLayerTable(), QPoint(5, 5));
    EXPECT_EQ(opened, "Layer Tree Context Menu");
    request(*ui().mFrameTable, QPoint(5, 5));
    EXPECT_EQ(opened, "Frame Table Context Menu");
}

} // namespace
