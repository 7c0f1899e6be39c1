#pragma once
// One look of a unit's model (blue, red or dead). The unit's body parts are shared mesh
// renderers on its bones; the skin whose object is active paints them in its colours and
// shows them. Activating another skin repaints them; deactivating the painting skin hides
// them.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace eng {
class Material;
class MeshRenderer;
} // namespace eng

class ModelSkin : public eng::Behaviour {
public:
    struct Part {
        eng::Ref<eng::MeshRenderer> renderer;
        glm::vec4 color{1.0f};
        // Drawn with this material while the skin paints; null keeps the renderer's.
        std::shared_ptr<eng::Material> material;
    };
    std::vector<Part> parts;

    void OnEnable() override;
    void OnDisable() override;
    bool IsPainting() const;
};
