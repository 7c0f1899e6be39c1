/*
 * Turns normalised time into eased progress with closed-form formulas, and converts easing types
 * to and from names and JSON. Easing::Evaluate sends Custom to its own keyed curve and the rest to
 * Ease, which clamps time once and then picks a formula; the circular and flash formulas depend on
 * that clamp. Nothing is kept between calls. Both directions of the name and JSON conversions
 * depend on the name table following the order of the enumerators.
 */
#include "engine/tween/Easing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// Four parabolas of equal curvature k, with their low points at 0, 0.75, 0.9375 and 0.984375.
// Neighbouring arcs meet at 1, because k / (d * d) is 1. For t = 0.5 the second arc applies: t
// becomes about -0.04545, and k * t * t + 0.75 gives 0.765625.
float OutBounce(float t) {
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return k * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

// OutBounce mirrored in both time and value, so the small bounces come first.
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

// Penner's elastic phase shift for amplitude a and period p.
float ElasticShift(float& a, float p) {
    // asin(1 / a) has no real result for a below 1, so the amplitude is raised to 1. It is a
    // reference so that the caller's wave uses the raised value too. The shift p / 4 is what the
    // general formula gives for a = 1.
    if (a < 1.0f) {
        a = 1.0f;
        return p / 4.0f;
    }
    // With this shift a * sin(-s * 2pi / p) is -1, which makes the Out curve start at 0 and the
    // two InOut halves meet at 0.5.
    return p / kTwoPi * std::asin(1.0f / a);
}

float Elastic(EasingType type, float t, const EaseParams& params) {
    // The decaying wave only comes close to its limits (2^-10 of the amplitude can remain), so
    // both ends are returned exactly.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float a = params.amplitude;
    if (type == EasingType::InOutElastic) {
        const float p = params.period > 0.0f ? params.period : 0.45f;
        const float s = ElasticShift(a, p);
        // Time now runs from -1 to 1: the negative half grows towards the middle, the other decays
        // away from it.
        t = t * 2.0f - 1.0f;
        if (t < 0.0f) return -0.5f * (a * std::exp2(10.0f * t) * std::sin((t - s) * kTwoPi / p));
        return a * std::exp2(-10.0f * t) * std::sin((t - s) * kTwoPi / p) * 0.5f + 1.0f;
    }
    const float p = params.period > 0.0f ? params.period : 0.3f;
    const float s = ElasticShift(a, p);
    if (type == EasingType::InElastic) {
        t -= 1.0f;
        return -(a * std::exp2(10.0f * t) * std::sin((t - s) * kTwoPi / p));
    }
    return a * std::exp2(-10.0f * t) * std::sin((t - s) * kTwoPi / p) + 1.0f;
}

// Counts below 1 are treated as one stroke. With 2 flashes, warped = 0.75 gives x = 1.5, stroke 1
// and f = 0.5, so the result is 0.5.
float FlashWave(float warped, int flashes) {
    const int n = std::max(1, flashes);
    const float x = warped * static_cast<float>(n);
    // At warped = 1, x equals n; the cap keeps that point at the end of the last stroke (f = 1)
    // instead of opening a new one in the other direction.
    const int stroke = std::min(static_cast<int>(std::floor(x)), n - 1);
    const float f = x - static_cast<float>(stroke);
    return stroke % 2 == 0 ? f : 1.0f - f;
}

// Two parabolas meeting at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float InOutQuadWarp(float t) { return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t); }

} // namespace

float Ease(EasingType type, float t, const EaseParams& params) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (type) {
        case EasingType::Linear:
        // No keyed curve reaches this function, so Custom is linear here; Easing::Evaluate handles
        // it before calling.
        case EasingType::Custom:
            return t;
        case EasingType::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case EasingType::OutSine:
            return std::sin(t * kHalfPi);
        case EasingType::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case EasingType::InQuad:
            return t * t;
        case EasingType::OutQuad:
            return -t * (t - 2.0f);
        case EasingType::InOutQuad:
            return InOutQuadWarp(t);
        case EasingType::InCubic:
            return t * t * t;
        case EasingType::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        // The In and Out halves are each squeezed into half the range. t = 0.25 gives u = 0.5 and
        // 0.0625; t = 0.75 gives v = -0.5 and 0.9375.
        case EasingType::InOutCubic: {
            const float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u * u;
            const float v = u - 2.0f;
            return 0.5f * (v * v * v + 2.0f);
        }
        case EasingType::InQuart:
            return t * t * t * t;
        // An even power loses the sign of u, so the Out half is negated here, unlike in the cubic
        // and quintic forms.
        case EasingType::OutQuart: {
            const float u = t - 1.0f;
            return -(u * u * u * u - 1.0f);
        }
        case EasingType::InOutQuart: {
            const float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u * u * u;
            const float v = u - 2.0f;
            return -0.5f * (v * v * v * v - 2.0f);
        }
        case EasingType::InQuint:
            return t * t * t * t * t;
        case EasingType::OutQuint: {
            const float u = t - 1.0f;
            return u * u * u * u * u + 1.0f;
        }
        case EasingType::InOutQuint: {
            const float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u * u * u * u;
            const float v = u - 2.0f;
            return 0.5f * (v * v * v * v * v + 2.0f);
        }
        case EasingType::InExpo:
            // 2^-10 is about 0.001, not 0, so the start needs its own case; OutExpo has the same
            // need at t = 1.
            return t == 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
        case EasingType::OutExpo:
            return t == 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
        case EasingType::InOutExpo: {
            if (t == 0.0f) return 0.0f;
            if (t == 1.0f) return 1.0f;
            const float u = t * 2.0f - 1.0f;
            if (u < 0.0f) return 0.5f * std::exp2(10.0f * u);
            return 0.5f * (2.0f - std::exp2(-10.0f * u));
        }
        // The clamp above keeps the square root's argument from going negative in the circular
        // curves.
        case EasingType::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case EasingType::OutCirc: {
            const float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case EasingType::InOutCirc: {
            const float u = t * 2.0f;
            if (u < 1.0f) return -0.5f * (std::sqrt(1.0f - u * u) - 1.0f);
            const float v = u - 2.0f;
            return 0.5f * (std::sqrt(1.0f - v * v) + 1.0f);
        }
        case EasingType::InElastic:
        case EasingType::OutElastic:
        case EasingType::InOutElastic:
            return Elastic(type, t, params);
        // Goes below 0 before rising: with the default overshoot, t = 0.5 gives about -0.088.
        // OutBack mirrors this and reaches about 1.088 there.
        case EasingType::InBack: {
            const float s = params.overshoot;
            return t * t * ((s + 1.0f) * t - s);
        }
        case EasingType::OutBack: {
            const float s = params.overshoot;
            const float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case EasingType::InOutBack: {
            const float s = params.overshoot * 1.525f;
            const float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
            const float v = u - 2.0f;
            return 0.5f * (v * v * ((s + 1.0f) * v + s) + 2.0f);
        }
        case EasingType::InBounce:
            return InBounce(t);
        case EasingType::OutBounce:
            return OutBounce(t);
        case EasingType::InOutBounce:
            return t < 0.5f ? InBounce(t * 2.0f) * 0.5f : OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
        case EasingType::Flash:
            return FlashWave(t, params.flashes);
        case EasingType::InFlash:
            return FlashWave(t * t, params.flashes);
        case EasingType::OutFlash:
            return FlashWave(1.0f - (1.0f - t) * (1.0f - t), params.flashes);
        case EasingType::InOutFlash:
            return FlashWave(InOutQuadWarp(t), params.flashes);
    }
    // Reached only by a value outside the enumeration, which then behaves as Linear.
    return t;
}

// The clamp is repeated for the keyed curve because that path bypasses Ease; params has no effect
// on it.
float Easing::Evaluate(float t) const {
    if (type == EasingType::Custom) return curve.Evaluate(std::clamp(t, 0.0f, 1.0f));
    return Ease(type, t, params);
}

namespace {
// Entry i names the enumerator with value i + 1. A new easing needs its name at the matching
// position and the array size raised, together with the range text in from_json.
constexpr std::array<std::string_view, 36> kNames = {
    "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",     "OutQuad",
    "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",    "OutQuart",
    "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",     "OutExpo",
    "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic",  "OutElastic",
    "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",   "OutBounce",
    "InOutBounce",  "Flash",   "InFlash",  "OutFlash",   "InOutFlash", "Custom",
};
} // namespace

// The returned view refers to a string literal, so it stays valid for the whole run.
std::string_view ToString(EasingType type) {
    const int value = static_cast<int>(type);
    if (value < 1 || value > static_cast<int>(kNames.size())) return {};
    return kNames[value - 1];
}

// Turns the table index back into a value: "OutQuad" is at index 5 and yields 6.
std::optional<EasingType> EasingFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<EasingType>(i + 1);
    return std::nullopt;
}

void to_json(nlohmann::json& j, EasingType type) { j = std::string(ToString(type)); }

void from_json(const nlohmann::json& j, EasingType& type) {
    using nlohmann::json;
    if (j.is_string()) {
        const auto found = EasingFromName(j.get_ref<const std::string&>());
        if (!found)
            throw json::type_error::create(302, "easing: unknown name \"" + j.get<std::string>() + "\"", &j);
        type = *found;
        return;
    }
    // Only integers are taken; 6.0 is stored as a floating-point number and falls through to the
    // type error. The range is checked on the wide value before the cast, and `type` is left
    // unchanged when this throws.
    if (j.is_number_integer()) {
        const auto value = j.get<long long>();
        if (value < 1 || value > static_cast<long long>(kNames.size()))
            throw json::out_of_range::create(401, "easing: " + std::to_string(value) + " is outside 1..36",
                                             &j);
        type = static_cast<EasingType>(value);
        return;
    }
    throw json::type_error::create(
        302, std::string("easing: expected a name or a number, got ") + j.type_name(), &j);
}

} // namespace eng
