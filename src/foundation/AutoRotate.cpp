#include "foundation/AutoRotate.h"

#include <cmath>

#include "engine/core/Time.h"

void AutoRotate::Update() {
    // Kept in [0, 360) so float precision does not erode over a long run.
    _newValue = std::fmod(_newValue + eng::Time::DeltaTime() * speed, 360.0f);
    glm::vec3 euler = Transform().GetLocalEulerAngles();
    euler[static_cast<int>(axis)] = _newValue;
    Transform().SetLocalEulerAngles(euler);
}
