/*
 * Chooses a virtual camera in each camera phase and writes its pose to this object's Transform
 * and, if there is one, its Camera. The registered _phase calls Step, which evaluates the live
 * camera, mixes in a running blend and hands the result to Apply. Apply keeps that pose in _last,
 * where the next blend starts.
 */
#include "engine/cameras/CameraBrain.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"

namespace eng {

void CameraBrain::OnEnable() {
    _phase.brain = this;
    World::Current().AddSystem(_phase);
    _hasPose = false;
}

void CameraBrain::OnDisable() {
    if (World::HasCurrent()) World::Current().RemoveSystem(_phase);
}

void CameraBrain::Apply(const CameraPose& pose) {
    Transform& t = GetTransform();
    t.SetPositionAndRotation(pose.position, pose.rotation);
    if (Camera* cam = GetComponent<Camera>()) cam->fieldOfView = pose.fieldOfView;
    _last = pose;
    _hasPose = true;
}

void CameraBrain::Step() {
    VirtualCamera* best = VirtualCamera::Highest();
    if (!best) return;
    const float dt = Time::UnscaledDeltaTime();
    if (best != _live.Get()) {
        const bool first = !_live && !_hasPose;
        _live = best;
        best->SnapToTarget();
        // Starting from the pose last applied, not from the old camera, keeps a switch in
        // mid-blend from jumping.
        _blendFrom = _last;
        _blendElapsed = 0;
        // A zero duration makes the very first camera cut into place, as there is no earlier pose
        // to blend from.
        _blendDuration = first ? 0.0f : blendTime;
    } else {
        _blendElapsed += dt;
    }
    CameraPose pose = best->Evaluate(dt);
    if (_blendElapsed < _blendDuration) {
        const float u = std::clamp(_blendElapsed / _blendDuration, 0.0f, 1.0f);
        const float s = u * u * (3.0f - 2.0f * u);
        pose.position = glm::mix(_blendFrom.position, pose.position, s);
        pose.rotation = glm::slerp(_blendFrom.rotation, pose.rotation, s);
        pose.fieldOfView = Lerp(_blendFrom.fieldOfView, pose.fieldOfView, s);
    }
    Apply(pose);
}

} // namespace eng
