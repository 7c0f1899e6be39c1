#pragma once
// Blends a unit between its animated skeleton and its physical ragdoll.
//
// Each link pairs a ragdoll body (a Rigidbody with colliders and a joint, outside the bone
// hierarchy) with the animated bone it stands for. List parents before children.
//   state 0 (animated): the bodies are kinematic and follow their bones at every physics
//                       step, so weapons can strike them while the animation plays;
//   state 1 (ragdoll):  the bodies are dynamic and jointed; after the animation has posed the
//                       skeleton each frame, the bones take the bodies' world poses, blended
//                       in over `blendTime` seconds of game time. Once no body has moved more
//                       than `settleDistance` for `settleTime` seconds, the ragdoll is put to
//                       sleep where it lies (a limb twitching on the ground keeps a pile of
//                       ragdolls busy for ever otherwise); a push, a force or a touch by a
//                       moving body wakes it as any sleeping body.
// BeginTransition(1) hands the bodies the bones' current motion, so a falling unit keeps its
// momentum. BeginTransition(0) makes the bodies kinematic again.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace eng {

class Rigidbody;
class Transform;

class RagdollMixer : public Behaviour {
public:
    struct Link {
        Ref<Rigidbody> body;
        Ref<Transform> bone;
    };
    std::vector<Link> links;
    float blendTime = 0.2f;
    // The limp body gives way at the hips: at the hand-over, parts above the first link (the
    // pelvis) get this much speed (m/s per metre of height) backwards and parts below it
    // forwards, so a dead unit folds instead of balancing on stiff legs.
    float collapseSpeed = 2.5f;
    // A ragdoll whose bodies all stay within this many metres of where they were for
    // settleTime seconds of game time counts as lying still.
    float settleDistance = 0.05f;
    float settleTime = 1.0f;
    // In state 0, a body the physics world has parked (nothing near that it could touch)
    // follows its bone at one physics step in this many, the links taking turns; in between
    // it moves with the unit as its child and keeps its last pose relative to it. 1: every
    // step.
    int parkedFollowPeriod = 4;

    int State() const { return _state; }
    // Starts the transition to state 0 (animated) or 1 (ragdoll); other states are ignored.
    void BeginTransition(int state);
    // The animated bone a ragdoll body stands for, or null.
    Transform* GetAnimatedBone(const Transform& ragdollBody) const;
    // Places every body at its bone now (after building or teleporting a unit).
    void SnapBodiesToBones();

    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    struct Sample {
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
        int64_t step = -1; // the value of _steps when it was taken; < 0: none yet
    };
    // In state 1: puts the ragdoll to sleep once it has lain still for settleTime.
    void Settle();

    int _state = 0;
    float _blend = 1.0f; // 0..1 into the current state
    // Each bone's pose when its body last followed it (for the hand-over velocity).
    std::vector<Sample> _previous;
    int64_t _steps = 0;                // physics steps in state 0 so far
    std::vector<glm::vec3> _restStart; // in state 1: body positions when the current rest began
    float _restTime = -1;              // seconds resting so far; < 0 before the first look
};

} // namespace eng
