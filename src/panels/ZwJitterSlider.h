#pragma once
// A snapping slider with two handles below the groove that show and edit a range
// around the value (a "jitter" half-width), or in ranged mode a low and high pair.
#include "panels/ZwSnappingSlider.h"

#include <QSize>

class ZwJitterSlider : public ZwSnappingSlider {
    Q_OBJECT
public:
    explicit ZwJitterSlider(QWidget* parent = nullptr);

    void setRangedMode(bool ranged);
    // The range ends in adjusted units, within the slider's range.
    float lowValue();
    float highValue();
    void setValueByRange(float a, float b);
    int getJitterHandleX(bool right);
    QSize jitterHandleSize() const;

    float mJitter = 100.0f; // half the range's width, slider units
    int mDragHandle = 0;    // 0 none, 1 left, 2 right
    int mGrabOffset = 0;
    int mPressOffset = 0;
    int mPressX = 0;
    bool mRangedMode = false;

signals:
    // While a handle is dragged: the half-width in adjusted units, without the curve.
    void jitterChanged(const double& amount);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Where the value sits along the slider, 0..1.
    float fraction() const;
    // The adjusted value clamped to the slider's adjusted range.
    float clampToRange(float adjusted);
    int handleHit(int x, int y);
    void dragRange(int x);
    void dragJitter(int x);
};
