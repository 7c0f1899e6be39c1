/*
 * Records where an object has been and turns those points into a camera-facing strip of triangles.
 * LateUpdate stores the current time and head position, drops expired points and adds new ones;
 * AppendGeometry later reads that stored state without changing it, so its result is as fresh as
 * the last LateUpdate. Enabling and disabling keep the shared list of active trails up to date.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace eng {
namespace {
// A function-local static is built on first use, so the list does not depend on the initialisation
// order of other globals.
ActiveList<TrailRenderer>& Trails() {
    static ActiveList<TrailRenderer> list;
    return list;
}
} // namespace

const std::vector<TrailRenderer*>& TrailRenderer::ActiveTrails() { return Trails().Items(); }

void TrailRenderer::OnEnable() {
    Trails().Add(this, _activeSlot);
    // Clearing a vector keeps its capacity, so a trail that is enabled again reuses its storage.
    Clear();
    // Room for a short trail up front, when the object appears rather than while it moves.
    if (_points.capacity() == 0) _points.reserve(kInitialPoints);
    _head = GetTransform().GetPosition();
    _now = Time::TimeAsDouble();
}

void TrailRenderer::OnDisable() { Trails().Remove(this, _activeSlot); }

void TrailRenderer::Clear() { _points.clear(); }

glm::vec3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) return glm::vec3(0.0f);
    return _points[index].position;
}

void TrailRenderer::LateUpdate() {
    _now = Time::TimeAsDouble();
    _head = GetTransform().GetPosition();
    const double oldest = _now - std::max(time, 0.0f);
    // Points are added in time order, so the first one young enough ends the expired run. At time
    // 10 with a lifetime of 0.25, points born at 9.75 or earlier go.
    const auto expired =
        std::find_if(_points.begin(), _points.end(), [&](const Point& p) { return p.birth > oldest; });
    _points.erase(_points.begin(), expired);
    // This test comes after the expiry, so a trail that stopped emitting still loses its old
    // points.
    if (!emitting) return;
    if (_points.empty() || glm::distance(_points.back().position, _head) >= minVertexDistance)
        _points.push_back({_head, _now});
}

void TrailRenderer::AppendGeometry(const glm::vec3& cameraPosition, std::vector<glm::vec3>& positions,
                                   std::vector<glm::vec4>& colors, std::vector<glm::vec2>& uvs,
                                   std::vector<uint32_t>& indices) const {
    // A lifetime of zero or less must stop here, because the ages below are divided by it.
    if (_points.empty() || time <= 0.0f) return;
    // Oldest first, then the head where the object is now (while it still emits).
    struct Sample {
        glm::vec3 position;
        float age01;
    };
    std::vector<Sample> samples;
    samples.reserve(_points.size() + 1);
    for (const Point& p : _points)
        samples.push_back({p.position, static_cast<float>(std::clamp((_now - p.birth) / time, 0.0, 1.0))});
    // A head lying on the last point would only add a segment of no length.
    if (emitting && glm::distance(_points.back().position, _head) > 1e-5f) samples.push_back({_head, 0.0f});
    if (samples.size() < 2) return;

    // Taken before anything is appended, so the indices skip vertices already in the shared
    // buffers.
    const uint32_t base = static_cast<uint32_t>(positions.size());
    const size_t n = samples.size();
    for (size_t i = 0; i < n; ++i) {
        // Inner samples take their direction from both neighbours; the first and last use
        // themselves in place of the missing one.
        const glm::vec3 prev = samples[i == 0 ? 0 : i - 1].position;
        const glm::vec3 next = samples[i + 1 < n ? i + 1 : n - 1].position;
        glm::vec3 tangent = next - prev;
        const glm::vec3 toCamera = cameraPosition - samples[i].position;
        glm::vec3 side = glm::cross(tangent, toCamera);
        const float length = glm::length(side);
        // The cross product vanishes when the ribbon points straight at the camera or the
        // neighbours coincide, and normalising it would then divide by zero.
        side = length > 1e-8f ? side / length : glm::vec3(0, 1, 0);
        const float u = samples[i].age01;
        const float halfWidth = 0.5f * (startWidth + (endWidth - startWidth) * u);
        const glm::vec4 c = glm::mix(startColor, endColor, u);
        positions.push_back(samples[i].position - side * halfWidth);
        positions.push_back(samples[i].position + side * halfWidth);
        colors.push_back(c);
        colors.push_back(c);
        uvs.push_back({u, 0.0f});
        uvs.push_back({u, 1.0f});
    }
    for (uint32_t i = 0; i + 1 < n; ++i) {
        // Each sample owns two consecutive vertices. With base 10 and i = 1, a is 12 and the
        // triangles are 12, 14, 13 and 13, 14, 15.
        const uint32_t a = base + 2 * i;
        indices.insert(indices.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
}

} // namespace eng
