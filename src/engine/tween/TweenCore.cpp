#include "engine/tween/TweenCore.h"

#include <algorithm>

#include "engine/tween/TweenRegistry.h"

namespace eng::detail {

namespace {
// Frame deltas arrive as floats and are summed in double; a sum that falls short of a
// boundary by less than this still reaches it, so ten steps of 0.1 end a 1 s tween.
constexpr double kTimeEpsilon = 1e-5;
} // namespace

float TweenCore::EasedFraction(int loop, double time) const {
    double fraction = duration > 0.0 ? time / duration : 1.0;
    if (IsMirrored(loop)) fraction = 1.0 - fraction;
    return easing.Evaluate(static_cast<float>(fraction));
}

namespace {
// Stands in the slot of a running callback and forwards to it.
struct Forward {
    TweenCallback* running;
    void operator()() const { (*running)(); }
};
} // namespace

void TweenCore::Invoke(TweenCallback& slot) {
    if (!slot) return;
    // Moved out rather than copied (a copy allocates for a large capture), so that replacing
    // the slot meanwhile cannot destroy the function that is running.
    TweenCallback running = std::move(slot);
    slot = Forward{&running};
    running();
    const Forward* forward = slot.target<Forward>();
    if (forward && forward->running == &running) slot = std::move(running);
}

bool TweenCore::Fire(TweenCallback& callback) {
    Invoke(callback);
    return !dead;
}

void TweenCore::Advance(double step) {
    if (dead || paused || complete || !(step > 0.0)) return;
    if (isAlive && !isAlive()) {
        TweenRegistry::Get().Kill(*this);
        return;
    }
    if (delayElapsed < delay) {
        delayElapsed += step;
        if (delayElapsed < delay - kTimeEpsilon) return;
        step = std::max(delayElapsed - delay, 0.0);
        delayElapsed = delay;
    }
    if (!EnsureStarted(false)) return;
    GotoForward(FullPosition() + step, false);
}

void TweenCore::CompleteNow() {
    if (dead || complete) return;
    delayElapsed = delay;
    if (!EnsureStarted(false)) return;
    if (IsEndless()) loops = loopIndex + 1;
    GotoForward(TotalDuration(), false);
}

void TweenCore::SequencedGoto(double position, bool silent) {
    if (dead || (isAlive && !isAlive())) return;
    if (!EnsureStarted(silent)) return;
    if (!seqEntered) {
        seqEntered = true;
        GotoForward(position, silent);
        return;
    }
    const double current = FullPosition();
    if (position > current)
        GotoForward(position, silent);
    else if (position < current)
        GotoBackward(position, silent);
}

bool TweenCore::EnsureStarted(bool silent) {
    if (!started) {
        started = true;
        Startup();
        if (dead) return false;
    }
    if (!startFired && !silent) {
        startFired = true;
        if (!Fire(onStart)) return false;
    }
    return true;
}

void TweenCore::GotoForward(double targetPosition, bool silent) {
    const double d = duration;
    bool finished = false;
    while (true) {
        const double local = targetPosition - loopIndex * d;
        const bool reachesEnd = local >= d - kTimeEpsilon;
        const double to = reachesEnd ? d : std::max(local, loopTime);
        // Only a loop that starts afresh triggers what sits at its very start; a Yoyo loop
        // begins where the previous one ended.
        const bool inclusiveStart = !loopEntered && (loopIndex == 0 || loopType != LoopType::Yoyo);
        loopEntered = true;
        PlaySegment(loopIndex, loopTime, to, inclusiveStart, silent);
        if (dead) return;
        loopTime = to;
        if (!reachesEnd) break;
        if (!IsEndless() && loopIndex + 1 >= loops) {
            finished = true;
            break;
        }
        ApplyAt(loopIndex, d);
        if (dead || (!silent && !Fire(onStepComplete))) return;
        ++loopIndex;
        loopTime = 0.0;
        loopEntered = false;
        BeginLoop(loopIndex);
        if (dead) return;
        // An endless zero-length tween plays one loop per update instead of spinning.
        if (d <= 0.0) break;
    }
    // Marked before the last callbacks so that a Complete or Kill(target, true) issued from
    // inside them lets this run finish instead of starting another.
    if (finished) complete = true;
    ApplyAt(loopIndex, loopTime);
    if (dead || (!silent && !Fire(onUpdate))) return;
    if (!finished) return;
    if (!silent && (!Fire(onStepComplete) || !Fire(onComplete))) return;
    if (!parent) TweenRegistry::Get().Kill(*this);
}

void TweenCore::GotoBackward(double targetPosition, bool silent) {
    complete = false;
    const double d = duration;
    while (true) {
        const double local = targetPosition - loopIndex * d;
        if (local >= -kTimeEpsilon || loopIndex == 0) {
            const double to = std::clamp(local, 0.0, loopTime);
            PlaySegment(loopIndex, loopTime, to, false, silent);
            if (dead) return;
            loopTime = to;
            break;
        }
        PlaySegment(loopIndex, loopTime, 0.0, false, silent);
        if (dead) return;
        --loopIndex;
        loopTime = d;
        loopEntered = true;
        EndLoopBackward(loopIndex);
        if (dead) return;
    }
    ApplyAt(loopIndex, loopTime);
    if (!dead && !silent) Fire(onUpdate);
}

} // namespace eng::detail
