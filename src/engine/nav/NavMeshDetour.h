#pragma once
// Engine-internal: the Detour navmesh and query behind an eng::NavMesh, shared by the
// navmesh's own queries and the agents walking on it. Only src/engine/nav includes this.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <glm/glm.hpp>

#include "engine/nav/NavMesh.h"

namespace eng {

struct NavMesh::Detour {
    // Nodes of the A* search pool; bounds the polygons one path search can visit.
    static constexpr int kSearchNodes = 4096;
    // The longest polygon path a query or an agent's corridor holds.
    static constexpr int kMaxPathPolys = 256;

    // Flag carried by every walkable polygon; the default filter passes it.
    static constexpr unsigned short kWalkFlag = 1;

    Detour() = default;
    ~Detour() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
    Detour(const Detour&) = delete;
    Detour& operator=(const Detour&) = delete;

    // The polygon nearest `point` within the box of half size `halfExtents` (0 when none),
    // and the nearest point on it.
    dtPolyRef FindNearest(const glm::vec3& point, const glm::vec3& halfExtents, glm::vec3& nearest) const {
        dtPolyRef ref = 0;
        float out[3] = {point.x, point.y, point.z};
        if (dtStatusFailed(query->findNearestPoly(&point.x, &halfExtents.x, &filter, &ref, out))) return 0;
        nearest = glm::vec3(out[0], out[1], out[2]);
        return ref;
    }

    // The upward normal of polygon `ref` (Newell's method over its outline).
    glm::vec3 PolygonNormal(dtPolyRef ref) const {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        if (dtStatusFailed(mesh->getTileAndPolyByRef(ref, &tile, &poly))) return {0, 1, 0};
        glm::vec3 n(0.0f);
        for (int i = 0, count = poly->vertCount; i < count; ++i) {
            const float* a = &tile->verts[poly->verts[i] * 3];
            const float* b = &tile->verts[poly->verts[(i + 1) % count] * 3];
            n.x += (a[1] - b[1]) * (a[2] + b[2]);
            n.y += (a[2] - b[2]) * (a[0] + b[0]);
            n.z += (a[0] - b[0]) * (a[1] + b[1]);
        }
        const float length = glm::length(n);
        if (length < 1e-6f) return {0, 1, 0};
        n /= length;
        return n.y < 0 ? -n : n;
    }

    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    // See NavMesh::AgentSearchExtents.
    glm::vec3 agentExtents{1.0f, 2.0f, 1.0f};
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
    int polygonCount = 0;
    int vertexCount = 0;
};

inline glm::vec3 ToVec3(const float* v) { return {v[0], v[1], v[2]}; }

} // namespace eng
