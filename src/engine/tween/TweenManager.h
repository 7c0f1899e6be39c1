#pragma once
// The tweening library's entry points: creating tweens, sequences and delayed calls,
// killing them, and the per-frame update.
//
// Every tween is target-agnostic: it reads its start value through a getter and writes
// through a setter. Tween values: float, int (rounded to nearest, halves to even),
// glm::vec2/vec3/vec4 and glm::quat (spherical interpolation, the shorter way). Rotations
// given as Euler angles go through ToRotation. Defaults: OutQuad easing, one loop, scaled
// time, no target.
//
//   float alpha = 0;
//   eng::TweenManager::To([&] { return alpha; }, [&](float v) { alpha = v; }, 1.0f, 0.3f)
//       .SetEase(eng::EasingType::Linear)
//       .SetDelay(0.5f)
//       .OnComplete([] { ... });
//
// Everything here runs on the main thread. See Tween.h for the lifecycle of a tween.
#include <functional>
#include <type_traits>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace eng {

class TweenManager {
public:
    // Tweens the value behind getter/setter to endValue over duration seconds. The value
    // type is the getter's return type.
    template <class Getter, class Setter>
    static Tween To(Getter&& getter, Setter&& setter, std::decay_t<std::invoke_result_t<Getter&>> endValue,
                    float duration) {
        using Value = std::decay_t<std::invoke_result_t<Getter&>>;
        return ToValue(std::function<Value()>(std::forward<Getter>(getter)),
                       std::function<void(Value)>(std::forward<Setter>(setter)), endValue, duration);
    }

    // Tweens a rotation through Euler angles in degrees; with RotateMode::Fast each angle
    // turns the shorter way. The getter/setter may be a transform or a rigid body.
    static Tween ToRotation(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter,
                            const glm::vec3& endEulerDegrees, float duration,
                            RotateMode mode = RotateMode::Fast);
    // The same towards a rotation (taken as its Euler angles).
    static Tween ToRotation(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter,
                            const glm::quat& endRotation, float duration, RotateMode mode = RotateMode::Fast);

    // A fade or fill: a float tween whose written value is clamped to [0, 1], so
    // overshooting eases do not leave the range.
    static Tween DoFade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float endAlpha,
                        float duration);

    // An empty sequence to fill with Append, Join, Insert and the rest.
    static Sequence NewSequence();
    // Runs callback after seconds of game time (or real time with unscaled).
    static Tween DelayedCall(float seconds, TweenCallback callback, bool unscaled = false);

    // Kills every top-level tween whose target is target; with complete each first jumps
    // to its end and runs OnComplete. Returns the number killed; a null target matches none.
    static int Kill(const void* target, bool complete = false);
    static bool Kill(const TweenHandle& tween, bool complete = false);
    static bool Complete(const TweenHandle& tween);
    // Kills every tween; returns the number of top-level tweens (and sequences) killed.
    static int KillAll(bool complete = false);
    static bool IsActive(const TweenHandle& tween);
    static bool IsPlaying(const TweenHandle& tween);
    // Whether any live top-level tween has this target.
    static bool IsTweening(const void* target);
    // Live top-level tweens and sequences (nested ones are not counted).
    static int ActiveCount();

    // Advances every tween, once per frame (after routines): scaled tweens by deltaTime,
    // unscaled ones by unscaledDeltaTime. A tween whose clock did not move this frame
    // does nothing, not even start.
    static void Update(float deltaTime, float unscaledDeltaTime);

private:
    static Tween ToValue(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                         float duration);
    static Tween ToValue(std::function<int()> getter, std::function<void(int)> setter, int endValue,
                         float duration);
    static Tween ToValue(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
                         glm::vec2 endValue, float duration);
    static Tween ToValue(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                         glm::vec3 endValue, float duration);
    static Tween ToValue(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                         glm::vec4 endValue, float duration);
    static Tween ToValue(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter,
                         glm::quat endValue, float duration);
};

} // namespace eng
