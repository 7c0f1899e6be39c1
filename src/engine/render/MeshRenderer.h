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

// A change of the drawn picture only (a squash, a wobble): while active, `matrix` (in world
// space) is applied on top of the object's own transform where it is drawn, and never to
// the transform, so physics and anything else reading the transform see no difference.
// One warp may be shared by all the renderers of a model.
struct DisplayWarp {
    bool active = false;
    glm::mat4 matrix{1.0f};
};

class MeshRenderer final : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    // Multiplied with the material's colour for this object only.
    glm::vec4 color{1.0f};
    // Together with the material's castShadows.
    bool castShadows = true;
    // Optional: how the drawn picture departs from the transform (null: it does not).
    std::shared_ptr<const DisplayWarp> warp;

    // The matrix the object is drawn with: its transform's, under the warp when active.
    glm::mat4 DrawnMatrix() const;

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
