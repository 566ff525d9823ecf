#pragma once
// What the layer tree and the cel table read of the timeline that holds them: its
// cell sizes, dots mode, thumbnails and marks, its signal guard and overlays, the
// window's named colours it passes on, and the receiver of the row buttons. The
// timeline installs itself; without one the trees answer as they do before the
// timeline exists (no pictures, 180 x 500 rows, background-only cells).
#include <QColor>
#include <QPixmap>

#include <string>

class Layer;
class QObject;
class QWidget;

class LayerTreeTimeline {
public:
    enum Mark { CelFilled, CelEmpty, LoopRewind, LoopApproach };

    static LayerTreeTimeline* installed();
    // Null uninstalls.
    static void install(LayerTreeTimeline* timeline);

    virtual int celColumnWidth() const = 0;
    virtual int celRowHeight() const = 0;
    virtual bool drawTableAsDots() const = 0;
    // The thumbnail of the cel of that number; null when there is none.
    virtual QPixmap celIcon(int cel) const = 0;
    // The layer's own preview for a frame; null when there is none.
    virtual QPixmap layerIcon(const Layer& layer, int frame) const = 0;
    virtual QPixmap mark(Mark which) const = 0;
    // The small picture of a tween type.
    virtual QPixmap tweenIcon(int type) const = 0;
    // While set, the timeline's slots ignore the signals the trees send.
    virtual bool ignoringSignals() const = 0;
    virtual void setIgnoreSignals(bool ignore) = 0;
    // The timeline's overlays over a table, after its items.
    virtual void doExtraDrawing(QWidget* table) = 0;
    // A colour of the window's style sheet by name.
    virtual QColor definedColor(const std::string& name) const = 0;
    // Has the slots boolHit(bool), checkboxHit(int) and button().
    virtual QObject* rowControls() = 0;
    // The picture a drag of the layer's row (frame -1) or of its cell at a frame shows
    // out of the tree; null for none.
    virtual QPixmap dragIcon(const QWidget& tree, const Layer& layer, int frame) const { return QPixmap(); }
    // Repaints the timeline's overlays (the sub-loop brackets) at once.
    virtual void repaintNow() {}

protected:
    ~LayerTreeTimeline() = default;
};
