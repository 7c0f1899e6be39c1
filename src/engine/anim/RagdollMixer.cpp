/*
 * Drives each link in one of two directions, chosen by _state. In state 0 FixedUpdate moves bodies
 * to their bones and samples the bone poses; in state 1 LateUpdate writes body poses back onto the
 * bones, while FixedUpdate only watches for rest. BeginTransition turns the last samples into
 * starting velocities, so those samples must be taken before the hand-over. _previous and
 * _restStart are matched to links by index and are resized when the link count changes.
 */
#include "engine/anim/RagdollMixer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

void RagdollMixer::Start() {
    _previous.resize(links.size());
    SnapBodiesToBones();
}

void RagdollMixer::SnapBodiesToBones() {
    _previous.resize(links.size());
    for (size_t i = 0; i < links.size(); ++i) {
        Rigidbody* body = links[i].body.Get();
        Transform* bone = links[i].bone.Get();
        if (!body || !bone) continue;
        body->SetPosition(bone->GetPosition());
        body->SetRotation(bone->GetRotation());
        _previous[i] = {bone->GetPosition(), bone->GetRotation(), _steps};
    }
}

Transform* RagdollMixer::GetAnimatedBone(const Transform& ragdollBody) const {
    for (const Link& l : links)
        if (Rigidbody* b = l.body.Get(); b && &b->GetTransform() == &ragdollBody) return l.bone.Get();
    return nullptr;
}

void RagdollMixer::BeginTransition(int state) {
    if (state != 0 && state != 1) return;
    // A repeated request must not restart the blend or add the collapse speed a second time.
    if (state == _state) return;
    _state = state;
    _blend = 0;
    _restTime = -1;
    glm::vec3 back(0.0f);
    float pelvisHeight = 0;
    if (Transform* pelvis = links.empty() ? nullptr : links[0].bone.Get()) {
        glm::vec3 f = pelvis->Forward();
        f.y = 0;
        // With the pelvis facing almost straight up or down there is no horizontal direction to
        // normalise; back stays zero and no collapse speed is added.
        if (glm::dot(f, f) > 1e-8f) back = -glm::normalize(f);
        pelvisHeight = pelvis->GetPosition().y;
    }
    for (size_t i = 0; i < links.size(); ++i) {
        Rigidbody* body = links[i].body.Get();
        Transform* bone = links[i].bone.Get();
        if (!body) continue;
        if (state == 1) {
            body->isKinematic = false;
            // The bone's motion since its body last followed it, over one step and each step
            // it did not follow since (a parked body does not follow at every step).
            if (bone && i < _previous.size() && _previous[i].step >= 0) {
                // For example, a sample from step 100 with _steps at 102 spans 3 steps; dividing
                // by one step would triple the speed.
                const int64_t steps = 1 + std::max<int64_t>(0, _steps - _previous[i].step);
                const float since = static_cast<float>(steps) * Time::FixedDeltaTime();
                if (since > 0) body->velocity = (bone->GetPosition() - _previous[i].position) / since;
            }
            // At the default 2.5, a part 0.9 m above the pelvis is clamped to 0.7 and gets 1.75
            // m/s backwards; one 0.8 m below gets 1.5 m/s forwards.
            if (bone)
                body->velocity +=
                    back * collapseSpeed * std::clamp(bone->GetPosition().y - pelvisHeight, -0.6f, 0.7f);
            body->WakeUp();
        } else {
            body->isKinematic = true;
            body->velocity = glm::vec3(0.0f);
            body->angularVelocity = glm::vec3(0.0f);
        }
    }
}

void RagdollMixer::Settle() {
    if (_restStart.size() != links.size()) {
        _restStart.resize(links.size());
        _restTime = -1;
    }
    bool awake = false, still = _restTime >= 0;
    for (size_t i = 0; i < links.size(); ++i) {
        Rigidbody* body = links[i].body.Get();
        if (!body || body->isKinematic || body->IsSleeping()) continue;
        awake = true;
        // Distance is taken from where the rest began, not from the previous step, so slow drift
        // adds up and restarts the rest.
        const glm::vec3 d = body->GetTransform().GetPosition() - _restStart[i];
        if (glm::dot(d, d) > settleDistance * settleDistance) still = false;
    }
    if (!awake) {
        // Forces new start positions once a body wakes.
        _restTime = -1;
        return;
    }
    if (!still) {
        // Moving (or just woken): the rest starts again from here.
        for (size_t i = 0; i < links.size(); ++i)
            if (Rigidbody* body = links[i].body.Get()) _restStart[i] = body->GetTransform().GetPosition();
        _restTime = 0;
        return;
    }
    _restTime += Time::DeltaTime();
    // The small tolerance keeps rounding in the summed times from delaying sleep by another step.
    if (_restTime + 1e-4f < settleTime) return;
    for (const Link& l : links)
        if (Rigidbody* body = l.body.Get(); body && !body->isKinematic) body->Sleep();
    _restTime = -1;
}

void RagdollMixer::FixedUpdate() {
    if (_state == 1) {
        Settle();
        return;
    }
    if (_state != 0) return;
    if (_previous.size() != links.size()) _previous.resize(links.size());
    const int64_t period = std::max(1, parkedFollowPeriod);
    const int64_t step = ++_steps;
    const size_t turn = static_cast<size_t>(step % period);
    for (size_t i = 0; i < links.size(); ++i) {
        Rigidbody* body = links[i].body.Get();
        Transform* bone = links[i].bone.Get();
        if (!body || !bone) continue;
        // With period 4, step 6 gives turn 2, so parked links 2, 6 and 10 follow. A skipped link
        // keeps its older sample and step, which BeginTransition relies on.
        if (period > 1 && i % static_cast<size_t>(period) != turn && _previous[i].step >= 0 &&
            body->IsParked())
            continue;
        const glm::vec3 p = bone->GetPosition();
        const glm::quat r = bone->GetRotation();
        body->Move(p, r);
        _previous[i] = {p, r, step};
    }
}

void RagdollMixer::LateUpdate() {
    if (_state != 1) return;
    if (blendTime > 0)
        _blend = std::min(1.0f, _blend + Time::DeltaTime() / blendTime);
    else
        _blend = 1;
    // Moving a parent bone carries its children, so a child's world pose has to be written after
    // its parent's.
    for (const Link& l : links) {
        Rigidbody* body = l.body.Get();
        Transform* bone = l.bone.Get();
        if (!body || !bone) continue;
        const Transform& t = body->GetTransform();
        if (_blend >= 1) {
            bone->SetPositionAndRotation(t.GetPosition(), t.GetRotation());
        } else {
            bone->SetPositionAndRotation(glm::mix(bone->GetPosition(), t.GetPosition(), _blend),
                                         glm::slerp(bone->GetRotation(), t.GetRotation(), _blend));
        }
    }
}

} // namespace eng
