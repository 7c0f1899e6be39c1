#pragma once
// Updates every enabled Animator of a world once a frame, in the systems' Update phase
// (after Update hooks, routines and tweens; before LateUpdate): first every animator's
// playback, transitions and pose (sampled on the worker pool), then every pose written to
// its bones, then every animator's events, in the order the animators were enabled. An
// event receiver that changes another animator's parameters is seen by that animator from
// the next frame.
//
// Each world gets its own system the first time an Animator is enabled in it; the system
// adds itself to that world and leaves it when the world shuts down. Nothing needs wiring.
// Systems that read the animated pose in the Update phase (a ragdoll mixer, say) use an
// Order() above kOrder.
#include <cstdint>
#include <vector>

#include "engine/core/World.h"

namespace eng {

class Animator;

class AnimationSystem final : public IWorldSystem {
public:
    static constexpr int kOrder = 100;
    static constexpr int kAnimatorsPerChunk = 32;

    // The current world's system, created and added to the world on first use.
    static AnimationSystem& Current();
    // The current world's system, or null when it has none (yet, or any more).
    static AnimationSystem* Find();

    int Order() const override { return kOrder; }
    void Update() override;
    void Shutdown() override;

    // Called by Animator::OnEnable / OnDisable. An animator added during the update is first
    // updated in the next frame; one removed during it is skipped.
    void Add(Animator& animator);
    void Remove(Animator& animator);
    int AnimatorCount() const;

private:
    explicit AnimationSystem(World& world);

    World* _world;
    uint64_t _worldSerial;
    bool _retired = false;
    bool _updating = false;
    std::vector<Animator*> _animators; // null where one left during an update
};

} // namespace eng
