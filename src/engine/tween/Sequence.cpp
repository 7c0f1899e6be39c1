/*
 * Forwards the building calls of a sequence handle to the SequenceCore behind it. Each call looks
 * up the sequence by id again, so a handle may outlive its sequence; the call then does nothing.
 * Calls return the handle itself for chaining, and a refused edit does not break the chain.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Log.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenRegistry.h"

namespace eng {

namespace {

// The type is tested again after the assertion so that the cast is applied only to a real
// sequence.
detail::SequenceCore* LiveSequence(TweenId id) {
    detail::TweenCore* tween = detail::TweenRegistry::Get().Resolve(id);
    if (!tween) return nullptr;
    BS_ASSERT(tween->IsSequence());
    return tween->IsSequence() ? static_cast<detail::SequenceCore*>(tween) : nullptr;
}

// Warns about a dead child only. Callers look up the child after finding the sequence, so a dead
// sequence is passed over silently.
detail::TweenCore* LiveChild(const TweenHandle& handle) {
    detail::TweenCore* tween = detail::TweenRegistry::Get().Resolve(handle.Id());
    if (!tween) Log::Warning("Sequence: the tween to add is no longer active; ignored");
    return tween;
}

} // namespace

Sequence& Sequence::Append(const TweenHandle& tween) {
    detail::SequenceCore* sequence = LiveSequence(_id);
    detail::TweenCore* child = sequence ? LiveChild(tween) : nullptr;
    // The result is dropped because SequenceCore logs its own warning when it refuses the tween.
    if (child) sequence->Append(*child);
    return *this;
}

Sequence& Sequence::Prepend(const TweenHandle& tween) {
    detail::SequenceCore* sequence = LiveSequence(_id);
    detail::TweenCore* child = sequence ? LiveChild(tween) : nullptr;
    if (child) sequence->Prepend(*child);
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
    detail::SequenceCore* sequence = LiveSequence(_id);
    detail::TweenCore* child = sequence ? LiveChild(tween) : nullptr;
    if (child) sequence->Join(*child);
    return *this;
}

Sequence& Sequence::Insert(float atTime, const TweenHandle& tween) {
    detail::SequenceCore* sequence = LiveSequence(_id);
    detail::TweenCore* child = sequence ? LiveChild(tween) : nullptr;
    if (child) sequence->Insert(atTime, *child);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (detail::SequenceCore* sequence = LiveSequence(_id)) sequence->AppendInterval(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (detail::SequenceCore* sequence = LiveSequence(_id)) sequence->PrependInterval(seconds);
    return *this;
}

// The time is the length at the moment of the call. After a 2 second tween the callback sits at 2,
// and a tween appended next also starts from 2.
Sequence& Sequence::AppendCallback(TweenCallback callback) {
    if (detail::SequenceCore* sequence = LiveSequence(_id))
        sequence->InsertCallback(sequence->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, TweenCallback callback) {
    if (detail::SequenceCore* sequence = LiveSequence(_id))
        sequence->InsertCallback(atTime, std::move(callback));
    return *this;
}

} // namespace eng
