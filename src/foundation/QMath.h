#pragma once
// The small value types used everywhere: float vectors (points, directions,
// colours), integer cell and pixel coordinates, a column-major 4x4 matrix and a
// quaternion. Members that carry decisions are in QMath.cpp; the colour members
// of Vec4 are with the colour maths in src/color/.
#include <cmath>
#include <string>

namespace QMath {

struct Vec3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;

    Vec3() = default;
    Vec3(float x, float y, float z = 0.0f) : x(x), y(y), z(z) {}
    // The blend a * (1 - t) + b * t.
    Vec3(const Vec3& a, const Vec3& b, float t)
        : x(a.x + (b.x - a.x) * t), y(a.y + (b.y - a.y) * t), z(a.z + (b.z - a.z) * t) {}

    Vec3 operator+(const Vec3& o) const { return Vec3(x + o.x, y + o.y, z + o.z); }
    Vec3 operator-(const Vec3& o) const { return Vec3(x - o.x, y - o.y, z - o.z); }
    Vec3 operator-() const { return Vec3(-x, -y, -z); }
    Vec3 operator*(float s) const { return Vec3(x * s, y * s, z * s); }
    Vec3 operator/(float s) const { return Vec3(x / s, y / s, z / s); }
    Vec3& operator+=(const Vec3& o) { return *this = *this + o; }
    Vec3& operator-=(const Vec3& o) { return *this = *this - o; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    Vec3& operator/=(float s) { return *this = *this / s; }
    bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Vec3& o) const { return !(*this == o); }
    float& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }
    float operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }

    float dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    Vec3 cross(const Vec3& o) const { return Vec3(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x); }
    float lengthSquared() const { return dot(*this); }
    float length() const { return std::sqrt(lengthSquared()); }
    // Makes the vector unit length (a zero vector stays zero); returns the old length.
    float normalize();

    // Distance from p to the line through origin along direction; the nearest point
    // on the line goes to closest when given.
    static float pointRayDistance(Vec3 p, Vec3 origin, Vec3 direction, Vec3* closest);
    // The same for the segment from start to start + direction.
    static float pointRayDistanceLimited(Vec3 p, Vec3 start, Vec3 direction, Vec3* closest);
    // The ray parameter where the ray meets segment a-b, or -1.
    static float raySegmentIntersectionTime(Vec3 origin, Vec3 direction, Vec3 a, Vec3 b);
};

inline Vec3 operator*(float s, const Vec3& v) { return v * s; }

// As a colour: r, g, b, a in x, y, z, w, nominally 0..1; as an HSV colour: hue
// in degrees, saturation, value, alpha.
struct Vec4 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;

    Vec4() = default;
    Vec4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    Vec4(const Vec3& v, float w) : x(v.x), y(v.y), z(v.z), w(w) {}

    Vec3 xyz() const { return Vec3(x, y, z); }
    Vec4 operator+(const Vec4& o) const { return Vec4(x + o.x, y + o.y, z + o.z, w + o.w); }
    Vec4 operator-(const Vec4& o) const { return Vec4(x - o.x, y - o.y, z - o.z, w - o.w); }
    Vec4 operator*(float s) const { return Vec4(x * s, y * s, z * s, w * s); }
    Vec4 operator/(float s) const { return Vec4(x / s, y / s, z / s, w / s); }
    Vec4& operator+=(const Vec4& o) { return *this = *this + o; }
    Vec4& operator*=(float s) { return *this = *this * s; }
    bool operator==(const Vec4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    bool operator!=(const Vec4& o) const { return !(*this == o); }
    float& operator[](int i) { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
    float operator[](int i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
    float dot(const Vec4& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }

    // Colour members (src/color/ColorMath.cpp).
    // Sets this to the RGB colour of hue (degrees, any value), saturation and value; alpha 1.
    void makeHSVColor(float hue, float saturation, float value);
    static Vec4 RGBToHSV(const Vec4& color);
    // Replace one HSV component, keeping the other two and alpha.
    void setHue(float hue);
    void setSaturation(float saturation);
    void setValue(float value);
    static Vec4 HSVLerp(const Vec4& a, const Vec4& b, float t);
    // Eight lower-case hexadecimal digits rrggbbaa, each channel clamped to 0..1.
    std::string toZiz() const;
};

inline Vec4 operator*(float s, const Vec4& v) { return v * s; }

// Cell and pixel coordinates.
struct IVec2 {
    int x = 0, y = 0;

    IVec2() = default;
    IVec2(int x, int y) : x(x), y(y) {}

    IVec2 operator+(const IVec2& o) const { return IVec2(x + o.x, y + o.y); }
    IVec2 operator-(const IVec2& o) const { return IVec2(x - o.x, y - o.y); }
    IVec2 operator*(int s) const { return IVec2(x * s, y * s); }
    IVec2& operator+=(const IVec2& o) { return *this = *this + o; }
    IVec2& operator-=(const IVec2& o) { return *this = *this - o; }
    bool operator==(const IVec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const IVec2& o) const { return !(*this == o); }
    bool operator<(const IVec2& o) const { return y < o.y || (y == o.y && x < o.x); }
};

// A compact 16-bit point (outline segments).
struct SVec2 {
    short x = 0, y = 0;

    SVec2() = default;
    SVec2(short x, short y) : x(x), y(y) {}
    bool operator==(const SVec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const SVec2& o) const { return !(*this == o); }
};

// Four integers, e.g. a rectangle.
struct IVec4 {
    int x = 0, y = 0, z = 0, w = 0;

    IVec4() = default;
    IVec4(int x, int y, int z, int w) : x(x), y(y), z(z), w(w) {}
    bool operator==(const IVec4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    bool operator!=(const IVec4& o) const { return !(*this == o); }
};

// A quaternion, its four floats in the order w, x, y, z; new ones are the identity.
struct Quat {
    float w = 1.0f, x = 0.0f, y = 0.0f, z = 0.0f;

    Quat() = default;
    Quat(float w, float x, float y, float z) : w(w), x(x), y(y), z(z) {}
    bool operator==(const Quat& o) const { return w == o.w && x == o.x && y == o.y && z == o.z; }
};

// Column-major: element (row r, column c) is m[c * 4 + r]; 0..2 the image of the
// x axis, 4..6 of y, 8..10 of z, 12..14 the translation. New matrices are the identity.
struct Matrix {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    Matrix() = default;
    // The right-handed rotation by an angle in degrees about an axis.
    Matrix(float degrees, Vec3 axis);

    float& operator[](int i) { return m[i]; }
    float operator[](int i) const { return m[i]; }
    bool operator==(const Matrix& o) const;
    bool operator!=(const Matrix& o) const { return !(*this == o); }

    // m * (p, 1), no perspective divide.
    Vec3 xformPt(const Vec3& p) const
    {
        return Vec3(m[12] + p.x * m[0] + p.y * m[4] + p.z * m[8], m[13] + p.x * m[1] + p.y * m[5] + p.z * m[9],
                    m[14] + p.x * m[2] + p.y * m[6] + p.z * m[10]);
    }
    Vec3 xformVec(const Vec3& v) const
    {
        return Vec3(v.x * m[0] + v.y * m[4] + v.z * m[8], v.x * m[1] + v.y * m[5] + v.z * m[9],
                    v.x * m[2] + v.y * m[6] + v.z * m[10]);
    }
    // this * o: transforms by o first, then by this.
    Matrix operator*(const Matrix& o) const;
    // this = this * o, and this = o * this, on the 2-D affine elements 0, 1, 4, 5, 12, 13 only.
    void postMult23(const Matrix& o);
    void preMult23(const Matrix& o);
    float determ() const;
    // The inverse; a matrix whose determinant is below 0.00001 in magnitude comes back unchanged.
    Matrix inverse() const;
    // Three angles in degrees read back from the upper 3x3 part; all 0 for a degenerate matrix.
    void getAngles(float& first, float& second, float& third) const;
};

} // namespace QMath
