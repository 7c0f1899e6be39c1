/*
 * Keeps a curve as a vector of keys sorted by strictly distinct times and evaluates it with cubic
 * Hermite segments. The constructor, the factory functions, MoveKey and the JSON reader all insert
 * through AddKey, which upholds that order. Evaluate relies on it for its binary search, and both
 * Evaluate and SetTangentsLinear divide by the time between neighbours. Reading JSON checks each
 * key's fields before insertion and reports errors by throwing nlohmann exceptions.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace eng {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
    for (const Keyframe& key : keys) AddKey(key);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would make the slope below divide by zero.
    if (t0 == t1) return AnimationCurve{{t0, v0, 0.0f, 0.0f}};
    // The slope also holds for reversed ends: (2, 4) to (0, 0) gives -4 / -2 = 2, and AddKey puts
    // the keys in time order.
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve{{t0, v0, slope, slope}, {t1, v1, slope, slope}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve{{t0, v0, 0.0f, 0.0f}};
    return AnimationCurve{{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    // With equal values and flat tangents the result stays at value, because the weights h00 and
    // h01 in Evaluate sum to 1.
    return EaseInOut(t0, value, t1, value);
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }

int AnimationCurve::AddKey(const Keyframe& key) {
    // Finds the first key not earlier than the new one, which is both the insertion point and the
    // one place where an equal time can sit.
    auto it = std::lower_bound(_keys.begin(), _keys.end(), key.time,
                               [](const Keyframe& k, float time) { return k.time < time; });
    if (it != _keys.end() && it->time == key.time) return -1;
    it = _keys.insert(it, key);
    return static_cast<int>(it - _keys.begin());
}

void AnimationCurve::RemoveKey(int index) {
    BS_ASSERT(index >= 0 && index < Length());
    if (index < 0 || index >= Length()) return;
    _keys.erase(_keys.begin() + index);
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    BS_ASSERT(index >= 0 && index < Length());
    if (index < 0 || index >= Length()) return -1;
    // A copy, because key may refer to an element of _keys, which the erase below would shift or
    // remove.
    Keyframe moved = key;
    for (int i = 0; i < Length(); ++i) {
        if (i != index && _keys[i].time == key.time) {
            // The old time becomes free once the key is erased, so the AddKey below finds no
            // duplicate there. With keys at 0, 1 and 2, moving index 0 to time 2 leaves it at 0;
            // moving it to 1.5 returns index 1.
            moved.time = _keys[index].time;
            break;
        }
    }
    _keys.erase(_keys.begin() + index);
    return AddKey(moved);
}

float AnimationCurve::Evaluate(float t) const {
    if (_keys.empty()) return 0.0f;
    if (t <= _keys.front().time) return _keys.front().value;
    if (t >= _keys.back().time) return _keys.back().value;
    // For t strictly between the end keys, right is neither the first key nor the end iterator, so
    // both neighbours exist. A t exactly on an inner key makes that key k0, so a step changes
    // value at the key's own time.
    const auto right = std::upper_bound(_keys.begin(), _keys.end(), t,
                                        [](float time, const Keyframe& k) { return time < k.time; });
    const Keyframe& k0 = *(right - 1);
    const Keyframe& k1 = *right;
    // Must precede the blend: an infinite tangent times a zero weight would give NaN.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    const float dx = k1.time - k0.time;
    const float s = (t - k0.time) / dx;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor dx. For
    // Linear(0, 0, 2, 4) at t = 0.5, s is 0.25 and the terms are 0 + 0.5625 + 0.625 - 0.1875 = 1.
    return h00 * k0.value + h10 * k0.outTangent * dx + h01 * k1.value + h11 * k1.inTangent * dx;
}

void AnimationCurve::SetTangentsLinear() {
    const size_t n = _keys.size();
    for (size_t i = 0; i < n; ++i) {
        Keyframe& k = _keys[i];
        // Keys (0, 0), (1, 2), (3, 2) give the middle key an in-tangent of 2 and an out-tangent of
        // 0.
        k.inTangent = i > 0 ? (k.value - _keys[i - 1].value) / (k.time - _keys[i - 1].time) : 0.0f;
        k.outTangent = i + 1 < n ? (_keys[i + 1].value - k.value) / (_keys[i + 1].time - k.time) : 0.0f;
    }
}

bool operator==(const Keyframe& a, const Keyframe& b) {
    return a.time == b.time && a.value == b.value && a.inTangent == b.inTangent &&
           a.outTangent == b.outTangent;
}

// Compares exactly, including the first key's in-tangent and the last key's out-tangent, which
// Evaluate does not read.
bool operator==(const AnimationCurve& a, const AnimationCurve& b) { return a._keys == b._keys; }

namespace {

using nlohmann::json;

const char* KindName(const json& j) { return j.type_name(); }

// Reads a number field of a key object; `where` names the key for the message.
float ReadNumber(const json& object, const char* field, const std::string& where, bool required) {
    const auto it = object.find(field);
    if (it == object.end()) {
        if (required)
            throw json::out_of_range::create(403, where + "." + field + ": required number is missing",
                                             &object);
        return 0.0f;
    }
    if (!it->is_number())
        throw json::type_error::create(302, where + "." + field + ": expected a number, got " + KindName(*it),
                                       &object);
    return it->get<float>();
}

Keyframe ReadKey(const json& j, const std::string& where) {
    if (!j.is_object())
        throw json::type_error::create(302, where + ": expected an object, got " + KindName(j), &j);
    for (const auto& item : j.items()) {
        const std::string& name = item.key();
        if (name != "time" && name != "value" && name != "inTangent" && name != "outTangent")
            Log::Warning(where + ": unknown field '" + name + "' ignored");
    }
    // Braced initialisers run left to right, so a key lacking both time and value is reported for
    // time.
    return Keyframe{ReadNumber(j, "time", where, true), ReadNumber(j, "value", where, true),
                    ReadNumber(j, "inTangent", where, false), ReadNumber(j, "outTangent", where, false)};
}

} // namespace

void to_json(nlohmann::json& j, const Keyframe& key) {
    j = nlohmann::json{{"time", key.time},
                       {"value", key.value},
                       {"inTangent", key.inTangent},
                       {"outTangent", key.outTangent}};
}

void from_json(const nlohmann::json& j, Keyframe& key) { key = ReadKey(j, "key"); }

void to_json(nlohmann::json& j, const AnimationCurve& curve) { j = nlohmann::json{{"keys", curve.Keys()}}; }

void from_json(const nlohmann::json& j, AnimationCurve& curve) {
    if (!j.is_object())
        throw json::type_error::create(
            302, std::string("animation curve: expected an object, got ") + KindName(j), &j);
    const auto keys = j.find("keys");
    if (keys == j.end())
        throw json::out_of_range::create(403, "animation curve: required array 'keys' is missing", &j);
    if (!keys->is_array())
        throw json::type_error::create(
            302, std::string("animation curve keys: expected an array, got ") + KindName(*keys), &j);
    for (const auto& item : j.items())
        if (item.key() != "keys") Log::Warning("animation curve: unknown field '" + item.key() + "' ignored");
    // Filled separately so that a throw part-way leaves the caller's curve unchanged.
    AnimationCurve result;
    for (size_t i = 0; i < keys->size(); ++i) {
        const std::string where = "animation curve keys[" + std::to_string(i) + "]";
        const Keyframe key = ReadKey((*keys)[i], where);
        // Times are compared after conversion to float, so 1 and 1.00000001 count as the same
        // time.
        if (result.AddKey(key) < 0)
            throw json::other_error::create(
                501, where + ".time: another key already sits at time " + std::to_string(key.time), &j);
    }
    curve = std::move(result);
}

} // namespace eng
