#pragma once
// Easing curves: maps normalised time t in [0, 1] to normalised progress, 0 at t = 0 and
// (except the Flash family with an even count) 1 at t = 1. Back and Elastic overshoot.
//
// The standard curves are Robert Penner's equations:
//   Sine, Quad, Cubic, Quart, Quint, Expo, Circ — the usual polynomial/trig forms; Expo is
//     exactly 0 at t = 0 and 1 at t = 1.
//   Back    — overshoot s (default 1.70158; InOut uses s * 1.525).
//   Elastic — amplitude a (default 1, never below 1) and period p (default 0.3, InOut 0.45).
//   Bounce  — the four-arc bounce with 7.5625 and 2.75.
//
// The Flash family is a triangle wave of `flashes` strokes: the first stroke rises 0 -> 1,
// the next falls 1 -> 0, and so on, so an odd count ends at 1 and an even count back at 0
// (the default 2 is one flash that returns to the start value). The variants warp time
// before the wave: Flash is even, InFlash strokes speed up (t^2), OutFlash slow down
// (1 - (1 - t)^2), InOutFlash speed up then slow down (the InOutQuad warp).
//
// Custom reads a keyed curve over 0..1 (see Easing below); without one it is Linear.
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/AnimationCurve.h"

namespace eng {

enum class EasingType : int {
    Linear = 1,
    InSine = 2,
    OutSine = 3,
    InOutSine = 4,
    InQuad = 5,
    OutQuad = 6,
    InOutQuad = 7,
    InCubic = 8,
    OutCubic = 9,
    InOutCubic = 10,
    InQuart = 11,
    OutQuart = 12,
    InOutQuart = 13,
    InQuint = 14,
    OutQuint = 15,
    InOutQuint = 16,
    InExpo = 17,
    OutExpo = 18,
    InOutExpo = 19,
    InCirc = 20,
    OutCirc = 21,
    InOutCirc = 22,
    InElastic = 23,
    OutElastic = 24,
    InOutElastic = 25,
    InBack = 26,
    OutBack = 27,
    InOutBack = 28,
    InBounce = 29,
    OutBounce = 30,
    InOutBounce = 31,
    Flash = 32,
    InFlash = 33,
    OutFlash = 34,
    InOutFlash = 35,
    Custom = 36,
};

// Shape parameters of the curves that have them; the defaults are the standard ones.
struct EaseParams {
    float overshoot = 1.70158f; // Back
    float amplitude = 1.0f;     // Elastic
    float period = 0.0f;        // Elastic; 0 picks 0.3 (In/Out) or 0.45 (InOut)
    int flashes = 2;            // Flash family, at least 1
};

// The eased progress at normalised time t (clamped to [0, 1]).
float Ease(EasingType type, float t, const EaseParams& params = {});

// An easing choice as authored next to an easing field: a standard curve, or Custom with
// its own keyed curve over normalised time.
struct Easing {
    EasingType type = EasingType::OutQuad;
    AnimationCurve curve;
    EaseParams params;

    float Evaluate(float t) const;
};

// The identifier's name as written in config files ("OutQuad"), or "" for a value outside
// the enumeration.
std::string_view ToString(EasingType type);
// The easing with exactly this name (case-sensitive), or nothing.
std::optional<EasingType> EasingFromName(std::string_view name);

// JSON form: the name ("OutQuad"); from_json also takes the number (6). Throws
// nlohmann::json::exception for anything else.
void to_json(nlohmann::json& j, EasingType type);
void from_json(const nlohmann::json& j, EasingType& type);

} // namespace eng
