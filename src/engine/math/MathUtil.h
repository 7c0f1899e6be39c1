#pragma once
// Scalar helpers and rotations in the engine's convention.
//
// World space is left-handed: X right, Y up, Z forward. Angles are DEGREES everywhere in
// this interface. A positive angle about an axis turns the other two axes like this:
//   about Y by +90: forward (0,0,1) -> right (1,0,0)
//   about X by +90: forward (0,0,1) -> down  (0,-1,0)
//   about Z by +90: right   (1,0,0) -> up    (0,1,0)
// Euler angles (x, y, z) are applied Z first, then X, then Y: q = qy * qx * qz.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

// ---- Scalars -------------------------------------------------------------------------

// True when a and b differ by less than a millionth of the larger magnitude, or by less
// than 1e-6 near zero.
bool Approximately(float a, float b);
float Clamp01(float value);
// a + (b - a) * t with t clamped to [0, 1].
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
// t wrapped into [0, length); length must be positive (0 is returned otherwise).
float Repeat(float t, float length);
// t bouncing between 0 and length.
float PingPong(float t, float length);
// The shortest signed turn from angle a to angle b in degrees, in (-180, 180].
float DeltaAngle(float a, float b);
// Lerp between two angles the short way round; t is clamped to [0, 1].
float LerpAngle(float a, float b, float t);
// current moved towards target by at most maxDelta (a negative maxDelta moves away).
float MoveTowards(float current, float target, float maxDelta);
// MoveTowards for angles in degrees, taking the short way round and landing on target.
float MoveTowardsAngle(float current, float target, float maxDelta);
// Hermite interpolation from `from` to `to`: t is clamped to [0, 1], then eased as
// 3t^2 - 2t^3.
float SmoothStep(float from, float to, float t);
// The nearest integer; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundToInt(float value);

// ---- Vectors -------------------------------------------------------------------------

// current moved towards target by at most maxDistance, never past it.
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);

// ---- Rotations -----------------------------------------------------------------------

// The rotation by `degrees` about `axis` (need not be normalised; a zero axis gives identity).
glm::quat AngleAxis(float degrees, const glm::vec3& axis);
// Euler angles in degrees (x, y, z) to a rotation: Z first, then X, then Y.
glm::quat QuatFromEuler(const glm::vec3& degrees);
// The inverse of QuatFromEuler, each angle in [0, 360). x is taken in [-90, 90] before
// wrapping; at x = +-90 (gimbal lock) z is reported as 0 and y carries the whole turn.
glm::vec3 EulerFromQuat(const glm::quat& rotation);
// The rotation whose +Z points along forward and whose +Y is as close to up as possible.
// A zero forward gives identity; a forward parallel to up turns +Z onto forward by the
// shortest arc.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
// The angle between two rotations in degrees, in [0, 180].
float Angle(const glm::quat& a, const glm::quat& b);
// from turned towards to by at most maxDegreesDelta, never past it.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegreesDelta);

} // namespace eng
