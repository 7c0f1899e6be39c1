#pragma once
// A unit's orbit camera: active only while the unit is spectated; turns the orbit from the
// "Horizontal Rot" / "Vertical Rot" axes with smoothing on real time, so it keeps working
// after the end-of-battle freeze.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace eng {
class Transform;
class VirtualCamera;
} // namespace eng

class UnitSpectateController : public eng::Behaviour {
public:
    eng::Ref<eng::VirtualCamera> freeLookCam;
    eng::Ref<eng::Transform> indicator;

    // Moves the marker onto `indicatorParent` (spectating) or back onto this controller, then
    // activates or deactivates this controller's object.
    void SetSpectating(bool isSpectating, eng::Transform* indicatorParent);

    void OnEnable() override;
    void Update() override;

    // The orbit's horizontal value for a smoothed angle: wrapped into [-180, 180).
    static float WrapHorizontal(float degrees);
    float TargetXAxisValue() const { return _targetXAxisValue; }
    float TargetYAxisValue() const { return _targetYAxisValue; }
    void SetRotSpeed(float speed) { _rotSpeed = speed; }

private:
    float _rotSpeed = 4.5f;
    float _targetYAxisValue = 0.5f;
    float _targetXAxisValue = 0;
    float _yAxisValueLerp = 0.5f;
    float _xAxisValueLerp = 0;
};
