// The commands of the timeline's context menus and the ones its buttons share: each
// is one document operation, or a few grouped into one undo step. A command that
// arrives within 0.1 s of the last one's end is a doubled trigger and is dropped.
#include "animation/Timeline.h"

#include "commands/Akt.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "files/UndoLinker.h"
#include "foundation/Loggin.h"
#include "foundation/Profiler.h"
#include "layers/LayerRow.h"
#include "layers/LayerSelection.h"
#include "layers/ZwLayerTree.h"
#include "panels/PanelHost.h"
#include "ui_Timeline.h"

#include <QAction>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace {

// When the last menu command finished, on the profiler's clock; shared by every timeline.
double gLastCommandTime = -1.0e9;

double now() { return double(quickprof::Profiler::instance().getTimeMicroseconds()) * 1.0e-6; }

// A clock that went back (a test's stepped clock) does not make a repeat.
bool repeatedCall(double at) { return gLastCommandTime <= at && gLastCommandTime > at - 0.1; }

// Dereferences without a check, so callers need a document that has a current layer or a root.
Layer& currentLayer(FavelApp& app) { return *app.document().currentLayerOrRoot(); }

// The cel the current layer shows at the current frame; -1 when none.
int celHere(FavelApp& app)
{
    // The number is also the index into celInLayer, so one outside 0 to getLayerCount() - 1, such
    // as the root's -1, must end as no cel.
    const int layer = app.getCurrentLayer();
    if (layer < 0 || layer >= app.getLayerCount())
        return -1;
    return app.getKeyFrame(app.getCurrentFrame()).celInLayer[layer];
}

// A spot packs a layer's place into 64 bits: the parent's number in the low half, the index among
// its siblings in the high half. Index 2 under parent 3 is 2 * 4294967296 + 3 = 8589934595. A
// parent of -1 is stored as 0xFFFFFFFF and the cast to int brings it back.
int parentOf(int64_t spot) { return int(spot & 0xFFFFFFFF); }
int indexOf(int64_t spot) { return int(spot >> 32); }

// A key cel at the current frame goes through the timeline's removeCelAndShift; anything else, a
// frame without a cel included, is given to removeEmptyCel by layer and frame.
void deleteCel(FavelApp& app, Timeline& line)
{
    const int layer = app.getCurrentLayer(), frame = app.getCurrentFrame();
    bool isKey = false;
    if (app.getCel(layer, frame, isKey) && isKey)
        line.removeCelAndShift();
    else
        app.removeEmptyCel(layer, frame);
}

void makeKeyCel(FavelApp& app, Timeline& line, int column)
{
    // The cel table's column 0 is no frame, so column 5 stands for frame 4.
    app.createCelAt(currentLayer(app).mNumber, column - 1, false);
    line.updateUI();
    line.updateUI();
}

// The current mask (its owner its parent), else the current layer's mask (the
// owner the current layer) is replaced by a fresh one. The owner is held itself:
// removing the mask renumbers the layers above it. False without a mask.
bool clearLayerMask(FavelApp& app)
{
    Layer& current = currentLayer(app);
    const bool isMask = current.mType == Layer::LayerMask;
    Layer* mask = isMask ? &current : current.getMaskLayer();
    Layer* owner = isMask ? current.getParentLayer() : &current;
    if (!mask || !owner) {
        Util::debuggerBreak("Trying to clear a layer mask that doesn't exist....");
        return false;
    }
    UndoLinker linker(app, "Clear Layer Mask", false);
    app.removeLayer(mask->mNumber);
    // The number is read here, after the removal, because one saved earlier could by now belong to
    // another layer.
    app.addMaskForLayer(owner->mNumber);
    return true;
}

// Edits a copy of the layer's properties and hands it over only when the name is accepted, so a
// refused name leaves the layer as it is.
void setBlendMode(FavelApp& app, const QString& name)
{
    Layer& layer = currentLayer(app);
    Layer::StaticProps props = layer.mStatic;
    if (props.setBlendMode(name.toStdString()))
        app.setStaticLayerProperties(layer.mNumber, props, true);
}

} // namespace

void Timeline::actionMenu(QAction* action)
{
    if (!action)
        return;
    // With a last end at 10.00 s, a trigger at 10.05 s is dropped and one at 10.20 s runs.
    if (repeatedCall(now())) {
        std::printf("Skipping Timeline action menu due to repeated calls\n");
        return;
    }
    const QObject* from = sender();
    Loggin::instance()(LOG_ECHO, "Timeline action Menu:  %s from %s\n", action->text().toLocal8Bit().constData(),
                       from ? from->objectName().toLocal8Bit().constData() : "nothing");
    std::printf("Sender is a %s\n", from ? from->metaObject()->className() : "nothing");
    // The time is taken after the command, so a slow command does not use up the 0.1 s itself; one
    // that returned false leaves the old time and may be tried again at once.
    if (runCommand(*action))
        gLastCommandTime = now();
}

// False when the command stopped early, having nothing to do.
bool Timeline::runCommand(QAction& action)
{
    FavelApp& app = FavelApp::instance();
    Ui_Timeline& ui = *mUI;
    const int layer = currentLayer(app).mNumber;
    std::string text;
    // Built anew for each call and searched by the action's address. The lambdas hold references
    // to this call's locals, so the table must not outlive it.
    const std::vector<std::pair<QAction*, std::function<void()>>> commands = {
        {ui.actionAdd_Cel, [&] { makeKeyCel(app, *this, mUI->mCelTable->currentIndex().column()); }},
        {ui.actionDelete_Cel, [&] { app.removeCel(celHere(app)); }},
        {ui.actionCopy_Selection, [&] { copySelection(false, text); }},
        {ui.actionPaste_Selection, [&] { pasteSelection(false, text); }},
        {ui.actionInsert_Empty_Cel, [&] { app.shiftCelsToRight(); }},
        {ui.actionInsert_Key_Cel, [&] { app.addCelToRight(false); }},
        {ui.actionRemove_and_Shift_Cels, [&] { deleteCel(app, *this); }},
        {ui.actionInsert_Frame, [&] { app.addFrame(1); }},
        {ui.actionInsert_Frame_2, [&] { app.addFrame(1); }},
        {ui.actionDelete_Frame, [&] { deleteCurrentFrame(); }},
        {ui.actionDelete_Frame_2, [&] { deleteCurrentFrame(); }},
        {ui.actionInsert_Multiple_Frames, [&] { app.addMultipleFrames(); }},
        {ui.actionInsert_Multiple_Frames_2, [&] { app.addMultipleFrames(); }},
        {ui.actionRasterize_Layer, [&] { app.rasterizeLayer(layer); }},
        {ui.actionDerasterize_Layer, [&] { app.unrasterizeLayer(layer, false); }},
        {ui.actionDerasterize_Layer_Filtered, [&] { app.unrasterizeLayer(layer, true); }},
        {ui.actionInsert_Layer, [&] { Akt::doAction(Akt::NewLayerFavel, 1.0f); }},
        {ui.actionCreate_Blank_Image_Layer, [&] { Akt::doAction(Akt::NewLayerPixel, 1.0f); }},
        {ui.actionAdd_Adjustment_Layer, [&] { Akt::doAction(Akt::NewLayerAdjustment, 1.0f); }},
        {ui.actionDuplicate_Layer, [&] { duplicateLayer(); }},
        {ui.actionNew_Group_With_Selection, [&] {
             if (layerSelectionIsAllSiblingLayers())
                 addGroupWithSelection();
         }},
        {ui.actionBreak_Apart_Group, [&] {
             if (currentLayer(app).mType == Layer::LayerGroup)
                 breakApartGroup();
         }},
        {ui.actionMerge_Down, [&] {
             app.mergeLayerDown(layer);
             updateUI();
         }},
        {ui.actionDelete_Layer, [&] { deleteSelectedLayer(); }},
        {ui.actionAdd_Layer_Mask, [&] {
             app.addMaskForLayer(layer);
             updateUI();
         }},
        {ui.actionBake_Layer_Transform, [&] {
             app.bakeLayerTransform(layer);
             updateUI();
         }},
        {ui.actionBake_Layer_Mask, [&] { app.bakeLayerMask(layer, false); }},
        {ui.actionBake_Clip_Layer, [&] { app.bakeLayerMask(layer, true); }},
        {ui.actionDelete_Key, [&] { mUI->mCelTable->hitDelete(true); }},
    };
    // Kept outside the table because they can stop early: with no loop to remove and nothing to
    // loop, false leaves the repeat clock alone.
    if (&action == ui.actionCreate_Looplet || &action == ui.actionCreate_Bouncing_Looplet) {
        if (!celSelectionIsDeLoopable() && !celSelectionIsLoopable())
            return false;
        createLooplet(&action == ui.actionCreate_Bouncing_Looplet);
        return true;
    }
    if (&action == ui.actionClear_Layer_Mask)
        return clearLayerMask(app);
    // fillBlendMenu creates the blend entries afresh on each menu request, so they have no lasting
    // pointer to list in the table and are known by this tag.
    if (action.whatsThis() == "BlendMode") {
        setBlendMode(app, action.text());
        return true;
    }
    // The search does not stop at a match, so an action listed twice would run twice.
    for (const auto& [entry, command] : commands)
        if (entry == &action)
            command();
    return true;
}

void Timeline::duplicateLayer()
{
    FavelApp& app = FavelApp::instance();
    const Layer& source = currentLayer(app);
    const int64_t spot = source.getParentSpot();
    UndoLinker linker(app, "Duplicate Layer", false);
    // Index + 1 is the place directly above the source: a source at index 2 gets its copy at 3
    // under the same parent. Without a copy the current layer stays.
    if (Layer* copy = app.duplicateLayer(source.mNumber, parentOf(spot), indexOf(spot) + 1))
        app.setLayer(copy->mNumber);
}

void Timeline::addGroupWithSelection()
{
    if (!layerSelectionIsAllSiblingLayers()) {
        Loggin::instance()(LOG_ECHO, "Can't make a group out of these layers\n");
        return;
    }
    // Pointers, not numbers: layers can be renumbered along the way, and mNumber is read again
    // just before each move.
    std::vector<Layer*> layers;
    for (LayerRow* row : mUI->mLayerTable->getSelectedRows(true))
        layers.push_back(row->asLayer());
    Loggin::instance()(LOG_ECHO, "Creating group from %i selected layers\n", int(layers.size()));
    // Highest first: each goes in at the group's bottom, below the ones before it.
    std::stable_sort(layers.begin(), layers.end(), [](const Layer* a, const Layer* b) {
        // Positions 1, 4 and 6 are moved as 6, 4, 1, each to index 0, which leaves them as 1, 4, 6
        // from the bottom up.
        return LayerSelection::positionInParent(*a) > LayerSelection::positionInParent(*b);
    });
    FavelApp& app = FavelApp::instance();
    UndoLinker linker(app, "Create Group From Selection", false);
    Layer* group = app.addLayer(Layer::LayerGroup);
    if (!group)
        return;
    for (Layer* layer : layers)
        app.moveLayerTimeline(layer->mNumber, group->mNumber, 0);
}

void Timeline::deleteSelectedLayer() { FavelApp::instance().removeStuff(mUI->mLayerTable->getSelectedRows(false)); }

void Timeline::breakApartGroup()
{
    FavelApp& app = FavelApp::instance();
    Layer& group = currentLayer(app);
    const int64_t spot = group.getParentSpot();
    // The sign comes from the index half, so a group at index 0 under parent -1 has spot
    // 4294967295 and passes; only a negative index stops here.
    if (spot < 0)
        return;
    // Moving the last child each time to the group's own index keeps the order: for a group at
    // index 2 with children a, b and c, c lands at 2, b pushes it to 3, and a pushes both on,
    // giving a, b, c at 2, 3, 4.
    UndoLinker linker(app, "Break Apart Group", false);
    // One pass more than there are children, in case a move is refused.
    for (size_t pass = 0, passes = group.mChildren.size() + 1; pass < passes && !group.mChildren.empty(); ++pass)
        app.moveLayerTimeline(group.mChildren.back(), parentOf(spot), indexOf(spot));
    // Comes last, with the number read after the moves, which can change it.
    app.removeLayer(group.mNumber);
}

void Timeline::removeCelAndShift() { FavelApp::instance().removeCelAndShift(celHere(FavelApp::instance())); }

void Timeline::deleteCurrentFrame()
{
    FavelApp& app = FavelApp::instance();
    app.removeFrame(app.getCurrentFrame());
    host().refreshGUIInAMoment(300, false);
}
