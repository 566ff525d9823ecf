#pragma once
// The colour wheel drawn over the canvas: a hue ring, a triangle of the pure hue,
// white and black, the foreground and background swatches, swap, black-and-white and
// close buttons, and the palette's recent colours on an arc below. It edits the
// foreground colour directly; dragging between the triangle and the ring moves it.
// Positions are window pixels with y upward; the wheel's own are from its centre.
#include "panels/CanvasWidget.h"

// Barycentric weights (u, v, w) of a, b and c for p.
QMath::Vec3 Barycentric(QMath::Vec3 p, QMath::Vec3 a, QMath::Vec3 b, QMath::Vec3 c);

class CircleColorPicker : public CanvasWidget {
public:
    // What lies at a point of the wheel.
    enum Zone {
        None = 0,
        Triangle = 1,
        Ring = 2,
        Handle = 3,
        Swap = 4,
        BlackWhite = 5,
        Recent = 6,
        Close = 7,
        Swatches = 9,
    };

    CircleColorPicker();

    int getCursor(bool preciseCursors) override;
    void update(float dt) override;
    void mouseMove(QMath::Vec3 position) override;
    bool click(bool down) override;
    bool mouseIsOn(QMath::Vec3 position) override;
    void draw() override;

    int whatsThisDo(QMath::IVec2 p) const;
    void mouseDown(QMath::IVec2 p);
    // position: an absolute overlay position.
    void mouseDrag(QMath::IVec2 position);
    void mouseUp();
    // Takes c as the wheel's colour and writes it to the painting colour.
    void setColor(QMath::Vec4 c);
    QMath::Vec4 getRGBColor() const;
    QMath::IVec2 triPosForCurrentColor() const;
    QMath::IVec2 posOnPalette(int i) const;
    int getPaletteColorUnderMouse() const;

    float mHue = 0.0f;
    float mSaturation = 0.5f;
    float mValue = 0.5f;
    float mInnerRadius = 120.0f;
    float mOuterRadius = 140.0f;
    int mColorSwatchRadius = 30;
    int mBackSwatchRadius = 15;
    QMath::IVec2 mPressPos;
    int mDragZone = None;
    QMath::IVec2 mColorSwatchPos{-98, 151};
    QMath::IVec2 mBackSwatchPos{-58, 161};
    QMath::IVec2 mSwapPos{-33, 186};
    QMath::IVec2 mBWPos{-140, 140};
    QMath::IVec2 mClosePos{140, 140};
    int mCloseRadius = 12;
    int mRecentRadius = 15;

private:
    // The triangle's corners: pure hue, white, black.
    QMath::Vec3 hueCorner() const;
    QMath::Vec3 whiteCorner() const;
    QMath::Vec3 blackCorner() const;
    int recentCount() const;
    QMath::IVec2 relativeMouse() const;
    // The painting colour the wheel shows: the foreground colour or grey, alpha 1.
    QMath::Vec4 foreground() const;
    void dragTriangle(QMath::IVec2 q);
};
