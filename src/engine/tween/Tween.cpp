/*
 * Turns a handle's id into its live tween on each call, then reads or writes that tween's fields,
 * or passes activity checks, killing and completing on to TweenManager. When the id no longer
 * resolves, an option changes nothing but still returns the handle, so a chain carries on.
 * Time-shaping options go through a guard that refuses them once the tween has begun or has a
 * parent, while callbacks, target and link are accepted for as long as the tween is live.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenRegistry.h"

namespace eng {

namespace {

detail::TweenCore* Live(TweenId id) { return detail::TweenRegistry::Get().Resolve(id); }

// Options that shape time only apply before the tween starts and outside sequences.
detail::TweenCore* BeforeStart(TweenId id, const char* option) {
    detail::TweenCore* tween = Live(id);
    if (!tween) return nullptr;
    // A running delay already counts as begun: the first Advance raises delayElapsed above 0, so
    // with a 2 s delay a single 0.1 s update locks these options.
    if (tween->parent || tween->started || tween->delayElapsed > 0.0) {
        Log::Warning(std::string("tween ") + option +
                     ": ignored; set it before the tween starts and before adding it to a sequence");
        return nullptr;
    }
    return tween;
}

// Options of value tweens only.
detail::TweenCore* ValueBeforeStart(TweenId id, const char* option) {
    detail::TweenCore* tween = BeforeStart(id, option);
    // The handle type cannot rule this out, since DelayedCall returns a Tween whose core is a
    // SequenceCore, so the core itself is asked.
    if (tween && !tween->SupportsValueOptions()) {
        Log::Warning(std::string("tween ") + option + ": ignored on a sequence or delayed call");
        return nullptr;
    }
    return tween;
}

detail::TweenCore* Easable(TweenId id) {
    detail::TweenCore* tween = Live(id);
    // There is no start check, so a running or nested tween may change its ease; the new ease is
    // then evaluated at the current time and the value may jump.
    if (tween && tween->IsSequence()) {
        Log::Warning("tween SetEase: ignored on a sequence; ease its tweens instead");
        return nullptr;
    }
    return tween;
}

} // namespace

bool TweenHandle::IsActive() const { return TweenManager::IsActive(*this); }

bool TweenHandle::IsPlaying() const { return TweenManager::IsPlaying(*this); }

bool TweenHandle::Kill(bool complete) const { return TweenManager::Kill(*this, complete); }

bool TweenHandle::Complete() const { return TweenManager::Complete(*this); }

void TweenHandle::Pause() const {
    if (detail::TweenCore* tween = Live(_id)) {
        // SequencedGoto does not look at paused, so on a nested tween the flag would stop nothing
        // and only make IsPlaying report false.
        if (tween->parent)
            Log::Warning("tween Pause: a tween inside a sequence is controlled by the sequence");
        else
            tween->paused = true;
    }
}

void TweenHandle::Play() const {
    if (detail::TweenCore* tween = Live(_id)) tween->paused = false;
}

float TweenHandle::Duration(bool includeLoops) const {
    const detail::TweenCore* tween = Live(_id);
    if (!tween) return 0.0f;
    // The delay is not counted. Three loops of 2 s give 6, or 2 without loops; an endless tween
    // gives 2 either way.
    return static_cast<float>(includeLoops ? tween->TotalDuration() : tween->duration);
}

float TweenHandle::Elapsed(bool includeLoops) const {
    const detail::TweenCore* tween = Live(_id);
    if (!tween) return 0.0f;
    // Half a second into the third loop of a 2 s tween this is 4.5 over all loops and 0.5 within
    // the loop. It stays 0 during the delay.
    return static_cast<float>(includeLoops ? tween->FullPosition() : tween->loopTime);
}

int TweenHandle::CompletedLoops() const {
    const detail::TweenCore* tween = Live(_id);
    if (!tween) return 0;
    // loopIndex stays on the last loop when a tween finishes, so a finished 3-loop tween holds 2
    // there; the complete flag makes the result 3.
    return tween->complete ? tween->loops : tween->loopIndex;
}

template <class Self>
Self& TweenOptions<Self>::SetEase(EasingType type, const EaseParams& params) {
    if (detail::TweenCore* tween = Easable(_id)) {
        tween->easing.type = type;
        tween->easing.params = params;
    }
    return Me();
}

template <class Self>
Self& TweenOptions<Self>::SetEase(const AnimationCurve& curve) {
    if (detail::TweenCore* tween = Easable(_id)) {
        tween->easing.type = EasingType::Custom;
        tween->easing.curve = curve;
    }
    return Me();
}

template <class Self>
Self& TweenOptions<Self>::SetEase(const Easing& easing) {
    // Replaces type, parameters and curve together, whereas the other two overloads leave the part
    // they do not set as it was.
    if (detail::TweenCore* tween = Easable(_id)) tween->easing = easing;
    return Me();
}

template <class Self>
Self& TweenOptions<Self>::SetDelay(float seconds) {
    if (detail::TweenCore* tween = BeforeStart(_id, "SetDelay")) tween->delay = std::max(seconds, 0.0f);
    return Me();
}

template <class Self>
Self& TweenOptions<Self>::SetLoops(int loops, LoopType type) {
    if (detail::TweenCore* tween = BeforeStart(_id, "SetLoops")) {
        // Any negative count becomes -1, the endless mark, and 0 becomes 1, so a tween plays at
        // least once.
        tween->loops = loops < 0 ? -1 : std::max(loops, 1);
        tween->loopType = type;
    }
    return Me();
}

template <class Self>
Self& TweenOptions<Self>::SetRelative(bool relative) {
    if (detail::TweenCore* tween = ValueBeforeStart(_id, "SetRelative")) tween->relative = relative;
    return Me();
}

template <class Self>
Self& TweenOptions<Self>::From(bool relative) {
    detail::TweenCore* tween = ValueBeforeStart(_id, "From");
    // Skipped when isFrom is already set: the target has jumped by then, so its current value is
    // no longer the one to tween back to.
    if (tween && !tween->isFrom) {
        detail::TweenRegistry::BusyScope busy;
        tween->SetupFrom(relative);
    }
    return Me();
}

template <class Self>
Self& TweenOptions<Self>::SetSpeedBased(bool speedBased) {
    if (detail::TweenCore* tween = ValueBeforeStart(_id, "SetSpeedBased")) tween->speedBased = speedBased;
    return Me();
}

template <class Self>
Self& TweenOptions<Self>::SetUnscaledTime(bool unscaled) {
    if (detail::TweenCore* tween = Live(_id)) {
        if (tween->parent)
            Log::Warning("tween SetUnscaledTime: ignored; a nested tween runs on its sequence's clock");
        else
            tween->unscaled = unscaled;
    }
    return Me();
}

template <class Self>
Self& TweenOptions<Self>::SetTarget(const void* target) {
    if (detail::TweenCore* tween = Live(_id)) tween->target = target;
    return Me();
}

template <class Self>
Self& TweenOptions<Self>::SetLink(std::function<bool()> isAlive) {
    // Advance kills a top-level tween whose link returns false, while SequencedGoto merely stops
    // moving a nested one. An empty function removes the check.
    if (detail::TweenCore* tween = Live(_id)) tween->isAlive = std::move(isAlive);
    return Me();
}

template <class Self>
Self& TweenOptions<Self>::OnStart(TweenCallback callback) {
    // Replaces the earlier callback rather than adding to it, as the other callback options do.
    // Once startFired is set, a new OnStart callback no longer runs.
    if (detail::TweenCore* tween = Live(_id)) tween->onStart = std::move(callback);
    return Me();
}

template <class Self>
Self& TweenOptions<Self>::OnUpdate(TweenCallback callback) {
    if (detail::TweenCore* tween = Live(_id)) tween->onUpdate = std::move(callback);
    return Me();
}

template <class Self>
Self& TweenOptions<Self>::OnStepComplete(TweenCallback callback) {
    if (detail::TweenCore* tween = Live(_id)) tween->onStepComplete = std::move(callback);
    return Me();
}

template <class Self>
Self& TweenOptions<Self>::OnComplete(TweenCallback callback) {
    if (detail::TweenCore* tween = Live(_id)) tween->onComplete = std::move(callback);
    return Me();
}

template <class Self>
Self& TweenOptions<Self>::OnKill(TweenCallback callback) {
    if (detail::TweenCore* tween = Live(_id)) tween->onKill = std::move(callback);
    return Me();
}

// The header declares this instantiation extern, so callers rely on the one made here to link.
template class TweenOptions<Tween>;
template class TweenOptions<Sequence>;

} // namespace eng
