#pragma once
// The shared base of the transform tools: the transform record with its matrix, and
// the three records a drag keeps (where it began, where the mouse takes it, and what
// the constraints make of that, which is what is shown and applied).
#include "tools/ToolBase.h"

struct Transform {
    QMath::Vec3 position;
    // Degrees about z; a positive angle turns the x axis toward the y axis.
    float angle = 0.0f;
    // x and y are used; z is carried along.
    QMath::Vec3 scale{1.0f, 1.0f, 1.0f};
    // The layer transform's pivot; the other tools leave it at 0.
    QMath::Vec3 pivot;

    // p goes to position + axis + R(S(p - axis)): scaled and turned about the axis
    // point (its z ignored), then shifted.
    QMath::Matrix toMatrix(QMath::Vec3 axis) const;
    bool operator==(const Transform& o) const
    {
        return position == o.position && angle == o.angle && scale == o.scale && pivot == o.pivot;
    }
    bool operator!=(const Transform& o) const { return !(*this == o); }
};

class TransformTool : public ToolBase {
public:
    TransformTool() { initTransform(); }
    // All three records back to the identity.
    void initTransform();
    // What the raw transform becomes under the snapping rules of the tool.
    virtual Transform applyConstraints(Transform t) const = 0;

    Transform mStartTransform;
    Transform mRawTransform;
    Transform mConstrainedTransform;
};
