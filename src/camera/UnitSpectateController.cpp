/*
 * Keeps a target and a smoothed value for each orbit axis: input moves the target, the smoothed
 * value chases it, and the camera receives the smoothed one. OnEnable brings all of them back to
 * the centre, so no old motion carries over.
 */
#include "camera/UnitSpectateController.h"

#include <algorithm>
#include <cmath>

#include "engine/cameras/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

void UnitSpectateController::SetSpectating(bool isSpectating, eng::Transform* indicatorParent) {
    if (eng::Transform* marker = indicator.Get()) {
        eng::Transform* parent = isSpectating && indicatorParent ? indicatorParent : &GetTransform();
        marker->SetParent(parent, false);
        marker->SetLocalPosition(glm::vec3(0.0f));
    }
    GetGameObject().SetActive(isSpectating);
}

void UnitSpectateController::OnEnable() {
    if (eng::VirtualCamera* cam = freeLookCam.Get()) {
        cam->freeLook.xAxisValue = 0;
        cam->freeLook.yAxisValue = 0.5f;
    }
    _targetXAxisValue = _xAxisValueLerp = 0;
    _targetYAxisValue = _yAxisValueLerp = 0.5f;
}

float UnitSpectateController::WrapHorizontal(float degrees) {
    // For 190 the remainder is 10 and the result -170; for -190 the remainder is -10 and the
    // result 170.
    float a = std::fmod(degrees + 180.0f, 360.0f); // sign of the dividend
    a += a < 0 ? 180.0f : -180.0f;
    return std::clamp(a, -180.0f, 180.0f);
}

void UnitSpectateController::Update() {
    const float v = eng::Input::GetAxis("Vertical Rot");
    const float h = eng::Input::GetAxis("Horizontal Rot");
    // The horizontal target is left unwrapped, so smoothing across the 180 degree seam does not
    // swing the long way round. Only the value given to the camera is wrapped.
    _targetXAxisValue += h * _rotSpeed / 50;
    _targetYAxisValue = std::clamp(_targetYAxisValue + v * _rotSpeed / -5000, 0.0f, 1.0f);
    // A frame of 1/60 s closes a quarter of the gap. The clamp stops frames longer than 1/15 s
    // from overshooting.
    const float t = std::clamp(eng::Time::UnscaledDeltaTime() * 15, 0.0f, 1.0f);
    _yAxisValueLerp += (_targetYAxisValue - _yAxisValueLerp) * t;
    _xAxisValueLerp += (_targetXAxisValue - _xAxisValueLerp) * t;
    if (eng::VirtualCamera* cam = freeLookCam.Get()) {
        cam->freeLook.xAxisValue = WrapHorizontal(_xAxisValueLerp);
        cam->freeLook.yAxisValue = _yAxisValueLerp;
    }
}
