#pragma once
// The layer transform: moves, turns and scales the current layer's keyed transform
// at the current frame about a pivot the user can drag. It changes no cell or pixel:
// it writes the layer's position, angle and scale as a key at the frame, and the
// layer's pivot. Its overlay keeps one size on the screen.
//
// Positions arrive in the layer's local space with y down; the tool works with y up,
// where the layer matrix maps local space to canvas space.
#include "foundation/ImageData.h"
#include "tools/TransformTool.h"

class Layer;

class LayerTransformTool : public TransformTool {
public:
    // What a drag does.
    enum Mode { ModeNone = 0, ModeMove = 1, ModeRotate = 2, ModeScale = 3, ModeScaleX = 4, ModeScaleY = 5, ModePivot = 6 };

    // The overlay's size against the handle picture's, and the pivot disc's radius in screen pixels.
    static constexpr float gLTTOverlayScale = 0.5f;
    static constexpr float gPivotRadius = 25.0f;

    LayerTransformTool();

    void mouseDown(QMath::Vec3 pos, bool rightButton) override;
    void mouseUp(QMath::Vec3 pos, bool rightButton) override;
    void mouseDrag(QMath::Vec3 from, QMath::Vec3 to) override;
    std::string name() override { return "Layer Transform"; }
    void drawOverlay() override;
    // Command steps to the next grid position; otherwise ten screen pixels.
    void nudge(QMath::IVec2 dir) override;
    int getCursor(bool precise) override;
    bool interrupt(Interrupt reason) override;
    void switchTo(bool temporary) override;
    void switchAway(bool temporary) override;
    // Eases the view toward the pivot for a while after the tool or layer changes.
    bool update(float dt) override;
    Transform applyConstraints(Transform t) const override;

    // The pivot in local space: the stored one once the layer has a transform, else
    // the centre of the cel's content, else of the canvas.
    QMath::Vec3 getLocalPivot(bool ignoreStored) const;
    int getModeForMousePos(QMath::Vec3 pos) const;
    // Constrains and writes the transform key; force writes it unchanged too and
    // closes the drag's undo step.
    void transformLayer(QMath::Vec3 position, float angle, QMath::Vec3 scale, bool force);
    void adjustLayer(QMath::Vec3 delta, float deltaAngle);
    // A new pivot that leaves the layer where it is at the frame.
    void movePivot(QMath::Vec3 pivot);
    void recenterPivot() { movePivot(getLocalPivot(true)); }
    void resetTransform();
    void alignTransformToGrid();
    void updateUIScale();

    // Only its size is read: the handle box is half as large on the screen.
    ImageData mHandleImage;
    int mMoveMode = ModeNone;
    int mHoverMode = ModeNone;
    QMath::Matrix mMatrixAtDown;
    float mUIScale = 1.0f;
    float mUIAspect = 1.0f;
    int mLastLayer = 0;
    float mLastZoom = 0.0f;
    float mAutoPanTimer = -1.0f;
    bool mSwitchedAwayTemporarily = false;
    // The press answered No to switching the transform row on: the drag does nothing.
    bool mRefused = false;

private:
    // Whether the drag may change the layer: the transform row on, asked once at the press.
    bool transformRowOn();
    void drawHandles(float zoom) const;
};
