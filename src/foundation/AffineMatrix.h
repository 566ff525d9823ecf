#pragma once
// The plain affine matrices the document's transforms are built from.
#include "foundation/QMath.h"

namespace QMath {

// The translation by t.
inline Matrix translation(Vec3 t)
{
    Matrix m;
    m[12] = t.x;
    m[13] = t.y;
    m[14] = t.z;
    return m;
}

// The scaling of x and y by their factors.
inline Matrix scaling(float x, float y)
{
    Matrix m;
    m[0] = x;
    m[5] = y;
    return m;
}

} // namespace QMath
