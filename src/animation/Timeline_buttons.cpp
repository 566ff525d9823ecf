// The timeline's buttons: frames and the playhead, layers, masks and groups, the
// panel's own float, collapse and options buttons; and the deletion of what the
// focused table holds.
#include "animation/Timeline.h"

#include "commands/Akt.h"
#include "document/Favels.h"
#include "document/Layer.h"
#include "files/UndoLinker.h"
#include "foundation/Loggin.h"
#include "foundation/UtilAlerts.h"
#include "foundation/UtilGUIHooks.h"
#include "layers/ZwLayerTree.h"
#include "mainwindow/MainWindow.h"
#include "ui_Timeline.h"

#include <QApplication>
#include <QScrollBar>

namespace {

FavelApp& app() { return FavelApp::instance(); }

// The document's current layer, or the root while there is none.
Layer& currentLayer() { return *app().document().currentLayerOrRoot(); }

bool shiftHeld() { return QApplication::keyboardModifiers() & Qt::ShiftModifier; }

} // namespace

// Every button linked by connectControls arrives here and is told apart by sender(). The sender is
// offered to frameButton, then to layerButton, and goes to panelButton only when both return
// false, so a new button needs a branch in just one of the three.
void Timeline::button()
{
    if (mIgnoreSignals)
        return;
    // Taking the focus away ends an edit in the frame-count box. Its editingFinished leads through
    // sliderReleased to setFrameCount, so a typed count is applied before the button does its own
    // work on the frames.
    if (mUI->mFrameCountBox->hasFocus())
        mUI->mFrameCountBox->clearFocus();
    QObject* from = sender();
    if (!frameButton(from) && !layerButton(from))
        panelButton(from);
}

// True means that the button belongs here, not that something changed: a press on the
// previous-frame button at frame 0 still returns true, which keeps the sender from being offered
// to the other handlers.
bool Timeline::frameButton(QObject* from)
{
    FavelApp& f = app();
    // Frames count from 0, so with 24 frames last is 23.
    const int frame = f.getCurrentFrame(), last = f.getNumAnimationFrames() - 1;
    QScrollBar& bar = *mUI->mCelTable->horizontalScrollBar();
    if (from == mUI->mAddButton) {
        f.addFrame(1);
        updateUI();
    } else if (from == mUI->mAddNextButton) {
        f.addCelToRight(shiftHeld());
        updateUI();
    } else if (from == mUI->mFirstFrameButton) {
        f.setFrame(0);
        bar.setValue(0);
    } else if (from == mUI->mPrevFrameButton) {
        // The playhead stops at the ends: this test and the one against last keep it within 0 to
        // last, with no wrapping round.
        if (frame > 0)
            f.setFrame(frame - 1);
    } else if (from == mUI->mNextFrameButton) {
        if (frame < last)
            f.setFrame(frame + 1);
    } else if (from == mUI->mLastFrameButton) {
        f.setFrame(last);
        bar.setValue(bar.maximum());
    } else if (from == mUI->mLoopBox) {
        // clicked() comes after the box has toggled, so isChecked() is already the new state.
        f.getDocData().loopPlayback = mUI->mLoopBox->isChecked() ? 1 : 0;
        f.postRedraw("Animation Looping Toggled", true);
    } else if (from == mUI->mPlayButton) {
        playPause(true);
    } else {
        return false;
    }
    return true;
}

// Keeps the same contract as frameButton: true as soon as the sender is one of its buttons,
// whatever the action then does.
bool Timeline::layerButton(QObject* from)
{
    FavelApp& f = app();
    if (from == mUI->mAddLayerButton) {
        f.addLayer(Layer::LayerPlain);
        Util::updateGUIValues(true);
    } else if (from == mUI->mAddPixelLayerButton) {
        actionMenu(mUI->actionCreate_Blank_Image_Layer);
        Util::updateGUIValues(true);
    } else if (from == mUI->mCopyLayerButton) {
        duplicateLayer();
        updateUI();
        if (MainWindow* window = MainWindow::getMW())
            window->focusOnFavels();
    } else if (from == mUI->mAddGroupButton) {
        addGroup();
        updateUI();
    } else if (from == mUI->mAddMaskButton) {
        f.addMaskForLayer(currentLayer().mNumber);
        updateUI();
    } else if (from == mUI->mAddAdjustmentLayerButton) {
        Akt::doAction(Akt::NewLayerAdjustment, 1.0f);
    } else if (from == mUI->mClippedButton) {
        Layer& layer = currentLayer();
        // The properties are changed in a copy and handed over with the layer number, so the edit
        // goes through the application instead of being written straight into the layer.
        Layer::StaticProps props = layer.mStatic;
        props.clipped = mUI->mClippedButton->isChecked();
        f.setStaticLayerProperties(layer.mNumber, props, true);
        f.clearCache();
    } else if (from == mUI->mLayerOptionsButton) {
        // An adjustment layer opens the dialog on its effect 0, any other layer on none.
        const bool adjustment = currentLayer().mType == Layer::LayerAdjustment;
        showLayerProperties(adjustment ? 0 : -1);
    } else if (qobject_cast<QWidget*>(from) && static_cast<QWidget*>(from)->whatsThis() == "Root Cog") {
        // This button is known by its "What's This" text, not by a pointer in the form, so
        // changing that text would disconnect it. The dialog works on the current layer, hence -1
        // is made current for the call and the remembered layer is put back afterwards.
        const int remembered = f.getCurrentLayer();
        f.setLayer(-1);
        showLayerProperties(-1);
        f.setLayer(remembered);
    } else if (from == mUI->mRemoveButton_2) {
        hitDelete();
    } else {
        return false;
    }
    return true;
}

// A group of the selected layers when they are siblings, else the action's group.
void Timeline::addGroup()
{
    // One selected layer, or two under different parents, fail this test and take the action
    // instead.
    if (mUI->mLayerTable->getSelectedRows(true).size() >= 2 && layerSelectionIsAllSiblingLayers())
        addGroupWithSelection();
    else
        Akt::doAction(Akt::NewGroup, 1.0f);
}

// Last in the chain, so it returns nothing: a sender that no branch knows is ignored.
void Timeline::panelButton(QObject* from)
{
    if (from == mUI->mRefreshButton) {
        // The refreshes can make the tables emit signals, and the flag keeps the slots that test
        // it from taking those for user input. button() returns early while the flag is set, so it
        // is false on arrival here and can simply be cleared afterwards.
        mIgnoreSignals = true;
        mUI->mCelTable->refresh(true);
        mUI->mLayerTable->refresh(true);
        mIgnoreSignals = false;
    } else if (from == mUI->mFloatButton) {
        // The current state is the argument: a floating panel asks to be docked, a docked one to
        // float.
        setDocked(isFloating());
    } else if (from == mUI->mCollapseButton) {
        setCollapsed(!isCollapsed());
    } else if (from == mUI->mOptionsButton) {
        showAnimationSettings();
    }
}

// The layer properties dialog on the current layer, showing the post effect given
// (-1 none); the dialog may have changed the rows.
void Timeline::showLayerProperties(int effect)
{
    if (MainWindow* window = MainWindow::getMW())
        window->showLayerPropertiesWindow(false, effect);
    mUI->mLayerTable->_hierarchyMayHaveChanged();
    mUI->mCelTable->_hierarchyMayHaveChanged();
}

// The keyboard focus decides what is deleted. With the timeline hidden, a focus outside the cel
// and frame tables counts as the layer table's.
void Timeline::hitDelete()
{
    Loggin::instance()(LOG_ECHO, "Hit delete on the timeline\n");
    QWidget* focus = QApplication::focusWidget();
    if (focus == mUI->mCelTable) {
        mUI->mCelTable->hitDelete(false);
    } else if (focus == mUI->mFrameTable || focus == mUI->mFrameNumberTable) {
        // Only the frame table passes true, for its selection; the number table means the current
        // frame.
        if (!deleteFrames(focus == mUI->mFrameTable))
            return;
    } else if (!mShowTimeline || focus == mUI->mLayerTable) {
        mUI->mLayerTable->hitDelete(false);
    }
    Util::updateGUIValues(true);
}

// The frame table deletes its selected frames, the frame-number table the current
// one, after asking. False when there is one frame only, which is never deleted.
bool Timeline::deleteFrames(bool selected)
{
    FavelApp& f = app();
    if (f.getNumAnimationFrames() <= 1) {
        f.showWarning("Can't delete the only frame");
        return false;
    }
    const QModelIndexList indexes = mUI->mFrameTable->selectionModel()->selectedIndexes();
    const bool several = selected && indexes.size() > 1;
    // A refusal also returns true, since false is kept for the single frame; hitDelete then
    // refreshes the interface although nothing was removed.
    if (!Util::showAlert(several ? "Delete the selected frames?" : "Delete the selected frame?", true))
        return true;
    if (!selected) {
        f.removeFrame(f.getCurrentFrame());
    } else {
        // The columns are copied out as plain numbers before the first removal, because model
        // indexes need not stay valid while frames disappear.
        std::vector<int> columns;
        for (const QModelIndex& index : indexes)
            columns.push_back(index.column());
        // Ties the separate removals together into one undo step.
        UndoLinker linker(f, "Delete Frames", false);
        for (size_t i = 0; i < columns.size(); ++i) {
            const int before = f.getNumAnimationFrames();
            f.removeFrame(columns[i]);
            // A frame the document kept leaves the later columns where they are.
            if (f.getNumAnimationFrames() == before)
                continue;
            // A removal moves the frames to its right one place left, so pending columns above it
            // drop by one. For columns 2, 5, 3: removing 2 leaves 4 and 2 to do; removing 4 leaves
            // 2 as it is. The selection can therefore come in any order.
            for (size_t later = i + 1; later < columns.size(); ++later)
                columns[later] -= columns[later] > columns[i] ? 1 : 0;
        }
    }
    updateIconForFrame(-1);
    return true;
}
