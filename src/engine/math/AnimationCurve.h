#pragma once
// A keyed curve: keys sorted by time, each with an in-slope and an out-slope, evaluated by
// cubic Hermite interpolation between neighbouring keys and held constant outside them.
//
// JSON form (for designers): {"keys": [{"time": 0, "value": 0, "inTangent": 0,
// "outTangent": 1}, ...]}. time and value are required; tangents default to 0.
#include <initializer_list>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

// One key. Tangents are slopes dy/dx in curve units; an infinite out-tangent (or in-tangent
// of the next key) makes the segment a step that holds this key's value.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; a key at a time already taken is dropped.
    AnimationCurve(std::initializer_list<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1); a single key when t0 == t1.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // An S-curve from (t0, v0) to (t1, v1) with flat ends; a single key when t0 == t1.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // A flat curve of `value` from t0 to t1.
    static AnimationCurve Constant(float t0, float t1, float value);

    // Adds a key with flat tangents. Returns its index, or -1 (adding nothing) when a key
    // already sits at exactly that time.
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);
    // Removes the key at index (an out-of-range index asserts and does nothing).
    void RemoveKey(int index);
    // Replaces the key at index and re-sorts; returns its new index. If another key already
    // sits at key.time the moved key keeps its old time (value and tangents still change).
    // An out-of-range index asserts and returns -1.
    int MoveKey(int index, const Keyframe& key);
    void Clear() { _keys.clear(); }

    const std::vector<Keyframe>& Keys() const { return _keys; }
    // The number of keys.
    int Length() const { return static_cast<int>(_keys.size()); }

    // The curve at time t: 0 with no keys, the key's value with one, the end values
    // outside the key range.
    float Evaluate(float t) const;

    // Makes the curve piecewise linear: each key's in-tangent becomes the slope from the
    // previous key (0 for the first) and its out-tangent the slope to the next (0 for the last).
    void SetTangentsLinear();

    friend bool operator==(const AnimationCurve& a, const AnimationCurve& b);

private:
    std::vector<Keyframe> _keys;
};

bool operator==(const Keyframe& a, const Keyframe& b);

void to_json(nlohmann::json& j, const Keyframe& key);
// Throws nlohmann::json::exception naming the field that is missing or mistyped.
void from_json(const nlohmann::json& j, Keyframe& key);
void to_json(nlohmann::json& j, const AnimationCurve& curve);
// Throws nlohmann::json::exception naming the key index and field that is missing or
// mistyped, or a time given twice. Unknown fields are logged as warnings.
void from_json(const nlohmann::json& j, AnimationCurve& curve);

} // namespace eng
