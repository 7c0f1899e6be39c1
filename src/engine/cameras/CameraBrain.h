#pragma once
// Drives its object's Camera from the live virtual camera (see VirtualCamera.h), blending
// position, rotation and field of view over `blendTime` real seconds (ease in-out) when the
// live camera changes. Runs in the world's camera phase, after LateUpdate.
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"

namespace eng {

class CameraBrain : public Behaviour {
public:
    float blendTime = 0.6f;

    VirtualCamera* LiveCamera() const { return _live.Get(); }
    bool IsBlending() const { return _blendElapsed < _blendDuration; }

    void OnEnable() override;
    void OnDisable() override;

private:
    // Hooks the brain into the world's camera phase.
    struct Phase : IWorldSystem {
        CameraBrain* brain = nullptr;
        int Order() const override { return -100; } // before the renderer draws
        void Cameras() override { brain->Step(); }
    };
    void Step();
    Phase _phase;
    void Apply(const CameraPose& pose);

    Ref<VirtualCamera> _live;
    CameraPose _blendFrom;
    float _blendElapsed = 0;
    float _blendDuration = 0;
    bool _hasPose = false;
    CameraPose _last;
};

} // namespace eng
