#pragma once
// Engine-internal: bakes level triangles into one Detour navmesh tile with Recast —
// voxelise, filter what an agent cannot stand on, split into regions, trace and simplify
// their outlines, make convex polygons, fit the surface's height detail.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/NavMesh.h"

namespace eng {

class NavMeshBuilder {
public:
    // Builds the navmesh of the triangles into `out`, which is set only on success; the
    // result's error names the step that failed.
    static NavMeshBuildResult Build(const std::vector<glm::vec3>& vertices,
                                    const std::vector<uint32_t>& triangles,
                                    const NavMeshBuildSettings& settings,
                                    std::unique_ptr<NavMesh::Detour>& out);

    // The voxel sizes a build with these settings uses (the settings' zeros resolved).
    static float CellSize(const NavMeshBuildSettings& settings);
    static float CellHeight(const NavMeshBuildSettings& settings);
};

} // namespace eng
