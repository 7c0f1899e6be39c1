#pragma once
// Handles to tweens, and the options every tween and sequence takes.
//
// Tweens are owned by the TweenManager; callers hold a TweenHandle (an index plus a
// generation, the null handle being index 0). A handle reads as inactive once its tween
// has completed or been killed, so stored handles are always safe to use: options set
// through an inactive handle do nothing.
//
// Lifecycle of a tween, driven by TweenManager::Update:
//   created    not yet running; it first advances at the next Update (also when created
//              inside a tween callback).
//   delay      waits SetDelay seconds of its clock (scaled, or unscaled with SetUnscaledTime).
//   start      start values are captured from the getter (speed-based durations are
//              computed here), then OnStart runs (once in the tween's life).
//   running    each Update applies the value, then OnUpdate runs; each finished loop runs
//              OnStepComplete.
//   complete   the end value is applied; OnUpdate, OnStepComplete, OnComplete, then the
//              tween is killed (OnKill) and its handle goes inactive.
// Options shaping time (delay, loops, speed-based, relative, from) only take effect when set
// before the tween starts. Default easing: OutQuad. Default loops: 1, LoopType::Restart.
//
// Killing anything (this tween included) from inside any callback is safe; the tween stops
// at once and its memory is reclaimed after the update.
#include <cstdint>
#include <functional>

#include "engine/tween/Easing.h"

namespace eng {

// How a looping tween repeats: from the start each time, back and forth (the backward pass
// is the forward one played in reverse, easing included), or continuing from where the
// last loop ended.
enum class LoopType { Restart, Yoyo, Incremental };

// How an Euler-angle rotation tween interprets its end angles: Fast turns each angle the
// shorter way (at most 180 degrees per axis); FastBeyond360 turns by the exact difference,
// so 720 spins twice.
enum class RotateMode { Fast, FastBeyond360 };

using TweenCallback = std::function<void()>;

// Identity of a tween: slot index and generation. Index 0 is the null id.
struct TweenId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool IsNull() const { return index == 0; }
    friend bool operator==(TweenId a, TweenId b) {
        return a.index == b.index && a.generation == b.generation;
    }
};

// A generation-checked reference to a tween or sequence; copy it freely.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(TweenId id) : _id(id) {}

    TweenId Id() const { return _id; }
    // True until the tween completes or is killed.
    bool IsActive() const;
    // Active and not paused (a tween waiting out its delay is playing).
    bool IsPlaying() const;
    // Kills the tween; with complete it first jumps to the end and runs OnComplete.
    // Returns whether a tween was killed. A tween inside a sequence is controlled by the
    // sequence and is not killed on its own.
    bool Kill(bool complete = false) const;
    // Jumps to the end value and completes (an endless tween completes its current loop).
    bool Complete() const;
    void Pause() const;
    void Play() const;
    // Duration of one loop, or of all loops (one loop for an endless tween). For a
    // speed-based tween that has not started this is the speed.
    float Duration(bool includeLoops = true) const;
    // Time played since the delay ended, over all loops or within the current loop.
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;

    friend bool operator==(const TweenHandle& a, const TweenHandle& b) { return a._id == b._id; }

protected:
    TweenId _id;
};

// Chainable options shared by tweens and sequences; Self is the handle type returned.
template <class Self>
class TweenOptions : public TweenHandle {
public:
    using TweenHandle::TweenHandle;

    Self& SetEase(EasingType type, const EaseParams& params = {});
    // Follows the curve over normalised time (EasingType::Custom).
    Self& SetEase(const AnimationCurve& curve);
    // The authored form: the curve when easing.type is Custom, the standard ease otherwise.
    Self& SetEase(const Easing& easing);
    Self& SetDelay(float seconds);
    // loops: number of plays, -1 for endless.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value is taken as an offset from the start value captured at start.
    Self& SetRelative(bool relative = true);
    // Turns a To tween into a From tween: the target jumps to the given value now and
    // tweens back to the value it had (with relative, the given value is an offset from it).
    Self& From(bool relative = false);
    // The duration argument is a speed (units, or degrees for rotations, per second); the
    // duration is distance / speed, computed when the tween starts.
    Self& SetSpeedBased(bool speedBased = true);
    // Runs on real time: keeps playing while the time scale is 0.
    Self& SetUnscaledTime(bool unscaled = true);
    // The id that TweenManager::Kill(target) matches.
    Self& SetTarget(const void* target);
    // The tween kills itself (without completing) as soon as isAlive() returns false.
    Self& SetLink(std::function<bool()> isAlive);
    Self& OnStart(TweenCallback callback);
    Self& OnUpdate(TweenCallback callback);
    Self& OnStepComplete(TweenCallback callback);
    Self& OnComplete(TweenCallback callback);
    Self& OnKill(TweenCallback callback);

private:
    Self& Me() { return static_cast<Self&>(*this); }
};

// A handle to a single tween (or a delayed call).
class Tween final : public TweenOptions<Tween> {
public:
    using TweenOptions::TweenOptions;
};

extern template class TweenOptions<Tween>;

} // namespace eng
