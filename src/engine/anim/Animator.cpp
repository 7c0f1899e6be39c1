/*
 * Plays the states of a controller on the bones below its object. Each update advances the
 * playback times and collects the events passed, then tries transitions, then samples the pose
 * into a buffer; writing the bones and delivering the events are separate steps that follow in
 * that order. Rebind must have linked the clip tracks to bones before a pose can be sampled. A
 * fade keeps two playbacks, _current and _next, or blends from a frozen snapshot when a fade was
 * itself interrupted. Playback times are normalized, so 1 is one full pass and looping states
 * count on beyond it.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hash.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

// Shortest pass a state is timed with, so a clip of length 0 (a held pose) cannot divide
// by zero; such a clip does not loop.
constexpr double kMinLength = 1e-3;
// Bounds the events one update can fire from a looping clip far shorter than the frame.
constexpr double kMaxPassesPerUpdate = 64;

// The window excludes its lower end, so an event lying exactly where one update stopped is not
// fired again by the next. includeLo is for the first step of a playback, which has no update
// before it.
bool InWindow(double x, double lo, double hi, bool includeLo) {
    return (x > lo || (includeLo && x == lo)) && x <= hi;
}

// The events of `clip` passed when its normalized time goes from `from` to `to` (`from`
// itself included when `includeFrom`).
void CollectClipEvents(const AnimationClip& clip, double from, double to, bool includeFrom,
                       std::vector<const AnimationEvent*>& out) {
    const std::vector<AnimationEvent>& events = clip.Events();
    if (events.empty() || to < from) return;
    const double length = clip.GetLength();
    // Such a clip has no usable time axis, so all its events fire together on the first step after
    // entry and not again.
    if (length < kMinLength) {
        if (includeFrom)
            for (const AnimationEvent& e : events) out.push_back(&e);
        return;
    }
    if (!clip.IsLooping()) {
        // Once both ends are clamped to 1 the window is empty, so a finished clip fires nothing
        // more while its normalized time keeps growing.
        const double lo = std::min(from, 1.0);
        const double hi = std::min(to, 1.0);
        for (const AnimationEvent& e : events)
            if (InWindow(e.time / length, lo, hi, includeFrom)) out.push_back(&e);
        return;
    }
    // Splits the step at the loop boundaries. Going from 0.9 to 1.2, pass 0 covers 0.9 to 1.0
    // without its start and pass 1 covers 0 to 0.2 with its start, so an event at 0.1 fires once,
    // in pass 1.
    const double firstPass = std::floor(from);
    const double lastPass = std::floor(to);
    // When the step spans too many passes the oldest are dropped: from 0 to 100 the loop starts at
    // pass 36.
    for (double pass = std::max(firstPass, lastPass - kMaxPassesPerUpdate); pass <= lastPass; ++pass) {
        const bool first = pass == firstPass;
        const double lo = first ? from - pass : 0.0;
        const double hi = std::min(to - pass, 1.0);
        for (const AnimationEvent& e : events)
            if (InWindow(e.time / length, lo, hi, first ? includeFrom : true)) out.push_back(&e);
    }
}

// Clip-local seconds at a normalized time.
float ClipTime(const AnimationClip& clip, double normalizedTime) {
    // A looping clip uses the fraction of the normalized time: 2.25 on a clip of 2 seconds gives
    // 0.5 seconds. Because of floor, -0.25 maps to 0.75. A clip that does not loop is held at its
    // ends.
    const double length = clip.GetLength();
    if (length < kMinLength) return 0.0f;
    if (clip.IsLooping()) return static_cast<float>((normalizedTime - std::floor(normalizedTime)) * length);
    return static_cast<float>(std::clamp(normalizedTime, 0.0, 1.0) * length);
}

// May return null, for a state or child without a clip; `child` is ignored for a plain state.
const AnimationClip* MotionClip(const AnimatorState& state, int child) {
    if (!state.IsBlendTree()) return state.clip.get();
    return state.blendTree.children[child].clip.get();
}

int MotionClipCount(const AnimatorState& state) {
    return state.IsBlendTree() ? static_cast<int>(state.blendTree.children.size()) : 1;
}

} // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const { return nameHash == StringToHash(name); }

bool AnimatorStateInfo::IsTag(std::string_view tag) const { return tagHash == StringToHash(tag); }

// ---------------------------------------------------------------- set-up

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // Bones of the old controller go back to rest, so the new binding captures a clean rest pose.
    for (const Bone& bone : _bones) {
        // A bone destroyed since the binding resolves to null and is skipped.
        Transform* t = bone.transform.Get();
        if (!t) continue;
        if (bone.writesRotation) t->SetLocalRotation(bone.rest.rotation);
        if (bone.writesPosition) t->SetLocalPosition(bone.rest.position);
    }
    _controller = std::move(controller);
    _values.clear();
    _current = Playback{};
    _inTransition = false;
    _fadeFromSnapshot = false;
    _bound = false;
    if (_controller) {
        // _values runs parallel to the controller's parameters, so an index from FindParameter is
        // valid in both.
        for (const AnimatorParameter& p : _controller->Parameters())
            _values.push_back(ParameterValue{p.defaultFloat, p.defaultBool});
        // Entered before the Rebind below, which then poses the bones at the start of the default
        // state.
        if (_controller->DefaultState() >= 0) Enter(_controller->DefaultState(), 0.0f);
    }
    // Before Awake only the playback is prepared; Awake does the binding.
    if (IsAwake()) Rebind();
}

void Animator::Awake() { Rebind(); }

void Animator::OnEnable() { AnimationSystem::Current().Add(*this); }

void Animator::OnDisable() {
    if (AnimationSystem* system = AnimationSystem::Find()) system->Remove(*this);
}

void Animator::Rebind() {
    _bones.clear();
    _trackBones.clear();
    _bound = false;
    // Leaving _bound false makes AdvancePose return early.
    if (!_controller) return;

    std::vector<std::string> paths; // parallel to _bones
    std::vector<std::string> missing;
    Transform& root = GetTransform();
    for (const AnimatorState& state : _controller->States()) {
        // _trackBones is indexed by state, then child, then track. States without a clip still get
        // their empty entry, so the indices stay aligned with the controller.
        auto& perClip = _trackBones.emplace_back();
        for (int c = 0; c < MotionClipCount(state); ++c) {
            auto& map = perClip.emplace_back();
            const AnimationClip* clip = MotionClip(state, c);
            if (!clip) continue;
            for (const AnimationTrack& track : clip->Tracks()) {
                int index = -1;
                // Tracks with the same path share one bone across all states and clips, so its
                // rest pose is captured once.
                if (auto it = std::find(paths.begin(), paths.end(), track.path); it != paths.end()) {
                    // Paths already known to be missing are neither looked up nor reported again;
                    // they keep index -1.
                    index = static_cast<int>(it - paths.begin());
                } else if (std::find(missing.begin(), missing.end(), track.path) == missing.end()) {
                    Transform* bone = track.path.empty() ? &root : root.Find(track.path);
                    if (bone) {
                        index = static_cast<int>(_bones.size());
                        paths.push_back(track.path);
                        _bones.push_back(Bone{Ref<Transform>(bone),
                                              Pose{bone->GetLocalRotation(), bone->GetLocalPosition()}});
                    } else {
                        missing.push_back(track.path);
                        Log::Warning("Animator on '" + GetGameObject().GetName() + "': clip '" +
                                     clip->GetName() + "' animates '" + track.path +
                                     "', which is not below the animator");
                    }
                }
                // Pushed for missing bones too, so that entry i always belongs to track i of the
                // clip; SampleClip depends on this.
                map.push_back(index);
                if (index < 0) continue;
                // Collected over all clips. A channel that no clip has keys for is never written,
                // so other code may move it.
                _bones[index].writesRotation |= !track.rotationKeys.empty();
                _bones[index].writesPosition |= !track.positionKeys.empty();
            }
        }
    }
    _poseA.resize(_bones.size());
    _poseB.resize(_bones.size());
    _scratch.resize(_bones.size());
    _snapshot.resize(_bones.size());
    _bound = true;
    // Shows the current state right away instead of leaving the bones at rest until the first
    // update. Time does not advance and no events are collected.
    if (_current.state >= 0) {
        ComputePose(_poseA);
        WritePose(_poseA);
    }
}

int Animator::BoundBoneCount() const { return static_cast<int>(_bones.size()); }

// ---------------------------------------------------------------- parameters

const Animator::ParameterValue* Animator::FindValue(int hash, AnimatorParameterType type,
                                                    const char* op) const {
    // The shared lookup behind the parameter accessors. On null the setters do nothing and the
    // getters return 0 or false.
    const int index = _controller ? _controller->FindParameter(hash) : -1;
    if (index < 0) {
        WarnOnce(hash, std::string("Animator on '") + GetGameObject().GetName() + "': " + op +
                           ": parameter #" + std::to_string(hash) + " is not declared by the controller");
        return nullptr;
    }
    // Bools and triggers are distinct here although both are stored in boolValue: SetBool on a
    // trigger warns and changes nothing.
    if (_controller->Parameters()[index].type != type) {
        WarnOnce(hash, std::string("Animator on '") + GetGameObject().GetName() + "': " + op +
                           ": parameter '" + _controller->Parameters()[index].name + "' is of another kind");
        return nullptr;
    }
    return &_values[index];
}

Animator::ParameterValue* Animator::FindValue(int hash, AnimatorParameterType type, const char* op) {
    // as_const selects the const overload; without it this function would call itself. Casting the
    // const away is valid because this animator is not const here.
    return const_cast<ParameterValue*>(std::as_const(*this).FindValue(hash, type, op));
}

// The key is the hash alone, so a parameter is reported once even if several different accessors
// fail on it.
void Animator::WarnOnce(int key, const std::string& message) const {
    if (std::find(_warned.begin(), _warned.end(), key) != _warned.end()) return;
    _warned.push_back(key);
    Log::Warning(message);
}

void Animator::SetFloat(int hash, float value) {
    if (ParameterValue* v = FindValue(hash, AnimatorParameterType::Float, "SetFloat")) v->floatValue = value;
}
// The overloads by name hash the string on every call; code that runs each frame can keep the hash
// and pass that.
void Animator::SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }

float Animator::GetFloat(int hash) const {
    const ParameterValue* v = FindValue(hash, AnimatorParameterType::Float, "GetFloat");
    return v ? v->floatValue : 0.0f;
}
float Animator::GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }

void Animator::SetBool(int hash, bool value) {
    if (ParameterValue* v = FindValue(hash, AnimatorParameterType::Bool, "SetBool")) v->boolValue = value;
}
void Animator::SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }

bool Animator::GetBool(int hash) const {
    const ParameterValue* v = FindValue(hash, AnimatorParameterType::Bool, "GetBool");
    return v && v->boolValue;
}
bool Animator::GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }

// The trigger stays set until a transition that tests it is taken or ResetTrigger clears it.
// Setting it twice before then counts as once.
void Animator::SetTrigger(int hash) {
    if (ParameterValue* v = FindValue(hash, AnimatorParameterType::Trigger, "SetTrigger"))
        v->boolValue = true;
}
void Animator::SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }

void Animator::ResetTrigger(int hash) {
    if (ParameterValue* v = FindValue(hash, AnimatorParameterType::Trigger, "ResetTrigger"))
        v->boolValue = false;
}
void Animator::ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }

bool Animator::IsTriggerSet(int hash) const {
    const ParameterValue* v = FindValue(hash, AnimatorParameterType::Trigger, "IsTriggerSet");
    return v && v->boolValue;
}

// ---------------------------------------------------------------- state queries and control

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    BS_ASSERT(layer == 0);
    // An invalid request yields a default-constructed info rather than an error.
    if (layer != 0 || !_controller || _current.state < 0) return {};
    const AnimatorState& s = _controller->States()[_current.state];
    // The normalized time is not wrapped: 2.5 means halfway through the third pass. The length of
    // a blend tree follows its current parameter value.
    return {s.nameHash,
            s.tagHash,
            static_cast<float>(_current.normalizedTime),
            static_cast<float>(StateLength(_current.state)),
            s.speed,
            s.IsLooping()};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    BS_ASSERT(layer == 0);
    if (layer != 0 || !_controller || !_inTransition) return {};
    const AnimatorState& s = _controller->States()[_next.state];
    return {s.nameHash,
            s.tagHash,
            static_cast<float>(_next.normalizedTime),
            static_cast<float>(StateLength(_next.state)),
            s.speed,
            s.IsLooping()};
}

bool Animator::IsInTransition(int layer) const {
    BS_ASSERT(layer == 0);
    return layer == 0 && _inTransition;
}

// Jumps without blending and drops any fade in progress. The bones change with the next update
// that has a positive time step.
void Animator::Play(std::string_view stateName, float normalizedTime) {
    const int state = _controller ? _controller->FindState(stateName) : -1;
    BS_ASSERT(state >= 0);
    if (state >= 0) Enter(state, normalizedTime);
}

void Animator::CrossFade(std::string_view stateName, float duration) {
    const int state = _controller ? _controller->FindState(stateName) : -1;
    BS_ASSERT(state >= 0);
    // Needs a current state to fade from. A duration of zero or less becomes an immediate jump in
    // StartFade.
    if (state >= 0 && _current.state >= 0) StartFade(state, duration, 0.0f);
}

void Animator::Enter(int state, float normalizedTime) {
    // The last field marks the playback as fresh, so events lying exactly at the start time fire
    // on the first step.
    _current = Playback{state, normalizedTime, true};
    _inTransition = false;
    _fadeFromSnapshot = false;
}

void Animator::StartFade(int destination, float duration, float offset) {
    // The negated test also catches NaN. Past this point _fadeDuration is positive, so ComputePose
    // can divide by it.
    if (!(duration > 0.0f)) {
        Enter(destination, offset);
        return;
    }
    // A fade interrupted by another: the mix shown at this moment is frozen, and the new fade
    // starts from it, so the pose does not jump. If A to B is half done when C begins, the
    // snapshot is the even mix of A and B. It has to be computed before _current and _next are
    // replaced.
    if (_inTransition) {
        ComputePose(_snapshot);
        _fadeFromSnapshot = true;
        _current = _next;
    }
    _next = Playback{destination, offset, true};
    _inTransition = true;
    _fadeElapsed = 0.0;
    _fadeDuration = duration;
}

// ---------------------------------------------------------------- the update

void Animator::Advance(float deltaTime) {
    // Performs for this one animator the same three steps, in the same order, that AnimationSystem
    // runs for all of them.
    AdvancePose(deltaTime);
    WritePose();
    DispatchEvents();
}

void Animator::WritePose() {
    // The flag is set only when AdvancePose took a step, so a paused animator does not overwrite
    // its bones.
    if (!_poseSampled) return;
    _poseSampled = false;
    WritePose(_poseA);
}

// Called on worker threads, so it changes only this animator's own data and reads the controller.
// Transforms and receivers are left to the later steps on the main thread.
void Animator::AdvancePose(float deltaTime) {
    if (!_controller || !_bound || _current.state < 0) return;
    // A negative speed counts as 0, so playback stops rather than runs backwards.
    const double step = static_cast<double>(deltaTime) * std::max(speed, 0.0f);
    // Without a step the transitions are not tested either: a trigger set during a pause waits
    // until time moves again.
    if (!(step > 0.0)) return;

    _pendingEvents.clear();
    // While a fade runs, only the state being entered collects events; the one fading out still
    // advances, but silently.
    AdvancePlayback(_current, step, !_inTransition);
    if (_inTransition) {
        AdvancePlayback(_next, step, true);
        _fadeElapsed += step;
        if (_fadeElapsed >= _fadeDuration) {
            // The playback is copied with its time, so the state goes on from where the fade has
            // brought it.
            _current = _next;
            _inTransition = false;
            _fadeFromSnapshot = false;
        }
    }
    // Comes after the fade has been finished, so the new current state can leave in the same
    // update, and before the pose, so an immediate jump is visible at once. A fade started here
    // begins at weight 0.
    TryTransitions();
    ComputePose(_poseA);
    _poseSampled = true;
}

void Animator::AdvancePlayback(Playback& playback, double deltaTime, bool collectEvents) {
    const AnimatorState& state = _controller->States()[playback.state];
    const double from = playback.normalizedTime;
    // Seconds become a fraction of the state's length: a step of 0.1 at speed 2 in a state of 0.5
    // seconds adds 0.4.
    playback.normalizedTime += deltaTime * state.speed / StateLength(playback.state);
    if (collectEvents) {
        // In a blend tree only the child with the larger weight fires events, so two similar clips
        // do not both report a footstep. An even split goes to the upper child.
        int child = 0;
        if (state.IsBlendTree()) {
            int a, b;
            float weightB;
            BlendChildren(state, a, b, weightB);
            child = weightB >= 0.5f ? b : a;
        }
        if (const AnimationClip* clip = MotionClip(state, child))
            CollectClipEvents(*clip, from, playback.normalizedTime, playback.fresh, _pendingEvents);
    }
    playback.fresh = false;
}

bool Animator::TryTransitions() {
    // During a fade the destination counts as the present state. Otherwise an any-state transition
    // whose condition stays true would restart its own fade on every update.
    const int heading = _inTransition ? _next.state : _current.state;
    // Any-state transitions come first and may interrupt a fade. In both lists the first match
    // wins, and at most one transition is taken per update.
    for (const AnimatorTransition& t : _controller->AnyStateTransitions()) {
        if (!t.canTransitionToSelf && t.destination == heading) continue;
        if (!ConditionsHold(t)) continue;
        ConsumeTriggers(t);
        StartFade(t.destination, t.duration, t.offset);
        return true;
    }
    // The current state's own transitions wait until the fade has ended.
    if (_inTransition) return false;
    for (const AnimatorTransition& t : _controller->States()[_current.state].transitions) {
        // Compared with the unwrapped time: an exit time of 0.9 blocks at 0.5, but is passed at
        // 0.95 and also at 1.3 in the next loop.
        if (t.hasExitTime && _current.normalizedTime < t.exitTime) continue;
        if (!ConditionsHold(t)) continue;
        // Consumed only for the transition taken; a trigger tested by a transition that failed on
        // another condition stays set.
        ConsumeTriggers(t);
        StartFade(t.destination, t.duration, t.offset);
        return true;
    }
    return false;
}

// All conditions must hold, so an empty list is always true. A condition on an undeclared
// parameter makes the transition impossible.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& c : transition.conditions) {
        const int index = _controller->FindParameter(c.parameterHash);
        if (index < 0) return false;
        const ParameterValue& v = _values[index];
        switch (c.mode) {
            case AnimatorConditionMode::Greater:
                // Both comparisons are strict: a value equal to the threshold is neither Greater
                // nor Less. NaN fails both.
                if (!(v.floatValue > c.threshold)) return false;
                break;
            case AnimatorConditionMode::Less:
                if (!(v.floatValue < c.threshold)) return false;
                break;
            case AnimatorConditionMode::If:
                if (!v.boolValue) return false;
                break;
            case AnimatorConditionMode::IfNot:
                if (v.boolValue) return false;
                break;
        }
    }
    return true;
}

void Animator::ConsumeTriggers(const AnimatorTransition& transition) {
    for (const AnimatorCondition& c : transition.conditions) {
        const int index = _controller->FindParameter(c.parameterHash);
        // Bools tested by the same transition keep their value; only triggers are reset.
        if (index >= 0 && _controller->Parameters()[index].type == AnimatorParameterType::Trigger)
            _values[index].boolValue = false;
    }
}

double Animator::StateLength(int stateIndex) const {
    const AnimatorState& state = _controller->States()[stateIndex];
    double length = 0.0;
    if (!state.IsBlendTree()) {
        length = state.clip ? state.clip->GetLength() : 0.0;
    } else {
        int a, b;
        float weightB;
        BlendChildren(state, a, b, weightB);
        const AnimationClip* ca = MotionClip(state, a);
        const AnimationClip* cb = MotionClip(state, b);
        // The length is blended like the pose, so the playback rate changes smoothly with the
        // parameter. With clips of 1.0 and 0.6 seconds and weightB 0.25 it is 0.75 + 0.15 = 0.9. A
        // missing clip counts as 0.
        length = (1.0 - weightB) * (ca ? ca->GetLength() : 0.0) + weightB * (cb ? cb->GetLength() : 0.0);
    }
    // Keeps the division in AdvancePlayback away from zero.
    return std::max(length, kMinLength);
}

// Picks the two neighbouring children around the parameter value. With thresholds 0, 2 and 6 and
// value 3 it gives a = 1, b = 2 and weightB = (3 - 2) / (6 - 2) = 0.25. Outside the range both
// indices name the end child and the weight is 0. Needs at least one child and ascending
// thresholds.
void Animator::BlendChildren(const AnimatorState& state, int& a, int& b, float& weightB) const {
    const std::vector<BlendTreeChild>& children = state.blendTree.children;
    const int last = static_cast<int>(children.size()) - 1;
    a = b = 0;
    weightB = 0.0f;
    const int index = _controller->FindParameter(state.blendTree.parameterHash);
    const float value = index >= 0 ? _values[index].floatValue : 0.0f;
    if (value <= children[0].threshold) return;
    if (value >= children[last].threshold) {
        a = b = last;
        return;
    }
    for (int i = 0; i < last; ++i) {
        const float lo = children[i].threshold;
        const float hi = children[i + 1].threshold;
        // The strict upper test also means hi is above lo, so the division below cannot be by
        // zero.
        if (value >= lo && value < hi) {
            a = i;
            b = i + 1;
            weightB = (value - lo) / (hi - lo);
            return;
        }
    }
}

// ---------------------------------------------------------------- sampling

namespace {
template <class Pose>
Pose Blend(const Pose& from, const Pose& to, float weight) {
    return {glm::slerp(from.rotation, to.rotation, weight), glm::mix(from.position, to.position, weight)};
}
} // namespace

// Overwrites only the channels the clip has keys for. The caller must fill `out` with the rest
// pose first, or the other channels would keep values of an earlier sample.
void Animator::SampleClip(int state, int child, double normalizedTime, std::vector<Pose>& out) const {
    const AnimationClip* clip = MotionClip(_controller->States()[state], child);
    if (!clip) return;
    const std::vector<int>& bones = _trackBones[state][child];
    const float time = ClipTime(*clip, normalizedTime);
    const std::vector<AnimationTrack>& tracks = clip->Tracks();
    for (size_t i = 0; i < tracks.size(); ++i) {
        const int bone = bones[i];
        if (bone < 0) continue;
        if (!tracks[i].rotationKeys.empty()) out[bone].rotation = tracks[i].SampleRotation(time);
        if (!tracks[i].positionKeys.empty()) out[bone].position = tracks[i].SamplePosition(time);
    }
}

void Animator::SampleState(const Playback& playback, std::vector<Pose>& out,
                           std::vector<Pose>& scratch) const {
    for (size_t i = 0; i < _bones.size(); ++i) out[i] = _bones[i].rest;
    const AnimatorState& state = _controller->States()[playback.state];
    if (!state.IsBlendTree()) {
        SampleClip(playback.state, 0, playback.normalizedTime, out);
        return;
    }
    int a, b;
    float weightB;
    BlendChildren(state, a, b, weightB);
    // Both children are sampled at the same normalized time, so clips of different length stay in
    // phase: at 0.5 each is halfway through.
    SampleClip(playback.state, a, playback.normalizedTime, out);
    if (b == a || weightB <= 0.0f) return;
    // Starts from rest as well, so a channel that only one child animates blends between its key
    // value and the rest value. `scratch` must be a different buffer from `out`.
    for (size_t i = 0; i < _bones.size(); ++i) scratch[i] = _bones[i].rest;
    SampleClip(playback.state, b, playback.normalizedTime, scratch);
    for (size_t i = 0; i < _bones.size(); ++i) out[i] = Blend(out[i], scratch[i], weightB);
}

// Uses _poseB and _scratch as working space, so neither may be passed as `out`. _poseA and
// _snapshot may be.
void Animator::ComputePose(std::vector<Pose>& out) {
    if (!_inTransition) {
        SampleState(_current, out, _scratch);
        return;
    }
    SampleState(_next, _poseB, _scratch);
    const std::vector<Pose>* source = &_snapshot;
    // With a snapshot in use _current is not sampled at all, because the frozen pose takes its
    // place as the source.
    if (!_fadeFromSnapshot) {
        SampleState(_current, out, _scratch);
        source = &out;
    }
    // A fade of 0.4 seconds that has run for 0.1 gives the destination a weight of 0.25.
    const float weight = static_cast<float>(std::clamp(_fadeElapsed / _fadeDuration, 0.0, 1.0));
    // Element-wise, so `out` may also be the source.
    for (size_t i = 0; i < _bones.size(); ++i) out[i] = Blend((*source)[i], _poseB[i], weight);
}

void Animator::WritePose(const std::vector<Pose>& pose) {
    for (size_t i = 0; i < _bones.size(); ++i) {
        const Bone& bone = _bones[i];
        Transform* t = bone.transform.Get();
        if (!t) continue;
        // Normalized again because interpolation leaves small rounding errors in the quaternion's
        // length.
        if (bone.writesRotation) t->SetLocalRotation(glm::normalize(pose[i].rotation));
        if (bone.writesPosition) t->SetLocalPosition(pose[i].position);
    }
}

// ---------------------------------------------------------------- events

void Animator::DispatchEvents() {
    if (_pendingEvents.empty()) return;
    // The events live in the controller's clips; a receiver may swap the controller.
    const std::shared_ptr<const AnimatorController> keepAlive = _controller;
    // Swapped out while receivers run (one may make this animator collect events again),
    // handed back afterwards so the next frame reuses their storage.
    std::vector<const AnimationEvent*> events;
    events.swap(_pendingEvents);
    std::vector<Ref<Component>> receivers;
    receivers.swap(_receiverScratch);
    // Discards the references of the previous frame but keeps the allocated storage.
    receivers.clear();
    _componentScratch.clear();
    GetGameObject().GetComponents<Component>(_componentScratch);
    // The receivers are held as Refs rather than raw pointers, since one of them may destroy
    // another. _componentScratch is not used again after this loop, so a nested dispatch may
    // overwrite it.
    for (Component* c : _componentScratch)
        if (dynamic_cast<IAnimationEventReceiver*>(c)) receivers.emplace_back(c);

    for (const AnimationEvent* e : events) {
        // A receiver may disable this animator; the remaining events of the frame are then
        // dropped.
        if (!IsActiveAndEnabled()) break;
        bool handled = false;
        for (const Ref<Component>& ref : receivers) {
            Component* c = ref.Get();
            if (!c || !c->IsEnabled()) continue;
            // The call stands to the left of ||, so every receiver gets the event even when an
            // earlier one has handled it.
            handled = dynamic_cast<IAnimationEventReceiver*>(c)->OnAnimationEvent(e->functionName, e->args) ||
                      handled;
        }
        if (!handled)
            WarnOnce(StringToHash("event:" + e->functionName), "Animator on '" + GetGameObject().GetName() +
                                                                   "': animation event '" + e->functionName +
                                                                   "' has no receiver");
    }
    // Events that a receiver caused to be collected in the meantime are kept for a later dispatch,
    // not replaced by the emptied list.
    if (_pendingEvents.empty()) {
        events.clear();
        _pendingEvents.swap(events);
    }
    _receiverScratch.swap(receivers);
}

} // namespace eng
