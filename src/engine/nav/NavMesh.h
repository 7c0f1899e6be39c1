#pragma once
// A navigation mesh: the walkable surface of a level, baked from its triangles for one
// kind of agent (radius, height, step and slope), and the queries on it.
//
// Each World has one navmesh of its own, `NavMesh::Current()`, that the level builds once
// its geometry is placed and that every NavMeshAgent walks on. Standalone NavMesh objects
// answer the same queries without a World (tools and tests).
//
//   eng::NavMeshBuildSettings settings;
//   settings.agentRadius = 0.4f;
//   eng::NavMeshBuildResult built = eng::NavMesh::Current().Build(vertices, triangles, settings);
//   if (!built.Ok()) eng::Log::Error(built.error);
//
// Positions are world positions on the surface (an agent's feet). Triangles face the side
// their cross(b - a, c - a) points to, the engine's front-face convention: only the upper
// side of a floor can be walked on.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

// What a navmesh is baked for, and how finely.
struct NavMeshBuildSettings {
    // The agent's radius; the walkable area keeps this far from walls and drops.
    float agentRadius = 0.5f;
    // Free height an agent needs above the floor.
    float agentHeight = 2.0f;
    // The highest step an agent walks up or down.
    float agentMaxClimb = 0.4f;
    // The steepest walkable floor in degrees; a floor exactly this steep is not walkable.
    float agentMaxSlope = 45.0f;
    // Horizontal size of a voxel in world units; 0 takes agentRadius / 3.
    float cellSize = 0.0f;
    // Vertical size of a voxel; 0 takes half the cell size.
    float cellHeight = 0.0f;
    // Walkable islands smaller than this (square metres) are dropped.
    float minRegionArea = 2.0f;
    // Regions smaller than this (square metres) are merged into a neighbour when possible.
    float mergeRegionArea = 20.0f;
    // The longest border edge of a polygon in world units; 0 leaves edges unlimited.
    float maxEdgeLength = 12.0f;
    // How far a simplified border may stray from the voxel outline, in cells.
    float maxSimplificationError = 1.3f;
    // Spacing of the height samples that fit the surface, in cells; below 1 fits polygons only.
    float detailSampleDistance = 6.0f;
    // The largest height error the surface fit leaves, in cell heights.
    float detailSampleMaxError = 1.0f;
};

// The outcome of a build: statistics when it worked, else the reason it did not.
struct NavMeshBuildResult {
    // One line naming the failed step and the cause; empty on success.
    std::string error;
    int polygonCount = 0;
    int vertexCount = 0;

    bool Ok() const { return error.empty(); }
};

// A point found on the navmesh by a query.
struct NavMeshHit {
    glm::vec3 position{0.0f};
    // The surface normal (SamplePosition) or the blocking edge's normal (Raycast).
    glm::vec3 normal{0.0f};
    // From the query point to `position`.
    float distance = std::numeric_limits<float>::infinity();
    bool hit = false;
};

enum class NavMeshPathStatus {
    Complete, // reaches the destination
    Partial,  // ends at the reachable point closest to the destination
    Invalid,  // no path (no navmesh, or an end has no navmesh near it)
};

// A path as the corners an agent walks through, start and end included.
struct NavMeshPath {
    std::vector<glm::vec3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;

    // The summed length of the path's segments.
    float Length() const;
    void Clear();
};

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The current World's navmesh (empty until built). Asserts when there is no World.
    static NavMesh& Current();

    // Bakes the walkable surface of the triangles (three vertex indices each) and makes it
    // this navmesh, replacing the previous one; agents on it re-place themselves at their
    // next update. On failure the previous navmesh stays and the result says why.
    NavMeshBuildResult Build(const std::vector<glm::vec3>& vertices, const std::vector<uint32_t>& triangles,
                             const NavMeshBuildSettings& settings = {});
    // Forgets the surface; queries fail and agents leave it.
    void Clear();
    bool IsBuilt() const;
    // Counts successful builds and clears, so holders of polygon references can tell
    // theirs went stale.
    uint32_t Version() const { return _version; }
    // The settings of the current surface (defaults when none is built).
    const NavMeshBuildSettings& Settings() const { return _settings; }
    int PolygonCount() const;

    // The nearest point of the navmesh within maxDistance of `point`. False (and `hit`
    // cleared) when there is none.
    bool SamplePosition(const glm::vec3& point, float maxDistance, NavMeshHit& hit) const;
    // The shortest path between the navmesh points nearest `from` and `to` (see
    // AgentSearchExtents). True for a complete or a partial path.
    bool CalculatePath(const glm::vec3& from, const glm::vec3& to, NavMeshPath& path) const;
    // Walks the straight line from `from` to `to` along the surface. True when an edge of
    // the navmesh blocks it first (`hit` is the blocking point and the edge's normal); a
    // start off the navmesh counts as blocked at once.
    bool Raycast(const glm::vec3& from, const glm::vec3& to, NavMeshHit& hit) const;

    // Half the size of the box searched for the navmesh around an agent's position or
    // destination: the agent's height vertically, twice its radius and a cell across.
    glm::vec3 AgentSearchExtents() const;

    // Engine-internal: the Detour objects behind a built navmesh (NavMeshDetour.h).
    struct Detour;
    Detour* GetDetour() const { return _detour.get(); }

private:
    std::unique_ptr<Detour> _detour;
    NavMeshBuildSettings _settings;
    uint32_t _version = 0;
};

} // namespace eng
