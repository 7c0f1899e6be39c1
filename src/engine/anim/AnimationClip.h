#pragma once
// A keyframed animation of a bone hierarchy: per bone (named by its path below the
// animator's object, e.g. "Hips/Spine/Chest"), a track of local rotations and a track of
// local positions, plus the events placed on it.
//
// Rotations interpolate by spherical interpolation the shorter way round, positions
// linearly; before the first key and after the last a track holds the end value. A bone
// channel the clip has no keys for is left at the bone's rest value by the animator.
//
// NOTE: neighbouring rotation keys more than 180 degrees apart turn the short way; author
// an extra key in between for a longer swing.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimationEvent.h"

namespace eng {

struct RotationKey {
    float time = 0.0f;
    glm::quat value{1, 0, 0, 0};
};

struct PositionKey {
    float time = 0.0f;
    glm::vec3 value{0.0f};
};

// The keys of one bone, each list sorted by time with at most one key per time.
struct AnimationTrack {
    std::string path;
    std::vector<RotationKey> rotationKeys;
    std::vector<PositionKey> positionKeys;

    // The interpolated local rotation / position at `time`; identity / zero without keys.
    glm::quat SampleRotation(float time) const;
    glm::vec3 SamplePosition(float time) const;
};

class AnimationClip {
public:
    explicit AnimationClip(std::string name = "", bool loop = false);

    const std::string& GetName() const { return _name; }
    // Seconds; grows to cover every key and event added. SetLength may make it longer (a
    // hold at the end) but never shorter than the last key.
    float GetLength() const { return _length; }
    void SetLength(float seconds);
    // A looping clip wraps its time and fires its events again on every pass; a clip that
    // does not loop holds its last pose.
    bool IsLooping() const { return _loop; }
    void SetLooping(bool loop) { _loop = loop; }

    // Adds (or replaces, at the same time) a key of the bone at `path`.
    void AddRotationKey(std::string_view path, float time, const glm::quat& localRotation);
    // Local rotation as Euler angles in degrees (Z, then X, then Y, see engine/math/MathUtil.h).
    void AddEulerKey(std::string_view path, float time, const glm::vec3& localEulerDegrees);
    void AddPositionKey(std::string_view path, float time, const glm::vec3& localPosition);
    // Places an event; events are kept sorted by time (equal times in order of addition).
    void AddEvent(AnimationEvent event);
    void AddEvent(float time, std::string functionName, AnimationEventArgs args = {});

    const std::vector<AnimationTrack>& Tracks() const { return _tracks; }
    // The track of the bone at `path`, or null.
    const AnimationTrack* FindTrack(std::string_view path) const;
    const std::vector<AnimationEvent>& Events() const { return _events; }

private:
    AnimationTrack& TrackFor(std::string_view path);
    void Cover(float time);

    std::string _name;
    float _length = 0.0f;
    bool _loop = false;
    std::vector<AnimationTrack> _tracks;
    std::vector<AnimationEvent> _events;
};

} // namespace eng
