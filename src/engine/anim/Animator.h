#pragma once
// Plays an AnimatorController on the bones below its object: the bones are the Transforms
// found by the controller's clip track paths under the animator's own object (an empty
// path is the object itself), bound at Awake: add the Animator once the bones exist, or
// call Rebind after building them.
//
// When it runs: every animator that is enabled and active is updated by the world's
// AnimationSystem in the systems' Update phase, that is after the Update hooks, routines
// and tweens of the frame and before the LateUpdate hooks. Parameters set anywhere up to
// then take effect in the same frame, and LateUpdate sees this frame's pose. The update
// advances by Time::DeltaTime() (game time) times `speed`: a time scale of 0 freezes the
// pose, the transitions and the events alike. An animator in UnscaledTime mode advances by
// Time::UnscaledDeltaTime() instead (interface animation that plays while the game is frozen).
//
// Per update: advance the playing state(s) and the cross-fade, finish a completed fade,
// try the transitions (see AnimatorController.h), write the pose, then deliver the events
// passed over (see AnimationEvent.h).
//
// Writing: only the bone channels (rotation, position) that some clip of the controller
// keys are written; a clip without keys for such a channel poses it at its rest value
// (the local value the bone had when bound). Cross-fades blend each bone's local rotation
// by spherical interpolation and its local position linearly.
//
// A disabled animator keeps its state and pose and resumes where it stopped.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace eng {

// What an animator is playing on one layer, as GetCurrentAnimatorStateInfo reports it.
struct AnimatorStateInfo {
    int nameHash = 0;
    int tagHash = 0;
    // Passes of the state's motion so far: 0.5 is halfway through the first, 2.25 a
    // quarter into the third loop; a clip that does not loop keeps counting past 1.
    float normalizedTime = 0.0f;
    // Seconds of one pass at speed 1.
    float length = 0.0f;
    float speed = 1.0f;
    bool loop = false;

    bool IsName(std::string_view name) const;
    bool IsTag(std::string_view tag) const;
};

// The clock an animator advances on.
enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator final : public Behaviour {
public:
    // Multiplies every state's playback rate; not negative.
    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // Sets the controller to play and resets the parameters and the state to the controller's
    // defaults; after Awake the bones of the previous controller return to rest and the new
    // one's are bound. Usually called in AddComponent's initialiser.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& GetController() const { return _controller; }

    // Parameters by name hash or by name. A parameter the controller does not declare, or
    // one of another kind, is ignored with a warning (once per parameter and animator);
    // the getters then return 0 / false.
    void SetFloat(int hash, float value);
    void SetFloat(std::string_view name, float value);
    float GetFloat(int hash) const;
    float GetFloat(std::string_view name) const;
    void SetBool(int hash, bool value);
    void SetBool(std::string_view name, bool value);
    bool GetBool(int hash) const;
    bool GetBool(std::string_view name) const;
    // A trigger stays set until a transition that tests it starts (or ResetTrigger).
    void SetTrigger(int hash);
    void SetTrigger(std::string_view name);
    void ResetTrigger(int hash);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(int hash) const;

    // The state playing on `layer` (only layer 0 exists); during a cross-fade the state
    // being left. Without a controller, an empty info.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The state a cross-fade is leading to; an empty info when none runs.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;

    // Jumps to a state at once (no fade), at a normalized time; an unknown name asserts.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    // Starts a cross-fade of `duration` seconds to a state, as a transition would.
    void CrossFade(std::string_view stateName, float duration);
    // Binds the bones again (after the hierarchy changed); their current local values
    // become the rest pose.
    void Rebind();
    // Number of bones the controller's clips found under this object.
    int BoundBoneCount() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;

    struct Pose {
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 position{0.0f};
    };
    struct Bone {
        Ref<Transform> transform;
        Pose rest;
        bool writesRotation = false;
        bool writesPosition = false;
    };
    struct Playback {
        int state = -1;
        double normalizedTime = 0.0;
        // Not advanced since it was entered: its first advance includes the start time
        // when looking for events.
        bool fresh = true;
    };
    struct ParameterValue {
        float floatValue = 0.0f;
        bool boolValue = false;
    };

    // Called by the AnimationSystem once a frame: AdvancePose, WritePose, DispatchEvents.
    // AdvancePose (playback, transitions, the pose sampled) touches only this animator, so
    // the system runs it for many animators at once; the rest runs on the frame loop's thread.
    void Advance(float deltaTime);
    void AdvancePose(float deltaTime);
    // Writes what AdvancePose sampled, once.
    void WritePose();

    void Enter(int state, float normalizedTime);
    void StartFade(int destination, float duration, float offset);
    void AdvancePlayback(Playback& playback, double deltaTime, bool collectEvents);
    bool TryTransitions();
    bool ConditionsHold(const AnimatorTransition& transition) const;
    void ConsumeTriggers(const AnimatorTransition& transition);
    double StateLength(int state) const;
    // The blend tree's two weighted children (b == a when one child carries all the weight).
    void BlendChildren(const AnimatorState& state, int& a, int& b, float& weightB) const;
    void SampleState(const Playback& playback, std::vector<Pose>& out, std::vector<Pose>& scratch) const;
    void SampleClip(int state, int child, double normalizedTime, std::vector<Pose>& out) const;
    void ComputePose(std::vector<Pose>& out);
    void WritePose(const std::vector<Pose>& pose);
    void DispatchEvents();
    ParameterValue* FindValue(int hash, AnimatorParameterType type, const char* op);
    const ParameterValue* FindValue(int hash, AnimatorParameterType type, const char* op) const;
    void WarnOnce(int hash, const std::string& message) const;

    std::shared_ptr<const AnimatorController> _controller;
    bool _poseSampled = false;           // AdvancePose sampled _poseA and WritePose has not written it yet
    std::vector<ParameterValue> _values; // parallel to the controller's parameters
    std::vector<Bone> _bones;
    // Per state, per motion clip (the clip, or each blend-tree child): per track, the bone
    // index it drives or -1.
    std::vector<std::vector<std::vector<int>>> _trackBones;
    Playback _current;
    Playback _next;
    bool _inTransition = false;
    double _fadeElapsed = 0.0;
    double _fadeDuration = 0.0;
    // An interrupted fade continues from the pose it had reached instead of a live state.
    bool _fadeFromSnapshot = false;
    std::vector<Pose> _snapshot;
    std::vector<Pose> _poseA, _poseB, _scratch;
    std::vector<const AnimationEvent*> _pendingEvents;
    std::vector<Component*> _componentScratch; // DispatchEvents' lookups, kept for their storage
    std::vector<Ref<Component>> _receiverScratch;
    mutable std::vector<int> _warned;
    bool _bound = false;
};

} // namespace eng
