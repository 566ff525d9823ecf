#pragma once
// The timeline dock: layers by frames, their cels, and playback.
#include "animation/ScrollbarLocker.h"
#include "animation/TimelineKeys.h"
#include "foundation/QMath.h"
#include "layers/LayerTreeTimeline.h"
#include "panels/TykDockable.h"

#include <memory>
#include <vector>

class ZwLayerTree;

// STAND-IN: for the timeline dock; a dockable named "Timeline" that collapses and
// docks in the area of its view (its own row in the timeline view, the side column
// in layers-only view) and holds the layer tree beside the cel table (shown in the
// timeline view only), scrolled together and with the panel's key filters, without
// its form, frame tables, marks or frame clock yet, keeping only whether it plays.
class Timeline : public TykDockable, public LayerTreeTimeline, public TimelineKeyTarget {
    Q_OBJECT
public:
    Timeline(PanelHost& host, QWidget* parent);
    ~Timeline() override;

    // Starts or stops playback.
    void playPause(bool) { mPlaying = !mPlaying; }
    bool isPlaying() const { return mPlaying; }
    ZwLayerTree* getCelTable() const { return mCelTable; }
    ZwLayerTree* getLayerTable() const { return mLayerTable; }
    void updateIconForFrame(int) {}
    // The option --hide26; the stand-in has no pixel-layer button or actions to hide.
    void hide26Stuff() {}
    // Docks in the area of its view, or floats (the window does it).
    void setDocked(bool docked);
    // Puts the panel into the view the document's show-timeline flag chooses.
    void refreshShape() {}
    void fixDragon() {}
    // Recomputes its size limits.
    void updateSize() {}
    // The tick's step; there is no frame clock to advance yet.
    using TykDockable::update;
    void update(float) {}

    std::vector<TykDockArea*> getValidDockWidgets() override;
    std::string getClassName() override { return "Timeline"; }
    // Refreshes the trees and follows the current layer and frame.
    void updateUI() override;
    void setCollapsed(bool collapsed) override;
    bool isCollapsed() override { return mCollapsed; }

    // What the trees read of the timeline: thumbnails at 64 pixels high (the cel
    // size slider's place), no marks or tween pictures, no overlays yet.
    int celColumnWidth() const override;
    int celRowHeight() const override;
    bool drawTableAsDots() const override { return false; }
    QPixmap celIcon(int cel) const override;
    QPixmap layerIcon(const Layer& layer, int frame) const override;
    // The layer tree's icon size for the export area's aspect in the current view,
    // at which the layers keep their thumbnails.
    QMath::IVec2 layerIconSize() const;
    QPixmap mark(Mark) const override { return QPixmap(); }
    QPixmap tweenIcon(int) const override { return QPixmap(); }
    bool ignoringSignals() const override { return mIgnoreSignals; }
    void setIgnoreSignals(bool ignore) override { mIgnoreSignals = ignore; }
    void doExtraDrawing(QWidget*) override {}
    QColor definedColor(const std::string& name) const override;
    QObject* rowControls() override { return this; }

    // What the key filters ask: the canvas's selection, keys and redraw, and deletion.
    bool canvasHasSelection() const override;
    void canvasKey(QKeyEvent& event, bool release) override;
    void flagCanvasRedraw() override;
    void deleteSelectionOf(QObject* view) override;

public slots:
    // STAND-IN: for the row controls' handlers (visibility, lock, onion skin, the
    // property switches and the document's cog); they change nothing yet.
    void boolHit(bool on) { checkboxHit(on ? 1 : 0); }
    void checkboxHit(int) {}
    void button() {}

private:
    ZwLayerTree* mLayerTable;
    ZwLayerTree* mCelTable;
    TimelineEventFilter mKeyFilter{*this};
    std::vector<std::unique_ptr<TLZurez>> mViewKeyFilters;
    std::unique_ptr<ScrollbarLocker> mTreeScrolling; // the two trees' vertical bars
    bool mIgnoreSignals = false;
    bool mPlaying = false;
    bool mCollapsed = false;
};
