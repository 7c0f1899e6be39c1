#pragma once
// A handle to a sequence: a timeline of tweens, intervals and callbacks that plays as one
// tween (delay, loops, unscaled time, callbacks and kill-by-target apply to it as a whole).
//
// Build it before it starts (before the next TweenManager::Update); edits after that, or
// on a sequence nested in another, are ignored with a warning. Tweens added must not have
// started and become controlled by the sequence: they are not updated, paused or killed on
// their own, and they die with it. A nested tween's delay shifts it within the sequence;
// a nested tween cannot loop forever (it plays one loop) or be speed-based.
//
// Callbacks at a time run when playback crosses that time, also going backward in Yoyo
// loops; a callback at 0 runs on the first update of each Restart loop.
// The sequence's easing options are ignored: its nested tweens carry their own.
#include "engine/tween/Tween.h"

namespace eng {

class Sequence final : public TweenOptions<Sequence> {
public:
    using TweenOptions::TweenOptions;

    // Adds the tween at the end of the sequence.
    Sequence& Append(const TweenHandle& tween);
    // Adds the tween at the start, moving everything else later by its length.
    Sequence& Prepend(const TweenHandle& tween);
    // Adds the tween at the start time of the last one appended, joined or inserted.
    Sequence& Join(const TweenHandle& tween);
    // Adds the tween at an absolute time; the sequence grows if it ends later.
    Sequence& Insert(float atTime, const TweenHandle& tween);
    Sequence& AppendInterval(float seconds);
    // Moves everything later by seconds.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& InsertCallback(float atTime, TweenCallback callback);
};

extern template class TweenOptions<Sequence>;

} // namespace eng
