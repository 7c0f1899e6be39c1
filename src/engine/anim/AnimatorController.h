#pragma once
// The state machine an Animator plays: parameters, states (a clip or a 1D blend tree, a
// speed, a tag) and the transitions between them. It is an asset: authored once (in code,
// see src/content), then shared read-only by every Animator that plays it.
//
// Parameters and states are found by the hash of their name (eng::StringToHash), so game
// code keeps `static const int kAttack = StringToHash("Attack")` and never compares text.
//
// Transitions are tried once per animator update, "any state" transitions first, then
// those of the current state, each list in the order it was authored; the first one whose
// conditions all hold (and whose exit time has been reached, if it has one) starts, and the
// triggers among its conditions are consumed. While a cross-fade runs only "any state"
// transitions are tried; one that starts interrupts the fade from the pose reached so far.
//
// Authoring example:
//   auto c = std::make_shared<AnimatorController>("Melee");
//   c->AddFloat("Movement");
//   c->AddTrigger("Attack");
//   const int idle = c->AddState("Idle", idleClip);
//   const int run = c->AddState("Run", runClip);
//   c->AddTransition(idle, {.destination = run,
//                           .conditions = {AnimatorCondition::Greater("Movement", 0.1f)},
//                           .duration = 0.15f});
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace eng {

enum class AnimatorParameterType { Float, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    int nameHash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    bool defaultBool = false;
};

enum class AnimatorConditionMode {
    Greater, // float parameter > threshold
    Less,    // float parameter < threshold
    If,      // bool parameter true, or trigger set
    IfNot,   // bool parameter false
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameterHash = 0;
    float threshold = 0.0f;

    static AnimatorCondition Greater(std::string_view parameter, float threshold);
    static AnimatorCondition Less(std::string_view parameter, float threshold);
    // A bool parameter that is true, or a trigger that is set.
    static AnimatorCondition If(std::string_view parameter);
    static AnimatorCondition IfNot(std::string_view parameter);
};

struct AnimatorTransition {
    // Index of the state it leads to (as returned by AddState).
    int destination = -1;
    // All must hold. A transition of a state without conditions needs an exit time.
    std::vector<AnimatorCondition> conditions{};
    // With an exit time the transition waits until the source state's normalized time
    // (1 = one pass of its clip) has reached `exitTime`. Not used by "any state" transitions.
    bool hasExitTime = false;
    float exitTime = 1.0f;
    // Seconds of game time over which the two states' poses are cross-faded; 0 switches at once.
    float duration = 0.1f;
    // Normalized time at which the destination starts.
    float offset = 0.0f;
    // "Any state" transitions only: whether it may restart the state it leads to.
    bool canTransitionToSelf = false;
};

// A clip placed on a blend tree's line at `threshold`.
struct BlendTreeChild {
    std::shared_ptr<const AnimationClip> clip;
    float threshold = 0.0f;
};

// Blends the two clips whose thresholds surround a float parameter's value (clamped to the
// outermost thresholds). The children play in step: one normalized time for all of them,
// advancing at the speed of the blended length.
struct BlendTree1D {
    int parameterHash = 0;
    std::vector<BlendTreeChild> children; // sorted by threshold when added to a controller
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    // What plays: the clip, or, when it has children, the blend tree.
    std::shared_ptr<const AnimationClip> clip;
    BlendTree1D blendTree;
    // Multiplies the playback rate (with the Animator's own speed); not negative.
    float speed = 1.0f;
    std::string tag;
    int tagHash = 0;
    std::vector<AnimatorTransition> transitions;

    bool IsBlendTree() const { return !blendTree.children.empty(); }
    // A state loops when its clip does (a blend tree when all its clips do).
    bool IsLooping() const;
};

class AnimatorController {
public:
    explicit AnimatorController(std::string name = "");

    const std::string& GetName() const { return _name; }

    // Declares a parameter and returns its hash. Declaring a name twice asserts and keeps
    // the first declaration.
    int AddFloat(std::string_view name, float defaultValue = 0.0f);
    int AddBool(std::string_view name, bool defaultValue = false);
    int AddTrigger(std::string_view name);

    // Adds a state and returns its index. The first state added is the default state.
    int AddState(std::string_view name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f,
                 std::string_view tag = {});
    int AddBlendTreeState(std::string_view name, BlendTree1D tree, float speed = 1.0f,
                          std::string_view tag = {});
    void SetTag(int state, std::string_view tag);
    void SetDefaultState(int state);

    // Adds a transition out of state `from` / out of any state. An invalid destination, a
    // condition on an undeclared parameter or of the wrong kind, or a state transition with
    // neither conditions nor exit time asserts and is dropped.
    void AddTransition(int from, AnimatorTransition transition);
    void AddAnyStateTransition(AnimatorTransition transition);

    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    const std::vector<AnimatorState>& States() const { return _states; }
    const std::vector<AnimatorTransition>& AnyStateTransitions() const { return _anyState; }
    int DefaultState() const { return _defaultState; }
    // Index of the parameter / state with this name hash, or -1.
    int FindParameter(int nameHash) const;
    int FindState(int nameHash) const;
    int FindState(std::string_view name) const;

private:
    int AddParameter(AnimatorParameter parameter);
    int AddStateImpl(AnimatorState state);
    bool IsValid(const AnimatorTransition& transition, bool anyState) const;

    std::string _name;
    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _anyState;
    int _defaultState = -1;
};

} // namespace eng
