/*
 * Owns the baked Detour navmesh and answers point, path and straight-line queries on it. Build and
 * Clear are the operations that replace the surface, and both raise the version that agents
 * compare with their own. The queries share a pattern: reject a missing mesh or non-finite input,
 * snap the given points to polygons with FindNearest, run the Detour query from those polygons,
 * then convert the result to engine vectors. They report failure through their return value and a
 * reset output.
 */
#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshDetour.h"
#include "engine/nav/NavMeshSystem.h"

namespace eng {
namespace {
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace

float NavMeshPath::Length() const {
    float length = 0;
    for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
    return length;
}

void NavMeshPath::Clear() {
    corners.clear();
    status = NavMeshPathStatus::Invalid;
}

// Defined here, where NavMeshDetour.h is included, because unique_ptr needs the complete Detour
// type to destroy it.
NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;

NavMesh& NavMesh::Current() { return NavMeshSystem::Current().GetNavMesh(); }

NavMeshBuildResult NavMesh::Build(const std::vector<glm::vec3>& vertices,
                                  const std::vector<uint32_t>& triangles,
                                  const NavMeshBuildSettings& settings) {
    // Baked into a local first, so a failed build returns with the old surface, settings and
    // version untouched.
    std::unique_ptr<Detour> built;
    NavMeshBuildResult result = NavMeshBuilder::Build(vertices, triangles, settings, built);
    if (!result.Ok()) return result;
    _detour = std::move(built);
    _settings = settings;
    ++_version;
    return result;
}

void NavMesh::Clear() {
    // Clearing an empty navmesh leaves the version alone, as no polygon reference can have gone
    // stale.
    if (!_detour) return;
    _detour.reset();
    _settings = {};
    ++_version;
}

bool NavMesh::IsBuilt() const { return _detour != nullptr; }

int NavMesh::PolygonCount() const { return _detour ? _detour->polygonCount : 0; }

glm::vec3 NavMesh::AgentSearchExtents() const {
    if (_detour) return _detour->agentExtents;
    // With no surface built, the extents come from the default settings.
    const float across = 2.0f * _settings.agentRadius + NavMeshBuilder::CellSize(_settings);
    return {across, _settings.agentHeight, across};
}

bool NavMesh::SamplePosition(const glm::vec3& point, float maxDistance, NavMeshHit& hit) const {
    hit = {};
    // The negated test also rejects a NaN maxDistance.
    if (!_detour || !(maxDistance > 0) || !Finite(point)) return false;
    // An unbounded search still only needs to reach across the navmesh's bounds.
    const glm::vec3 inside = glm::clamp(point, _detour->boundsMin, _detour->boundsMax);
    // The distance to the bounds plus their diagonal reaches every point inside them. With a point
    // 20 outside bounds whose diagonal is 100, reach is 121, so an infinite maxDistance becomes a
    // finite 121.
    const float reach =
        glm::distance(point, inside) + glm::distance(_detour->boundsMin, _detour->boundsMax) + 1.0f;
    const float radius = std::min(maxDistance, reach);
    glm::vec3 nearest;
    const dtPolyRef ref = _detour->FindNearest(point, glm::vec3(radius), nearest);
    if (!ref) return false;
    const float distance = glm::distance(point, nearest);
    // The search volume is a box, whose corners lie up to about 1.73 times radius away, so the
    // true distance is tested again.
    if (distance > maxDistance) return false;
    hit.position = nearest;
    hit.normal = _detour->PolygonNormal(ref);
    hit.distance = distance;
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to, NavMeshPath& path) const {
    // Cleared before any check, so each early return leaves an empty path marked Invalid.
    path.Clear();
    if (!_detour || !Finite(from) || !Finite(to)) return false;
    glm::vec3 start, end;
    const dtPolyRef startRef = _detour->FindNearest(from, _detour->agentExtents, start);
    const dtPolyRef endRef = _detour->FindNearest(to, _detour->agentExtents, end);
    if (!startRef || !endRef) return false;

    dtPolyRef polys[Detour::kMaxPathPolys];
    int polyCount = 0;
    const dtStatus status = _detour->query->findPath(startRef, endRef, &start.x, &end.x, &_detour->filter,
                                                     polys, &polyCount, Detour::kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) return false;
    // When the goal is not reached, findPath still succeeds with a route to the polygon it found
    // nearest the goal, so the last polygon tells the two cases apart.
    const bool partial = polys[polyCount - 1] != endRef;
    if (partial) {
        float clamped[3];
        // The corners must end inside the last polygon reached, so the end is pulled back onto it.
        if (dtStatusSucceed(
                _detour->query->closestPointOnPoly(polys[polyCount - 1], &end.x, clamped, nullptr)))
            end = ToVec3(clamped);
    }

    // A straight path turns at most once per portal between neighbouring polygons; the extra two
    // leave room for the start and end.
    constexpr int kMaxCorners = Detour::kMaxPathPolys + 2;
    float corners[kMaxCorners * 3];
    int cornerCount = 0;
    if (dtStatusFailed(_detour->query->findStraightPath(&start.x, &end.x, polys, polyCount, corners, nullptr,
                                                        nullptr, &cornerCount, kMaxCorners)) ||
        cornerCount == 0)
        return false;
    path.corners.reserve(static_cast<size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) path.corners.push_back(ToVec3(&corners[i * 3]));
    path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    return true;
}

bool NavMesh::Raycast(const glm::vec3& from, const glm::vec3& to, NavMeshHit& hit) const {
    hit = {};
    // Preset to blocked at the start, which is the answer the early returns below give.
    hit.position = from;
    hit.distance = 0;
    hit.hit = true;
    if (!_detour || !Finite(from) || !Finite(to)) return true;
    glm::vec3 start;
    const dtPolyRef startRef = _detour->FindNearest(from, _detour->agentExtents, start);
    if (!startRef) return true;

    dtPolyRef visited[Detour::kMaxPathPolys];
    dtRaycastHit ray{};
    ray.path = visited;
    ray.maxPath = Detour::kMaxPathPolys;
    if (dtStatusFailed(_detour->query->raycast(startRef, &start.x, &to.x, &_detour->filter, 0, &ray)))
        return true;

    const bool blocked = ray.t != FLT_MAX;
    glm::vec3 point = blocked ? start + (to - start) * ray.t : to;
    const dtPolyRef last = ray.pathCount > 0 ? visited[ray.pathCount - 1] : startRef;
    float height = point.y;
    // The raycast ignores height, so the interpolated y can be off the surface; the last polygon
    // visited supplies the real one. If that fails, the interpolated y stays.
    if (dtStatusSucceed(_detour->query->getPolyHeight(last, &point.x, &height))) point.y = height;
    hit.position = point;
    hit.distance = glm::distance(from, point);
    hit.normal = blocked ? ToVec3(ray.hitNormal) : glm::vec3(0.0f);
    hit.hit = blocked;
    return blocked;
}

} // namespace eng
