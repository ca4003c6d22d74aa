// SPDX-License-Identifier: MIT
#include "platform/core/Math.hpp"

#include <algorithm>
#include <numbers>

namespace Platform {
namespace {

// Builds rotations from angles, turns them back into angles, and composes, applies and inverts
// affine matrices. Angles come in and go out in degrees and are radians only around the
// trigonometric calls. ToMatrix is the shared step: EulerAngles reads angles out of its result and
// TRS scales its columns. Euler and EulerAngles rely on the same Y * X * Z order, so a change to
// one needs the same change in the other.
constexpr float DegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float RadToDeg = 180.0f / std::numbers::pi_v<float>;

// fmod keeps the sign of its input, so -90 stays -90 and becomes 270 here, while 725 gives 5.
float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    // fmod of a tiny negative value plus 360 rounds to 360 itself.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

// Rotation matrix of a unit quaternion, r[row][col].
void ToMatrix(const Quaternion& q, float r[3][3]) {
    // The formula holds for unit length only; another length would add scaling or skew to the
    // matrix.
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r[0][0] = 1 - 2 * (yy + zz);
    r[0][1] = 2 * (xy - wz);
    r[0][2] = 2 * (xz + wy);
    r[1][0] = 2 * (xy + wz);
    r[1][1] = 1 - 2 * (xx + zz);
    r[1][2] = 2 * (yz - wx);
    r[2][0] = 2 * (xz - wy);
    r[2][1] = 2 * (yz + wx);
    r[2][2] = 1 - 2 * (xx + yy);
}

}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const float length = axis.Length();
    if (length == 0.0f) {
        return Identity();
    }
    const float half = degrees * DegToRad * 0.5f;
    // Dividing by the length lets the axis have any nonzero length: 90 degrees about (0, 0, 2)
    // gives z = 2 * 0.354 = 0.707 and w = 0.707.
    const float s = std::sin(half) / length;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(Vector3 degrees) {
    const Quaternion qx = AngleAxis(degrees.x, {1, 0, 0});
    const Quaternion qy = AngleAxis(degrees.y, {0, 1, 0});
    const Quaternion qz = AngleAxis(degrees.z, {0, 0, 1});
    // The rightmost factor acts first, so Z turns first and Y last.
    return qy * qx * qz;
}

Vector3 Quaternion::EulerAngles() const {
    // With R = Ry * Rx * Rz: r12 = -sin x, r02 / r22 = tan y, r10 / r11 = tan z.
    float r[3][3];
    ToMatrix(*this, r);
    // Rounding can push the entry just past 1, where asin would give NaN.
    const float sx = std::clamp(-r[1][2], -1.0f, 1.0f);
    float ax = std::asin(sx);
    float ay = 0.0f;
    float az = 0.0f;
    // The four entries read here all carry the factor cos x, which nears zero at the poles and
    // leaves atan2 only rounding noise. The limit is reached about a quarter of a degree from 90.
    // Past it, x = 90, y = 30, z = 10 comes back as y = 20, z = 0.
    if (std::abs(sx) < 0.99999f) {
        ay = std::atan2(r[0][2], r[2][2]);
        az = std::atan2(r[1][0], r[1][1]);
    } else {
        // Looking straight up or down: Y and Z turn about the same axis; put it all in Y.
        ay = std::atan2(-r[2][0], r[0][0]);
    }
    return {WrapDegrees(ax * RadToDeg), WrapDegrees(ay * RadToDeg), WrapDegrees(az * RadToDeg)};
}

Vector3 Quaternion::Rotate(Vector3 v) const {
    // v' = v + 2w (u x v) + 2 u x (u x v), u the vector part.
    const Vector3 u{x, y, z};
    // The factor 2 sits in t, so c needs none. For 90 degrees about Z and v = (1, 0, 0), t is (0,
    // 1.414, 0) and c is (-1, 0, 0), giving (0, 1, 0).
    const Vector3 t{2 * (u.y * v.z - u.z * v.y), 2 * (u.z * v.x - u.x * v.z),
                    2 * (u.x * v.y - u.y * v.x)};
    const Vector3 c{u.y * t.z - u.z * t.y, u.z * t.x - u.x * t.z, u.x * t.y - u.y * t.x};
    return v + t * w + c;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, const Quaternion& rotation, Vector3 scale) {
    float r[3][3];
    ToMatrix(rotation, r);
    Matrix4x4 out;
    const float s[3] = {scale.x, scale.y, scale.z};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Scaling columns applies the scale before the rotation, along the object's own axes.
            out.m[row][col] = r[row][col] * s[col];
        }
    }
    out.m[0][3] = position.x;
    out.m[1][3] = position.y;
    out.m[2][3] = position.z;
    return out;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 out;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += m[row][k] * o.m[k][col];
            }
            out.m[row][col] = sum;
        }
    }
    return out;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

// Leaves the translation out, as suits directions and offsets; InverseAffine relies on this.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::InverseAffine() const {
    const float a = m[0][0], b = m[0][1], c = m[0][2];
    const float d = m[1][0], e = m[1][1], f = m[1][2];
    const float g = m[2][0], h = m[2][1], i = m[2][2];
    const float co00 = e * i - f * h, co01 = f * g - d * i, co02 = d * h - e * g;
    const float det = a * co00 + b * co01 + c * co02;
    // A zero scale on any axis makes the determinant 0 and ends here.
    if (det == 0.0f || !std::isfinite(det)) {
        return Identity();
    }
    const float inv = 1.0f / det;
    Matrix4x4 out;
    out.m[0][0] = co00 * inv;
    out.m[0][1] = (c * h - b * i) * inv;
    out.m[0][2] = (b * f - c * e) * inv;
    out.m[1][0] = co01 * inv;
    out.m[1][1] = (a * i - c * g) * inv;
    out.m[1][2] = (c * d - a * f) * inv;
    out.m[2][0] = co02 * inv;
    out.m[2][1] = (b * g - a * h) * inv;
    out.m[2][2] = (a * e - b * d) * inv;
    // The 3x3 part must be complete before this call, since the new translation is the old one
    // passed through it and negated. With scale 2 and translation (4, 0, 0), the inverse has scale
    // 0.5 and translation (-2, 0, 0), so x = 10 returns to 3.
    const Vector3 t = out.MultiplyVector({m[0][3], m[1][3], m[2][3]});
    out.m[0][3] = -t.x;
    out.m[1][3] = -t.y;
    out.m[2][3] = -t.z;
    return out;
}

}  // namespace Platform
