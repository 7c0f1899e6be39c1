#pragma once
// Internal: the state and timeline of one tween, shared by value tweens and sequences.
// Only the tween module includes this; everyone else holds a TweenHandle.
//
// Time model. After its delay a tween plays `loops` loops of `duration` seconds. Its place
// is (loopIndex, loopTime) with loopTime in [0, duration]; (k, 0) is the start of loop k.
// A Yoyo loop with an odd index is mirrored: it plays logical time duration -> 0.
// A top-level tween only moves forward; a tween inside a sequence is moved by its parent,
// backward too when the parent plays a Yoyo loop.
#include <functional>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenMemory.h"

namespace eng::detail {

class SequenceCore;

class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Tweens come and go with every attack and hit; their memory is recycled.
    static void* operator new(std::size_t bytes) { return TweenMemory::Allocate(bytes); }
    static void operator delete(void* block, std::size_t bytes) noexcept {
        TweenMemory::Release(block, bytes);
    }

    // Hot state first: one update of a running tween touches only the first few cache lines.
    bool dead = false;
    bool paused = false;
    bool started = false;    // start values captured
    bool startFired = false; // OnStart has run
    bool complete = false;
    bool loopEntered = false; // the current loop has played at least one segment
    bool seqEntered = false;  // a parent sequence has moved this tween at least once
    bool unscaled = false;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    int loopIndex = 0;
    double loopTime = 0.0;
    double duration = 0.0;
    double delay = 0.0;
    double delayElapsed = 0.0;
    Easing easing;
    std::function<bool()> isAlive;
    TweenCallback onUpdate;

    // Identity and the rest of the options.
    TweenId id;
    const void* target = nullptr;
    SequenceCore* parent = nullptr;
    bool relative = false;
    bool speedBased = false;
    bool isFrom = false;
    TweenCallback onStart, onStepComplete, onComplete, onKill;

    // Runs the callback in `slot`, which it may replace or clear through its handle while it
    // runs; a run of the same slot from inside it runs the same callback.
    static void Invoke(TweenCallback& slot);

    bool IsEndless() const { return loops < 0; }
    // All loops; one loop for an endless tween.
    double TotalDuration() const { return IsEndless() ? duration : duration * loops; }
    double FullPosition() const { return loopIndex * duration + loopTime; }

    // One frame of a top-level tween: `step` seconds of its clock.
    void Advance(double step);
    // Jumps to the end and completes; an endless tween completes its current loop.
    void CompleteNow();
    // Moves a tween inside a sequence to `position` in [0, TotalDuration()].
    void SequencedGoto(double position, bool silent);

    // Captures start values (and a speed-based duration). Runs once, when the tween starts.
    virtual void Startup() {}
    virtual bool IsSequence() const { return false; }
    // Whether From() applies to this kind of tween.
    virtual bool SupportsValueOptions() const { return false; }
    // Applies the From option now (value tweens only).
    virtual void SetupFrom(bool fromRelative) {}

protected:
    // Plays loop `loop` from loopTime `from` to `to`; inclusiveStart also triggers what sits
    // exactly at `from` (the very start of a loop that begins afresh).
    virtual void PlaySegment(int loop, double from, double to, bool inclusiveStart, bool silent) {}
    // Loop `loop` begins going forward.
    virtual void BeginLoop(int loop) {}
    // Loop `loop` is entered from its end going backward.
    virtual void EndLoopBackward(int loop) {}
    // Sets the target to the value at (loop, loopTime).
    virtual void ApplyAt(int loop, double time) {}

    bool IsMirrored(int loop) const { return loopType == LoopType::Yoyo && (loop & 1) != 0; }
    // The eased progress of (loop, time), mirrored for backward Yoyo loops.
    float EasedFraction(int loop, double time) const;
    // Runs a callback; returns false when this tween was killed meanwhile.
    bool Fire(TweenCallback& callback);

private:
    bool EnsureStarted(bool silent);
    void GotoForward(double targetPosition, bool silent);
    void GotoBackward(double targetPosition, bool silent);
};

} // namespace eng::detail
