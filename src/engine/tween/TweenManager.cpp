/*
 * Builds tweens from getter and setter pairs, and forwards kill, complete, query and update calls
 * to TweenRegistry, which owns the tweens. Each kind of value has a traits struct that defines how
 * it is read, offset, interpolated and measured, and ValueTween is instantiated with it. The value
 * factories meet in Register, which hands the new tween to the registry and returns only its id in
 * a handle. Calls that take a handle resolve it first, and Kill and Complete refuse a tween that
 * belongs to a sequence.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <glm/ext/quaternion_exponential.hpp>

#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenRegistry.h"
#include "engine/tween/ValueTween.h"

namespace eng {

namespace {

using detail::TweenRegistry;

// float and the glm vectors: componentwise start + change * progress.
template <class T>
struct LinearTraits {
    using Value = T;
    using Stored = T;
    T Read(T value) const { return value; }
    T Add(T a, T b) const { return a + b; }
    T Change(T start, T end, bool) const { return end - start; }
    T Evaluate(T start, T change, int loops, float eased) const {
        // Whole loops add to the eased fraction, which is how Incremental continues: from 0 with
        // change 10, loops 2 and eased 0.5 give 10 * 2.5 = 25.
        return start + change * (static_cast<float>(loops) + eased);
    }
    T Output(T value) const { return value; }
    // A speed-based duration is this divided by the speed, so it must not be negative; a change of
    // (3, 4) measures 5.
    double Distance(T, T change) const {
        if constexpr (std::is_same_v<T, float>)
            return std::fabs(change);
        else
            return glm::length(change);
    }
};

// Halves to even, like RoundToInt, but without going through float.
int RoundHalfEven(double value) {
    double r = std::floor(value);
    const double fraction = value - r;
    // 2.5 stays at 2 and 3.5 goes to 4. For -2.5 the floor is -3, which is odd, so the result is
    // -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    // Clamped before the cast, because converting a double outside the int range is undefined; an
    // overshooting ease near the limits can get there.
    return static_cast<int>(std::clamp(r, -2147483648.0, 2147483647.0));
}

// int: interpolated in double, written rounded.
struct IntTraits {
    using Value = int;
    using Stored = double;
    double Read(int value) const { return value; }
    double Add(double a, double b) const { return a + b; }
    // In double the difference cannot overflow: from -2147483648 to 2147483647 it is 4294967295,
    // too large for an int.
    double Change(double start, double end, bool) const { return end - start; }
    int Evaluate(double start, double change, int loops, float eased) const {
        return RoundHalfEven(start + change * (static_cast<double>(loops) + static_cast<double>(eased)));
    }
    int Output(double value) const { return RoundHalfEven(value); }
    double Distance(double, double change) const { return std::fabs(change); }
};

// Quaternions: slerp from start to end (the change slot holds the end rotation).
struct QuatTraits {
    using Value = glm::quat;
    using Stored = glm::quat;
    // The getter may return a quaternion that has drifted from unit length, which slerp does not
    // expect.
    glm::quat Read(glm::quat value) const { return glm::normalize(value); }
    // In a * b the rotation b acts first and then a, so swapping the arguments generally gives a
    // different rotation.
    glm::quat Add(glm::quat a, glm::quat b) const { return glm::normalize(a * b); }
    glm::quat Change(glm::quat, glm::quat end, bool) const { return end; }
    glm::quat Evaluate(glm::quat start, glm::quat end, int loops, float eased) const {
        if (loops > 0) {
            // Incremental: each loop turns once more by the start-to-end rotation.
            glm::quat step = end * glm::inverse(start);
            // A quaternion and its negative are the same rotation, but pow scales the angle it
            // reads: 90 degrees stored with negative w would count as 270 the other way.
            if (step.w < 0.0f) step = -step;
            start = glm::normalize(glm::pow(step, static_cast<float>(loops)) * start);
            // Uses the start just moved by the line above, so the order matters. With a 90 degree
            // step and loops 2, start lies at 180 and end at 270.
            end = glm::normalize(step * start);
        }
        return glm::normalize(glm::slerp(start, end, eased));
    }
    glm::quat Output(glm::quat value) const { return value; }
    double Distance(glm::quat start, glm::quat end) const { return Angle(start, end); }
};

// Rotations through Euler angles in degrees.
struct EulerTraits {
    using Value = glm::quat;
    using Stored = glm::vec3;
    RotateMode mode = RotateMode::Fast;
    // A quaternion keeps no count of full turns, so these angles may differ from the ones last
    // set, for example by 360.
    glm::vec3 Read(glm::quat value) const { return EulerFromQuat(value); }
    glm::vec3 Add(glm::vec3 a, glm::vec3 b) const { return a + b; }
    glm::vec3 Change(glm::vec3 start, glm::vec3 end, bool relative) const {
        // A relative offset needs the exact difference even in Fast mode: an offset of 270 has to
        // turn by 270, not by -90.
        if (relative || mode == RotateMode::FastBeyond360) return end - start;
        // From 350 to 10 this gives 20 rather than -340.
        return {DeltaAngle(start.x, end.x), DeltaAngle(start.y, end.y), DeltaAngle(start.z, end.z)};
    }
    glm::quat Evaluate(glm::vec3 start, glm::vec3 change, int loops, float eased) const {
        // The angles are interpolated before conversion, so a change of 720 keeps both its spins;
        // converted first, it would be no rotation at all.
        return QuatFromEuler(start + change * (static_cast<float>(loops) + eased));
    }
    glm::quat Output(glm::vec3 value) const { return QuatFromEuler(value); }
    // This is the length of the three angle changes, not the angle between the two rotations. A
    // change of (30, 40, 0) measures 50, so at speed 10 it lasts 5 s.
    double Distance(glm::vec3, glm::vec3 change) const { return glm::length(change); }
};

template <class Traits>
Tween Register(std::function<typename Traits::Value()> getter,
               std::function<void(typename Traits::Value)> setter, typename Traits::Stored endValue,
               float duration, Traits traits = {}) {
    BS_ASSERT(getter && setter);
    // A missing function yields the null handle, on which chained options do nothing.
    if (!getter || !setter) return Tween();
    auto tween =
        std::make_unique<detail::ValueTween<Traits>>(std::move(getter), std::move(setter), endValue, traits);
    // A negative duration becomes 0, which EasedFraction treats as fully played, so the tween
    // reaches its end on its first step after the delay.
    tween->duration = std::max(duration, 0.0f);
    return Tween(TweenRegistry::Get().Add(std::move(tween)));
}

} // namespace

Tween TweenManager::ToValue(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                            float duration) {
    return Register<LinearTraits<float>>(std::move(getter), std::move(setter), endValue, duration);
}

Tween TweenManager::ToValue(std::function<int()> getter, std::function<void(int)> setter, int endValue,
                            float duration) {
    return Register<IntTraits>(std::move(getter), std::move(setter), endValue, duration);
}

Tween TweenManager::ToValue(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
                            glm::vec2 endValue, float duration) {
    return Register<LinearTraits<glm::vec2>>(std::move(getter), std::move(setter), endValue, duration);
}

Tween TweenManager::ToValue(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                            glm::vec3 endValue, float duration) {
    return Register<LinearTraits<glm::vec3>>(std::move(getter), std::move(setter), endValue, duration);
}

Tween TweenManager::ToValue(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                            glm::vec4 endValue, float duration) {
    return Register<LinearTraits<glm::vec4>>(std::move(getter), std::move(setter), endValue, duration);
}

Tween TweenManager::ToValue(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter,
                            glm::quat endValue, float duration) {
    // Normalised here because QuatTraits::Change passes the end on to slerp as it is.
    return Register<QuatTraits>(std::move(getter), std::move(setter), glm::normalize(endValue), duration);
}

Tween TweenManager::ToRotation(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter,
                               const glm::vec3& endEulerDegrees, float duration, RotateMode mode) {
    return Register<EulerTraits>(std::move(getter), std::move(setter), endEulerDegrees, duration,
                                 EulerTraits{mode});
}

Tween TweenManager::ToRotation(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter,
                               const glm::quat& endRotation, float duration, RotateMode mode) {
    // This turns through Euler angles, unlike the quaternion ToValue, which slerps. A quaternion
    // holds no full turns, so a 720 degree spin cannot be requested this way.
    return ToRotation(std::move(getter), std::move(setter), EulerFromQuat(endRotation), duration, mode);
}

Tween TweenManager::DoFade(std::function<float()> getAlpha, std::function<void(float)> setAlpha,
                           float endAlpha, float duration) {
    BS_ASSERT(setAlpha);
    // Tested before wrapping: the lambda below is never empty, so Register would accept it and the
    // empty setAlpha would throw when first called.
    if (!setAlpha) return Tween();
    // Only the written alpha is clamped, so an ease that overshoots to 1.1 writes 1. An empty
    // getAlpha is left for Register to reject.
    return ToValue(
        std::move(getAlpha), [set = std::move(setAlpha)](float alpha) { set(std::clamp(alpha, 0.0f, 1.0f)); },
        endAlpha, duration);
}

Sequence TweenManager::NewSequence() {
    return Sequence(TweenRegistry::Get().Add(std::make_unique<detail::SequenceCore>()));
}

Tween TweenManager::DelayedCall(float seconds, TweenCallback callback, bool unscaled) {
    // A delayed call is a sequence with nothing but an interval, and the callback is its
    // onComplete. A plain kill therefore drops the callback, while completing runs it early.
    auto call = std::make_unique<detail::SequenceCore>();
    call->AppendInterval(std::max(seconds, 0.0f));
    call->onComplete = std::move(callback);
    call->unscaled = unscaled;
    return Tween(TweenRegistry::Get().Add(std::move(call)));
}

int TweenManager::Kill(const void* target, bool complete) {
    return TweenRegistry::Get().KillTarget(target, complete);
}

bool TweenManager::Kill(const TweenHandle& handle, bool complete) {
    TweenRegistry& registry = TweenRegistry::Get();
    detail::TweenCore* tween = registry.Resolve(handle.Id());
    if (!tween) return false;
    // False stands for both a handle that no longer resolves and a nested tween; only the second
    // is logged.
    if (tween->parent) {
        Log::Warning(
            "tween Kill: a tween inside a sequence is controlled by the sequence; kill the sequence");
        return false;
    }
    registry.CompleteOrKill(*tween, complete);
    return true;
}

bool TweenManager::Complete(const TweenHandle& handle) {
    detail::TweenCore* tween = TweenRegistry::Get().Resolve(handle.Id());
    if (!tween) return false;
    if (tween->parent) {
        Log::Warning("tween Complete: a tween inside a sequence is controlled by the sequence");
        return false;
    }
    // Declared first so that it outlasts CompleteNow, which runs callbacks that may kill this
    // tween while its fields are still being read.
    TweenRegistry::BusyScope busy;
    // Neither a pause nor an unfinished delay holds this back, and OnStart still runs first if it
    // has not run yet.
    tween->CompleteNow();
    return true;
}

int TweenManager::KillAll(bool complete) { return TweenRegistry::Get().KillAll(complete); }

bool TweenManager::IsActive(const TweenHandle& handle) {
    // A nested tween that has finished still resolves, because GotoForward kills only a tween
    // without a parent.
    return TweenRegistry::Get().Resolve(handle.Id()) != nullptr;
}

bool TweenManager::IsPlaying(const TweenHandle& handle) {
    const detail::TweenCore* tween = TweenRegistry::Get().Resolve(handle.Id());
    // Climbs through the enclosing sequences, since a pause at any level holds everything beneath
    // it. A handle that no longer resolves skips the loop and gives false.
    while (tween) {
        if (tween->paused) return false;
        if (!tween->parent) return true;
        tween = tween->parent;
    }
    return false;
}

bool TweenManager::IsTweening(const void* target) { return TweenRegistry::Get().IsTweening(target); }

int TweenManager::ActiveCount() { return TweenRegistry::Get().ActiveCount(); }

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    // Both clocks are needed because each tween runs on one of them. At time scale 0 the scaled
    // step is 0, which Advance ignores, so only unscaled tweens move.
    TweenRegistry::Get().Update(deltaTime, unscaledDeltaTime);
}

} // namespace eng
