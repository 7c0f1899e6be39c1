/*
 * Builds the data an animator plays: parameters, states and the transitions between them. Names
 * are turned into hashes as items are added, and lookups compare only those hashes. States are
 * referred to by their index in _states, which stays valid because the functions here only append
 * to that list. Transitions are checked against what is already present, so declare parameters and
 * add states before the transitions that use them. A bad transition is dropped, while a repeated
 * state name is logged and the state is still appended.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/core/Hash.h"
#include "engine/core/Log.h"

namespace eng {

// Keeps only the hash of the name, so a condition can be built before its parameter exists; the
// parameter is looked up when the transition is added to a controller.
AnimatorCondition AnimatorCondition::Greater(std::string_view parameter, float threshold) {
    return {AnimatorConditionMode::Greater, StringToHash(parameter), threshold};
}

AnimatorCondition AnimatorCondition::Less(std::string_view parameter, float threshold) {
    return {AnimatorConditionMode::Less, StringToHash(parameter), threshold};
}

// Suits bool and trigger parameters; IsValid rejects it on a float.
AnimatorCondition AnimatorCondition::If(std::string_view parameter) {
    return {AnimatorConditionMode::If, StringToHash(parameter), 0.0f};
}

AnimatorCondition AnimatorCondition::IfNot(std::string_view parameter) {
    return {AnimatorConditionMode::IfNot, StringToHash(parameter), 0.0f};
}

// A blend tree counts as looping only if every child has a clip and that clip loops; one missing
// or one-shot clip makes the whole state non-looping.
bool AnimatorState::IsLooping() const {
    if (!IsBlendTree()) return clip && clip->IsLooping();
    return std::all_of(blendTree.children.begin(), blendTree.children.end(),
                       [](const BlendTreeChild& c) { return c.clip && c.clip->IsLooping(); });
}

AnimatorController::AnimatorController(std::string name) : _name(std::move(name)) {}

int AnimatorController::AddFloat(std::string_view name, float defaultValue) {
    return AddParameter(
        {std::string(name), StringToHash(name), AnimatorParameterType::Float, defaultValue, false});
}

int AnimatorController::AddBool(std::string_view name, bool defaultValue) {
    return AddParameter(
        {std::string(name), StringToHash(name), AnimatorParameterType::Bool, 0.0f, defaultValue});
}

int AnimatorController::AddTrigger(std::string_view name) {
    return AddParameter({std::string(name), StringToHash(name), AnimatorParameterType::Trigger, 0.0f, false});
}

// Two names with the same hash count as duplicates too. The first declaration keeps its type and
// default, and the caller still gets the shared hash.
int AnimatorController::AddParameter(AnimatorParameter parameter) {
    const bool duplicate = FindParameter(parameter.nameHash) >= 0;
    BS_ASSERT(!duplicate);
    if (duplicate) {
        Log::Error("AnimatorController '" + _name + "': parameter '" + parameter.name + "' declared twice");
        return parameter.nameHash;
    }
    _parameters.push_back(std::move(parameter));
    // Read back from the stored element because the argument has been moved from.
    return _parameters.back().nameHash;
}

int AnimatorController::AddState(std::string_view name, std::shared_ptr<const AnimationClip> clip,
                                 float speed, std::string_view tag) {
    AnimatorState state;
    state.name = std::string(name);
    state.clip = std::move(clip);
    state.speed = speed;
    state.tag = std::string(tag);
    return AddStateImpl(std::move(state));
}

int AnimatorController::AddBlendTreeState(std::string_view name, BlendTree1D tree, float speed,
                                          std::string_view tag) {
    BS_ASSERT(!tree.children.empty());
    // Children end up in ascending threshold order however they were passed: 5, 0, 2 becomes 0, 2,
    // 5. The sort is stable, so children with equal thresholds keep the order they were given in.
    std::stable_sort(
        tree.children.begin(), tree.children.end(),
        [](const BlendTreeChild& a, const BlendTreeChild& b) { return a.threshold < b.threshold; });
    AnimatorState state;
    state.name = std::string(name);
    state.blendTree = std::move(tree);
    state.speed = speed;
    state.tag = std::string(tag);
    return AddStateImpl(std::move(state));
}

// Shared end of both ways to add a state. Hashes are computed here from the final strings, and a
// negative speed becomes 0.
int AnimatorController::AddStateImpl(AnimatorState state) {
    BS_ASSERT(state.speed >= 0.0f);
    state.speed = std::max(state.speed, 0.0f);
    state.nameHash = StringToHash(state.name);
    state.tagHash = StringToHash(state.tag);
    const bool duplicate = FindState(state.nameHash) >= 0;
    BS_ASSERT(!duplicate);
    if (duplicate) Log::Error("AnimatorController '" + _name + "': state '" + state.name + "' added twice");
    // A duplicate is appended as well, so the returned index is that of the new state, but
    // FindState by name keeps finding the earlier one.
    _states.push_back(std::move(state));
    // State 0 becomes the default while none is set; SetDefaultState can choose another at any
    // time after that state is added.
    if (_defaultState < 0) _defaultState = 0;
    return static_cast<int>(_states.size()) - 1;
}

// Text and hash are replaced together so that they keep matching. An index out of range changes
// nothing.
void AnimatorController::SetTag(int state, std::string_view tag) {
    BS_ASSERT(state >= 0 && state < static_cast<int>(_states.size()));
    if (state < 0 || state >= static_cast<int>(_states.size())) return;
    _states[state].tag = std::string(tag);
    _states[state].tagHash = StringToHash(tag);
}

void AnimatorController::SetDefaultState(int state) {
    BS_ASSERT(state >= 0 && state < static_cast<int>(_states.size()));
    if (state >= 0 && state < static_cast<int>(_states.size())) _defaultState = state;
}

// Returns false at the first broken rule and logs the reason. A duration of 0 is accepted.
bool AnimatorController::IsValid(const AnimatorTransition& t, bool anyState) const {
    auto fail = [&](const std::string& why) {
        Log::Error("AnimatorController '" + _name + "': transition dropped: " + why);
        return false;
    };
    if (t.destination < 0 || t.destination >= static_cast<int>(_states.size()))
        return fail("no such destination state");
    if (anyState && (t.hasExitTime || t.conditions.empty()))
        return fail("an any-state transition needs conditions and no exit time");
    if (!anyState && !t.hasExitTime && t.conditions.empty())
        return fail("it needs conditions or an exit time");
    if (t.duration < 0.0f) return fail("negative duration");
    for (const AnimatorCondition& c : t.conditions) {
        const int p = FindParameter(c.parameterHash);
        if (p < 0) return fail("a condition names an undeclared parameter");
        const AnimatorParameterType type = _parameters[p].type;
        const bool numeric =
            c.mode == AnimatorConditionMode::Greater || c.mode == AnimatorConditionMode::Less;
        // Greater and Less must go with a float, If and IfNot with a bool or trigger. Greater on a
        // bool gives true != false and fails; If on a bool gives false != false and passes.
        if (numeric != (type == AnimatorParameterType::Float))
            return fail("condition on '" + _parameters[p].name + "' does not suit its kind");
        // The test above lets IfNot through for triggers, so they need this one of their own.
        if (c.mode == AnimatorConditionMode::IfNot && type == AnimatorParameterType::Trigger)
            return fail("a trigger '" + _parameters[p].name + "' can only be tested as set");
    }
    return true;
}

void AnimatorController::AddTransition(int from, AnimatorTransition transition) {
    const bool fromValid = from >= 0 && from < static_cast<int>(_states.size());
    // A bad source index skips IsValid, so no reason is logged in that case.
    const bool valid = fromValid && IsValid(transition, false);
    BS_ASSERT(valid);
    if (valid) _states[from].transitions.push_back(std::move(transition));
}

void AnimatorController::AddAnyStateTransition(AnimatorTransition transition) {
    const bool valid = IsValid(transition, true);
    BS_ASSERT(valid);
    if (valid) _anyState.push_back(std::move(transition));
}

// Returns the position in _parameters, not the hash, or -1 when nothing matches.
int AnimatorController::FindParameter(int nameHash) const {
    for (size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(int nameHash) const {
    for (size_t i = 0; i < _states.size(); ++i)
        if (_states[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(std::string_view name) const { return FindState(StringToHash(name)); }

} // namespace eng
