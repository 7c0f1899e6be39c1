/*
 * Keeps the enabled lights in one shared list, which the enable and disable hooks maintain, and
 * offers the front entry as the main light.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"

namespace eng {
namespace {
ActiveList<Light>& Lights() {
    static ActiveList<Light> list;
    return list;
}
} // namespace

Light* Light::Main() {
    const auto& all = Lights().Items();
    return all.empty() ? nullptr : all.front();
}

glm::vec3 Light::Direction() const { return glm::normalize(GetTransform().Forward()); }

void Light::OnEnable() { Lights().Add(this, _activeSlot); }

void Light::OnDisable() { Lights().Remove(this, _activeSlot, true); }

} // namespace eng
