// The flat per-frame view of a layer's built-in sets: its groups, its transform
// and its 55-byte record.
#include "document/Layer.h"

#include "foundation/AffineMatrix.h"
#include "foundation/UtilBinary.h"

#include <cmath>

namespace {
using DynamicProps = Layer::DynamicProps;

// Bounds for setTransform: a scale must lie above the lower one and may equal the upper one.
constexpr float kMinScale = 0.0001f;
constexpr float kMaxScale = 10000.0f;

// The one place that lists which fields make up a group. copyKeyData and resetProperty both rely
// on it, so a field added to a group must be added here too. An unknown group copies nothing.
void copyGroup(int group, const DynamicProps& from, DynamicProps& to)
{
    switch (group) {
    case DynamicProps::OpacityGroup:
        to.opacityKey = from.opacityKey;
        to.opacityTween = from.opacityTween;
        to.opacity = from.opacity;
        break;
    case DynamicProps::GlowGroup:
        to.glowKey = from.glowKey;
        to.glowTween = from.glowTween;
        to.glow = from.glow;
        break;
    case DynamicProps::TransformGroup:
        to.transformKey = from.transformKey;
        to.transformTween = from.transformTween;
        to.x = from.x;
        to.y = from.y;
        to.angle = from.angle;
        to.scaleX = from.scaleX;
        to.scaleY = from.scaleY;
        break;
    case DynamicProps::GridGroup:
        to.gridKey = from.gridKey;
        to.gridTween = from.gridTween;
        to.gridColor = from.gridColor;
        to.gridWidth = from.gridWidth;
        break;
    default:
        break;
    }
}

// Columns lie four floats apart, so column 1 is m[4], m[5] and m[6]. The length of an axis column
// is the scale along that axis, whatever the rotation.
float columnLength(const QMath::Matrix& m, int column)
{
    return QMath::Vec3(m[column * 4], m[column * 4 + 1], m[column * 4 + 2]).length();
}
} // namespace

// Floats are compared exactly, so the smallest change counts as a difference, and a NaN makes a
// value unequal even to itself.
bool DynamicProps::operator==(const DynamicProps& o) const
{
    return opacityKey == o.opacityKey && opacityTween == o.opacityTween && opacity == o.opacity &&
           glowKey == o.glowKey && glowTween == o.glowTween && glow == o.glow && transformKey == o.transformKey &&
           transformTween == o.transformTween && x == o.x && y == o.y && angle == o.angle && scaleX == o.scaleX &&
           scaleY == o.scaleY && gridKey == o.gridKey && gridTween == o.gridTween && gridColor == o.gridColor &&
           gridWidth == o.gridWidth;
}

void DynamicProps::copyKeyData(const DynamicProps& other)
{
    // Indexed by Group, so the order must match the enum. Groups without a key in other keep their
    // present values here.
    const bool keys[] = {other.opacityKey, other.glowKey, other.transformKey, other.gridKey};
    for (int group = OpacityGroup; group <= GridGroup; ++group) {
        if (keys[group])
            copyGroup(group, other, *this);
    }
}

void DynamicProps::resetProperty(int group, bool keyOnly)
{
    if (group == AllGroups) {
        for (int g = OpacityGroup; g <= GridGroup; ++g)
            resetProperty(g, keyOnly);
        return;
    }
    if (!keyOnly) {
        // The defaults carry no key and tween 0, so a full reset clears those along with the
        // values.
        copyGroup(group, DynamicProps(), *this);
        return;
    }
    bool* keys[] = {&opacityKey, &glowKey, &transformKey, &gridKey};
    if (group >= OpacityGroup && group <= GridGroup)
        *keys[group] = false;
}

// The rightmost factor acts first: pivot to the origin, scale, rotate, then back to the pivot plus
// the move. With pivot (10, 0), x = 5 and scaleX = 2, the point (12, 0) goes to 2, then 4, then
// 19.
QMath::Matrix DynamicProps::getTransform(QMath::Vec3 pivot) const
{
    QMath::Matrix m = QMath::translation(QMath::Vec3(x + pivot.x, y + pivot.y, 0));
    if (angle != 0.0f)
        m = m * QMath::Matrix(angle, QMath::Vec3(0, 0, 1));
    // A zero on either axis leaves out both scales, so the matrix stays invertible: 0 by 3 is
    // treated as 1 by 1.
    if ((scaleX != 1.0f || scaleY != 1.0f) && scaleX * scaleY != 0.0f) {
        QMath::Matrix scale;
        scale[0] = scaleX;
        scale[5] = scaleY;
        m = m * scale;
    }
    return m * QMath::translation(QMath::Vec3(-pivot.x, -pivot.y, 0));
}

void DynamicProps::setTransform(const QMath::Matrix& m, QMath::Vec3 pivot)
{
    const float sx = columnLength(m, 0), sy = columnLength(m, 1);
    // Written as a negated "all in range" so that a NaN length, which fails every comparison, is
    // turned away as well.
    if (!(sx > kMinScale && sy > kMinScale && sx <= kMaxScale && sy <= kMaxScale))
        return;
    scaleX = sx;
    scaleY = sy;
    float second = 0.0f, third = 0.0f;
    m.getAngles(angle, second, third);
    // Built with the new scale and angle but the old move. The move adds directly to elements 12
    // and 13, so one correction is enough: if the rebuilt matrix has 30 where m has 42, x grows by
    // 12.
    const QMath::Matrix rebuilt = getTransform(pivot);
    x -= rebuilt[12] - m[12];
    y -= rebuilt[13] - m[13];
}

// The 55 bytes are 1 for the version, 5 each for opacity and glow, 21 for the transform, 3 tweens
// and 20 for the grid's colour and width. The grid's key and tween have no place in this layout.
BinaryData DynamicProps::toData() const
{
    Util::ByteWriter out(kRecordBytes);
    Util::writeByte(char(kRecordVersion), out);
    Util::writeFloat32(opacity, out);
    Util::writeByte(opacityKey ? 1 : 0, out);
    Util::writeFloat32(glow, out);
    Util::writeByte(glowKey ? 1 : 0, out);
    for (float v : {x, y, angle, scaleX, scaleY})
        Util::writeFloat32(v, out);
    Util::writeByte(transformKey ? 1 : 0, out);
    for (int tween : {opacityTween, glowTween, transformTween})
        Util::writeByte(char(tween), out);
    for (int c = 0; c < 4; ++c)
        Util::writeFloat32(gridColor[c], out);
    Util::writeFloat32(gridWidth, out);
    return out.toBinaryData();
}

bool DynamicProps::fromData(const char* data, unsigned int length)
{
    Util::ByteReader in(data, length);
    // Reading into a copy leaves this object untouched when the record ends early, and fields the
    // version lacks keep their present values. Version 1 needs 32 bytes, version 2 needs 35 and
    // version 3 all 55.
    DynamicProps d = *this;
    const int version = uint8_t(Util::readByte(in));
    d.opacity = Util::readFloat32(in);
    d.opacityKey = Util::readByte(in) != 0;
    d.glow = Util::readFloat32(in);
    d.glowKey = Util::readByte(in) != 0;
    for (float* v : {&d.x, &d.y, &d.angle, &d.scaleX, &d.scaleY})
        *v = Util::readFloat32(in);
    d.transformKey = Util::readByte(in) != 0;
    if (version >= 2) {
        for (int* tween : {&d.opacityTween, &d.glowTween, &d.transformTween})
            *tween = Util::readByte(in);
    }
    if (version >= 3) {
        for (int c = 0; c < 4; ++c)
            d.gridColor[c] = Util::readFloat32(in);
        d.gridWidth = Util::readFloat32(in);
    }
    if (!in.ok())
        return false;
    *this = d;
    return true;
}
