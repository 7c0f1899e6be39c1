/*
 * Builds keyframe tracks and samples them at a given time. The Add methods find or create the
 * track of a path, insert the key in time order and stretch the clip length to cover it. Sampling
 * relies on that order: Bracket finds the two neighbouring keys by binary search, and the Sample
 * methods interpolate between them. Events are kept sorted in the same way.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"

namespace eng {

namespace {

// Keeps the list sorted with unique times: the search yields the first key not earlier than the
// new one, which is overwritten if its time is exactly equal and otherwise pushed back by the
// insertion.
template <class Key>
void InsertKey(std::vector<Key>& keys, const Key& key) {
    auto it = std::lower_bound(keys.begin(), keys.end(), key.time,
                               [](const Key& k, float t) { return k.time < t; });
    if (it != keys.end() && it->time == key.time)
        *it = key;
    else
        keys.insert(it, key);
}

// The pair of keys around `time` and the fraction between them; both indices equal when
// `time` lies outside the keys.
template <class Key>
void Bracket(const std::vector<Key>& keys, float time, size_t& a, size_t& b, float& t) {
    // Finds the first key strictly after `time`. With keys at 0, 1 and 3 and time 1.5 that is
    // index 2, so a = 1, b = 2 and t = 0.5 / 2 = 0.25. The list must not be empty, which the
    // callers check first.
    auto it =
        std::upper_bound(keys.begin(), keys.end(), time, [](float x, const Key& k) { return x < k.time; });
    if (it == keys.begin()) {
        a = b = 0;
        t = 0;
        return;
    }
    if (it == keys.end()) {
        a = b = keys.size() - 1;
        t = 0;
        return;
    }
    b = static_cast<size_t>(it - keys.begin());
    a = b - 1;
    const float span = keys[b].time - keys[a].time;
    t = span > 0 ? (time - keys[a].time) / span : 0.0f;
}

} // namespace

glm::quat AnimationTrack::SampleRotation(float time) const {
    if (rotationKeys.empty()) return glm::quat(1, 0, 0, 0);
    size_t a, b;
    float t;
    Bracket(rotationKeys, time, a, b, t);
    if (a == b) return rotationKeys[a].value;
    return glm::slerp(rotationKeys[a].value, rotationKeys[b].value, t);
}

glm::vec3 AnimationTrack::SamplePosition(float time) const {
    if (positionKeys.empty()) return glm::vec3(0.0f);
    size_t a, b;
    float t;
    Bracket(positionKeys, time, a, b, t);
    if (a == b) return positionKeys[a].value;
    return glm::mix(positionKeys[a].value, positionKeys[b].value, t);
}

AnimationClip::AnimationClip(std::string name, bool loop) : _name(std::move(name)), _loop(loop) {}

void AnimationClip::SetLength(float seconds) {
    BS_ASSERT(seconds >= 0.0f);
    float last = 0.0f;
    for (const AnimationTrack& track : _tracks) {
        if (!track.rotationKeys.empty()) last = std::max(last, track.rotationKeys.back().time);
        if (!track.positionKeys.empty()) last = std::max(last, track.positionKeys.back().time);
    }
    for (const AnimationEvent& e : _events) last = std::max(last, e.time);
    _length = std::max(seconds, last);
}

void AnimationClip::AddRotationKey(std::string_view path, float time, const glm::quat& localRotation) {
    BS_ASSERT(time >= 0.0f);
    // Written as a negation so that NaN is rejected as well; it would break the ordering the
    // searches depend on.
    if (!(time >= 0.0f)) return;
    // Normalized because slerp expects unit quaternions.
    InsertKey(TrackFor(path).rotationKeys, RotationKey{time, glm::normalize(localRotation)});
    Cover(time);
}

void AnimationClip::AddEulerKey(std::string_view path, float time, const glm::vec3& localEulerDegrees) {
    AddRotationKey(path, time, QuatFromEuler(localEulerDegrees));
}

void AnimationClip::AddPositionKey(std::string_view path, float time, const glm::vec3& localPosition) {
    BS_ASSERT(time >= 0.0f);
    if (!(time >= 0.0f)) return;
    InsertKey(TrackFor(path).positionKeys, PositionKey{time, localPosition});
    Cover(time);
}

void AnimationClip::AddEvent(AnimationEvent event) {
    BS_ASSERT(event.time >= 0.0f && !event.functionName.empty());
    if (!(event.time >= 0.0f) || event.functionName.empty()) return;
    // The upper bound places the event behind those with an equal time, which keeps their order of
    // addition.
    auto it = std::upper_bound(_events.begin(), _events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    Cover(event.time);
    _events.insert(it, std::move(event));
}

void AnimationClip::AddEvent(float time, std::string functionName, AnimationEventArgs args) {
    AddEvent(AnimationEvent{time, std::move(functionName), std::move(args)});
}

const AnimationTrack* AnimationClip::FindTrack(std::string_view path) const {
    for (const AnimationTrack& track : _tracks)
        if (track.path == path) return &track;
    return nullptr;
}

// The returned reference holds only until another track is added, since growing the vector may
// move its elements.
AnimationTrack& AnimationClip::TrackFor(std::string_view path) {
    for (AnimationTrack& track : _tracks)
        if (track.path == path) return track;
    _tracks.push_back(AnimationTrack{std::string(path), {}, {}});
    return _tracks.back();
}

void AnimationClip::Cover(float time) { _length = std::max(_length, time); }

} // namespace eng
