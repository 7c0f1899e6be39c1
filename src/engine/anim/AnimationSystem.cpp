/*
 * Keeps one list of enabled animators per world and steps them once a frame in three passes:
 * sample, write, dispatch. Current and Find look a system up in a static list shared by all
 * worlds, and Current creates one if none matches. Add and Remove may be called while Update runs,
 * so Update walks a fixed count and removal leaves a null that is swept out at the end.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Profile.h"
#include "engine/core/Time.h"
#include "engine/core/WorkerPool.h"

namespace eng {

namespace {
// One system per world; a world's system is retired at its shutdown and freed at the next
// lookup (never from inside the world's own shutdown loop).
std::vector<std::unique_ptr<AnimationSystem>>& Systems() {
    static std::vector<std::unique_ptr<AnimationSystem>> systems;
    return systems;
}
} // namespace

AnimationSystem::AnimationSystem(World& world) : _world(&world), _worldSerial(world.Serial()) {}

AnimationSystem& AnimationSystem::Current() {
    auto& systems = Systems();
    std::erase_if(systems, [](const std::unique_ptr<AnimationSystem>& s) { return s->_retired; });
    if (AnimationSystem* found = Find()) return *found;
    World& world = World::Current();
    systems.push_back(std::unique_ptr<AnimationSystem>(new AnimationSystem(world)));
    world.AddSystem(*systems.back());
    return *systems.back();
}

// Matches on the serial stored at construction, so a system whose world is gone is compared
// without touching its world pointer.
AnimationSystem* AnimationSystem::Find() {
    if (!World::HasCurrent()) return nullptr;
    const uint64_t serial = World::Current().Serial();
    for (const auto& s : Systems())
        if (!s->_retired && s->_worldSerial == serial) return s.get();
    return nullptr;
}

void AnimationSystem::Update() {
    PROFILE_SCOPE("Animation.Update");
    const float dt = Time::DeltaTime();
    const float unscaledDt = Time::UnscaledDeltaTime();
    _updating = true;
    // Fixed before the passes: with 3 animators, one enabled by an event receiver lands at index 3
    // and waits for the next frame.
    const int count = static_cast<int>(_animators.size());
    // Poses sampled on the worker pool (each animator touches only itself), then written to
    // the bones and the events run, in order on this thread.
    WorkerPool::Shared().ParallelFor(count, kAnimatorsPerChunk, [&](int begin, int end, int) {
        for (int i = begin; i < end; ++i)
            if (Animator* animator = _animators[static_cast<size_t>(i)])
                animator->AdvancePose(animator->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDt
                                                                                               : dt);
    });
    for (int i = 0; i < count; ++i)
        if (Animator* animator = _animators[static_cast<size_t>(i)]) animator->WritePose();
    for (int i = 0; i < count; ++i)
        if (Animator* animator = _animators[static_cast<size_t>(i)]) animator->DispatchEvents();
    _updating = false;
    std::erase(_animators, nullptr);
}

// Only marks the system retired, so the object outlives this call and the RemoveSystem below.
void AnimationSystem::Shutdown() {
    _animators.clear();
    _retired = true;
    _world->RemoveSystem(*this);
}

void AnimationSystem::Add(Animator& animator) {
    if (std::find(_animators.begin(), _animators.end(), &animator) == _animators.end())
        _animators.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
    auto it = std::find(_animators.begin(), _animators.end(), &animator);
    if (it == _animators.end()) return;
    // Erasing mid-pass would shift later entries down: removing index 1 while i is 1 moves index 2
    // into its place, and the loop would skip it.
    if (_updating)
        *it = nullptr;
    else
        _animators.erase(it);
}

int AnimationSystem::AnimatorCount() const {
    return static_cast<int>(
        std::count_if(_animators.begin(), _animators.end(), [](Animator* a) { return a; }));
}

} // namespace eng
