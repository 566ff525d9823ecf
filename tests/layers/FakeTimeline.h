#pragma once
// A timeline for the layer trees' tests: cells 30 wide and rows 40 high, thumbnails,
// marks and tween pictures as solid squares of their own colours, the window's
// colours fixed; it records what the row buttons send.
#include "layers/LayerTreeTimeline.h"

#include <QObject>

#include <string>
#include <vector>

class FakeTimeline : public QObject, public LayerTreeTimeline {
    Q_OBJECT
public:
    static QColor markColour(Mark m) { return QColor::fromHsv(40 * int(m), 255, 255); }
    static QColor tweenColour(int type) { return QColor::fromHsv(200 + 10 * type, 255, 200); }

    int celColumnWidth() const override { return columnWidth; }
    int celRowHeight() const override { return rowHeight; }
    bool drawTableAsDots() const override { return dots; }
    QPixmap celIcon(int cel) const override { return solid(12, QColor(0, 0, 255)); }
    QPixmap layerIcon(const Layer&, int) const override { return solid(12, QColor(0, 200, 0)); }
    QPixmap mark(Mark which) const override { return solid(8, markColour(which)); }
    QPixmap tweenIcon(int type) const override { return solid(8, tweenColour(type)); }
    bool ignoringSignals() const override { return ignore; }
    void setIgnoreSignals(bool on) override { ignore = on; }
    void doExtraDrawing(QWidget*) override { ++overlays; }
    // Accent (255, 0, 255); cel background (40, 40, 40); fade white at alpha 128.
    QColor definedColor(const std::string& name) const override;
    QObject* rowControls() override { return this; }

    static QPixmap solid(int side, const QColor& colour);

    int columnWidth = 30;
    int rowHeight = 40;
    bool dots = false;
    bool ignore = false;
    int overlays = 0;
    std::vector<std::string> hits; // "<whatsThis> <LayerID> <PropertyID> <value>"

public slots:
    void boolHit(bool on) { record(on ? 1 : 0); }
    void checkboxHit(int state) { record(state); }
    void button() { record(-1); }

private:
    void record(int value);
};

