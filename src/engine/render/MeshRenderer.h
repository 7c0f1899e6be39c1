#pragma once
// Draws a mesh with a material at its object's transform. Every renderer sharing a mesh
// and a material is drawn in one instanced call, each with its own `color` tint.
// It draws while enabled and active in the hierarchy; the object's layer is tested
// against each camera's culling mask. Without a renderer system (headless) it only
// holds its data.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/ActiveList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace eng {

class MeshRenderer final : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    // Multiplied with the material's colour for this object only.
    glm::vec4 color{1.0f};
    // Together with the material's castShadows.
    bool castShadows = true;

    // Every MeshRenderer that is enabled on an active object (in no particular order).
    static const std::vector<MeshRenderer*>& ActiveRenderers();

public: // engine hooks
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class>
    friend class ActiveList;
    int _activeSlot = -1;
};

} // namespace eng
