#pragma once
// A ribbon left behind a moving object (a flying blade's streak). In LateUpdate, after
// everything has moved, the object's position is recorded whenever it has travelled
// minVertexDistance since the last point; points older than `time` seconds of game time
// fall off the tail. The renderer draws the ribbon facing the camera, `startWidth` and
// `startColor` at the object narrowing and fading to `endWidth` and `endColor` at the tail.
// While `emitting` is off no new point is added and the rest fades out as usual.
// Enabling the component starts a fresh trail (a pooled blade does not streak from
// where it was last).
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/ActiveList.h"
#include "engine/render/Material.h"

namespace eng {

class TrailRenderer final : public Component {
public:
    // Seconds a point stays.
    float time = 0.25f;
    float startWidth = 0.08f;
    float endWidth = 0.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance = 0.05f;
    bool emitting = true;
    // Null: Material::DefaultTrail().
    std::shared_ptr<Material> material;

    // Forgets every point.
    void Clear();
    // Recorded points, oldest first (the object's current position is not among them).
    int PositionCount() const { return static_cast<int>(_points.size()); }
    glm::vec3 GetPosition(int index) const;

    // Appends the ribbon as seen from `cameraPosition`: two vertices per point plus the
    // head at the object, and two triangles per segment (indices offset by the vertices
    // already present). Nothing when fewer than two points are visible.
    void AppendGeometry(const glm::vec3& cameraPosition, std::vector<glm::vec3>& positions,
                        std::vector<glm::vec4>& colors, std::vector<glm::vec2>& uvs,
                        std::vector<uint32_t>& indices) const;

    // Every enabled TrailRenderer on an active object (in no particular order).
    static const std::vector<TrailRenderer*>& ActiveTrails();

public: // engine hooks
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    template <class>
    friend class ActiveList;
    struct Point {
        glm::vec3 position;
        double birth; // game time
    };

    static constexpr size_t kInitialPoints = 32;
    std::vector<Point> _points;
    glm::vec3 _head{0.0f};
    double _now = 0.0;
    int _activeSlot = -1;
};

} // namespace eng
