/*
 * Builds a transform's matrix and resets a tool's three records.
 */
#include "tools/TransformTool.h"

#include "foundation/AffineMatrix.h"

using QMath::Matrix;
using QMath::Vec3;

Matrix Transform::toMatrix(Vec3 axis) const
{
    const Vec3 about(axis.x, axis.y, 0.0f);
    // The rightmost factor acts first. With axis (2, 0) and scale 2, point (3, 0) goes to (4, 0).
    return QMath::translation(position) * QMath::translation(about) * Matrix(angle, Vec3(0, 0, 1)) *
           QMath::scaling(scale.x, scale.y) * QMath::translation(-about);
}

void TransformTool::initTransform()
{
    mStartTransform = mRawTransform = mConstrainedTransform = Transform();
}
