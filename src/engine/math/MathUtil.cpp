/*
 * Does the engine's scalar, angle and rotation arithmetic in stateless functions that take degrees
 * and convert to radians around the trigonometric calls. The angle helpers build on one another:
 * Repeat wraps a difference, DeltaAngle makes it a signed turn, and LerpAngle and MoveTowardsAngle
 * add that turn to the starting angle, so their results can leave [0, 360). Divisions by a length,
 * range or angle come after a test that returns a fixed result for degenerate input.
 */
#include "engine/math/MathUtil.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "engine/core/Log.h"

namespace eng {

bool Approximately(float a, float b) {
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
    return std::fabs(a - b) < tolerance;
}

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float value) {
    // Avoids 0 / 0 on an empty range. A reversed range works: a = 10, b = 0, value = 2.5 gives
    // -7.5 / -10 = 0.75.
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float Repeat(float t, float length) {
    BS_ASSERT(length > 0.0f);
    // Negated so that a NaN length is caught too; length <= 0 would let it through.
    if (!(length > 0.0f)) return 0.0f;
    // floor wraps negative values upwards where truncation would not: t = -30 with length 360
    // gives -30 + 360 = 330.
    const float r = t - std::floor(t / length) * length;
    // Rounding can land exactly on length for tiny negative t.
    return r >= length ? 0.0f : std::max(r, 0.0f);
}

float PingPong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    // A full bounce takes twice the length: with length 3, t = 4 gives r = 4 and the result 3 - 1
    // = 2.
    const float r = Repeat(t, length * 2.0f);
    return length - std::fabs(r - length);
}

float DeltaAngle(float a, float b) {
    float d = Repeat(b - a, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20; exactly 180 stays positive.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // The goal is unwrapped next to current: from 350 to 10 by 15, delta is 20 and the result is
    // 365, not 5.
    return MoveTowards(current, current + delta, maxDelta);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
}

int RoundToInt(float value) {
    const double v = value;
    double r = std::floor(v);
    const double fraction = v - r;
    // r is the floor, so an exact half goes up only from an odd r: 3.5 becomes 4, 2.5 stays 2, and
    // -2.5 (floor -3) becomes -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    // Clamped while still a double, which holds INT_MAX exactly; converting an out-of-range value
    // to int is undefined.
    return static_cast<int>(std::clamp(r, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
    const glm::vec3 delta = target - current;
    const float distance = glm::length(delta);
    // The zero test matters for a negative maxDistance, which would otherwise reach the division
    // with distance 0.
    if (distance <= maxDistance || distance == 0.0f) return target;
    return current + delta * (maxDistance / distance);
}

glm::quat AngleAxis(float degrees, const glm::vec3& axis) {
    const float length = glm::length(axis);
    if (length == 0.0f) return glm::quat(1, 0, 0, 0);
    return glm::angleAxis(degrees * kDeg2Rad, axis / length);
}

glm::quat QuatFromEuler(const glm::vec3& degrees) {
    const glm::quat qx = glm::angleAxis(degrees.x * kDeg2Rad, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(degrees.y * kDeg2Rad, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(degrees.z * kDeg2Rad, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

namespace {
float WrapDegrees(double degrees) {
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0) r += 360.0;
    float f = static_cast<float>(r);
    // A double just below 360 can round up to 360 as a float, which would break the [0, 360)
    // range.
    return f >= 360.0f ? 0.0f : f;
}
} // namespace

glm::vec3 EulerFromQuat(const glm::quat& rotation) {
    // Work in double: the gimbal test and the asin near +-90 degrees are sensitive.
    const glm::dquat q = glm::normalize(glm::dquat(rotation.w, rotation.x, rotation.y, rotation.z));
    const glm::dmat3 m = glm::mat3_cast(q); // m[column][row]
    // For R = Ry * Rx * Rz: R(1,2) = -sin x, R(0,2) = sin y cos x, R(2,2) = cos y cos x,
    // R(1,0) = sin z cos x, R(1,1) = cos z cos x.
    const double sinX = std::clamp(-m[2][1], -1.0, 1.0);
    double x, y, z;
    // True within about 0.06 degrees of straight up or down, where cos x is too small for the
    // other branch's atan2 arguments to separate y from z.
    if (std::fabs(sinX) > 0.9999995) {
        x = std::asin(sinX);
        z = 0.0;
        // With cos x = 0: R(0,0) = cos(y -+ z), R(2,0) = -sin(y -+ z).
        y = std::atan2(-m[0][2], m[0][0]);
    } else {
        x = std::asin(sinX);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    const double toDeg = 180.0 / 3.14159265358979323846;
    return {WrapDegrees(x * toDeg), WrapDegrees(y * toDeg), WrapDegrees(z * toDeg)};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float forwardLength = glm::length(forward);
    if (forwardLength < 1e-9f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 z = forward / forwardLength;
    glm::vec3 x = glm::cross(up, z);
    const float xLength = glm::length(x);
    // up is parallel to forward, or zero, so it gives no sideways axis to build the basis from.
    if (xLength < 1e-6f) return glm::rotation(glm::vec3(0, 0, 1), z);
    x /= xLength;
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

float Angle(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, hence fabs; the cap at 1 keeps rounding from making acos
    // return NaN.
    const float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    return d > 1.0f - 1e-7f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Also keeps the division below from having a zero divisor when maxDegreesDelta is negative.
    if (angle == 0.0f) return to;
    if (maxDegreesDelta >= angle) return to;
    return glm::slerp(from, to, maxDegreesDelta / angle);
}

} // namespace eng
