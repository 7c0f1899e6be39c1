/*
 * Turns a triangle list into a ready-to-query Detour navmesh in one call, keeping no state between
 * builds. Settings and geometry are checked first, then world sizes become whole voxel counts,
 * because Recast works in cells. Each Recast stage reads the result of an earlier one, so their
 * order is fixed, and the large intermediates are freed once their last reader is done. The
 * finished polygons are packed into a single tile, which ends up in a NavMesh::Detour together
 * with the query that searches it. A failure at any point returns early with a message, and the
 * owning pointers release whatever was built so far.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "engine/nav/NavMeshDetour.h"

namespace eng {
namespace {

// Beyond this many voxel columns a single-tile build costs more memory than a phone has
// to spare; the level should use coarser cells.
constexpr long long kMaxGridColumns = 4096LL * 4096LL;
// Detour polygons have at most this many vertices.
constexpr int kVertsPerPoly = DT_VERTS_PER_POLYGON;

// Keeps Recast's last error message so a failed step can say why.
class BuildContext final : public rcContext {
public:
    // Passing true switches on both logging and timers; logging has to stay on or doLog is not
    // called, while the timers are not needed here.
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string lastError;

protected:
    // A later error overwrites an earlier one, so the text belongs to the most recent failure. The
    // clamp keeps a negative length from turning into a huge size_t.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<size_t>(std::max(len, 0)));
    }
};

// Taking the free function as a template argument keeps the deleter stateless, so these pointers
// need no stored function pointer and each Recast type is released by its matching rcFree call.
template <class T, void (*Free)(T*)>
struct RecastFree {
    void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RecastFree<rcHeightfield, rcFreeHeightField>>;
using CompactPtr =
    std::unique_ptr<rcCompactHeightfield, RecastFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, RecastFree<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RecastFree<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, RecastFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

NavMeshBuildResult Failure(std::string message) {
    NavMeshBuildResult result;
    result.error = "navmesh build: " + std::move(message);
    return result;
}

// Adds Recast's own reason when one was logged: step "making polygons" gives "navmesh build:
// making polygons failed (reason)", or the same without the brackets.
NavMeshBuildResult StepFailure(const char* step, const BuildContext& ctx) {
    std::string message = std::string(step) + " failed";
    if (!ctx.lastError.empty()) message += " (" + ctx.lastError + ")";
    return Failure(std::move(message));
}

bool Finite(float v) { return std::isfinite(v); }

// The settings' own mistakes, or an empty string.
std::string CheckSettings(const NavMeshBuildSettings& s) {
    const float all[] = {s.agentRadius,
                         s.agentHeight,
                         s.agentMaxClimb,
                         s.agentMaxSlope,
                         s.cellSize,
                         s.cellHeight,
                         s.minRegionArea,
                         s.mergeRegionArea,
                         s.maxEdgeLength,
                         s.maxSimplificationError,
                         s.detailSampleDistance,
                         s.detailSampleMaxError};
    // This has to come before the range checks: comparisons with NaN are false, so a NaN would
    // pass every one of them.
    for (float v : all)
        if (!Finite(v)) return "settings hold a value that is not a finite number";
    if (s.agentRadius < 0) return "agentRadius must be >= 0";
    if (s.agentHeight <= 0) return "agentHeight must be > 0";
    if (s.agentMaxClimb < 0) return "agentMaxClimb must be >= 0";
    if (s.agentMaxSlope < 0 || s.agentMaxSlope >= 90) return "agentMaxSlope must be in [0, 90) degrees";
    if (s.cellSize < 0 || s.cellHeight < 0) return "cellSize and cellHeight must be >= 0 (0 picks a default)";
    if (s.minRegionArea < 0 || s.mergeRegionArea < 0 || s.maxEdgeLength < 0)
        return "minRegionArea, mergeRegionArea and maxEdgeLength must be >= 0";
    if (s.maxSimplificationError < 0 || s.detailSampleDistance < 0 || s.detailSampleMaxError < 0)
        return "maxSimplificationError, detailSampleDistance and detailSampleMaxError must be >= 0";
    return {};
}

} // namespace

// An explicit size wins; otherwise three cells span the agent's radius, so 0.6 gives 0.2. A zero
// radius falls back to 0.1, which keeps the result above zero for the divisions in Build.
float NavMeshBuilder::CellSize(const NavMeshBuildSettings& s) {
    if (s.cellSize > 0) return s.cellSize;
    return s.agentRadius > 0 ? s.agentRadius / 3.0f : 0.1f;
}

float NavMeshBuilder::CellHeight(const NavMeshBuildSettings& s) {
    return s.cellHeight > 0 ? s.cellHeight : CellSize(s) * 0.5f;
}

NavMeshBuildResult NavMeshBuilder::Build(const std::vector<glm::vec3>& vertices,
                                         const std::vector<uint32_t>& triangles,
                                         const NavMeshBuildSettings& settings,
                                         std::unique_ptr<NavMesh::Detour>& out) {
    if (std::string problem = CheckSettings(settings); !problem.empty()) return Failure(problem);
    if (vertices.empty() || triangles.empty()) return Failure("no triangles given");
    if (triangles.size() % 3 != 0)
        return Failure("the triangle index count " + std::to_string(triangles.size()) +
                       " is not a multiple of 3");
    // Recast counts in int, and dividing by 3 leaves room for vertexCount * 3 float offsets as
    // well.
    if (vertices.size() > static_cast<size_t>(INT32_MAX / 3) ||
        triangles.size() > static_cast<size_t>(INT32_MAX))
        return Failure("too much geometry for one build");
    for (size_t i = 0; i < vertices.size(); ++i)
        if (!Finite(vertices[i].x) || !Finite(vertices[i].y) || !Finite(vertices[i].z))
            return Failure("vertex " + std::to_string(i) + " is not a finite point");

    const int vertexCount = static_cast<int>(vertices.size());
    const int triangleCount = static_cast<int>(triangles.size() / 3);
    std::vector<int> tris(triangles.size());
    // Recast indexes the vertex array without checking, so an index out of range must be stopped
    // here, before the narrowing to int.
    for (size_t i = 0; i < triangles.size(); ++i) {
        if (triangles[i] >= vertices.size())
            return Failure("triangle " + std::to_string(i / 3) + " names vertex " +
                           std::to_string(triangles[i]) + " of " + std::to_string(vertices.size()));
        tris[i] = static_cast<int>(triangles[i]);
    }
    const float* verts = &vertices[0].x;
    static_assert(sizeof(glm::vec3) == 3 * sizeof(float), "vertices are passed to Recast as packed floats");

    rcConfig cfg{};
    cfg.cs = CellSize(settings);
    cfg.ch = CellHeight(settings);
    cfg.walkableSlopeAngle = settings.agentMaxSlope;
    // Rounding leans towards the cautious side: height and radius round up, climb rounds down.
    // With cs 0.25 and ch 0.125, a height of 1.8 becomes 15 cells (14.4), a climb of 0.4 becomes 3
    // (3.2) and a radius of 0.6 becomes 3 (2.4).
    cfg.walkableHeight = std::max(1, static_cast<int>(std::ceil(settings.agentHeight / cfg.ch)));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(settings.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = settings.maxSimplificationError;
    // Areas are converted to cell counts, hence the squared cell size: an area of 2 with cs 0.25
    // is 32 cells.
    cfg.minRegionArea = static_cast<int>(settings.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(settings.mergeRegionArea / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = kVertsPerPoly;
    // The detail settings are multiples of the cell size and cell height, not world lengths. A
    // distance below 0.9 cells becomes 0, which turns off height sampling inside the polygons.
    cfg.detailSampleDist =
        settings.detailSampleDistance < 0.9f ? 0.0f : cfg.cs * settings.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * settings.detailSampleMaxError;
    // The bounds cover every vertex passed in, including ones no triangle uses, so a stray far-off
    // point enlarges the grid.
    rcCalcBounds(verts, vertexCount, cfg.bmin, cfg.bmax);
    // Room above the highest floor for the agent standing on it.
    cfg.bmax[1] += settings.agentHeight;

    // The grid is measured in double before rcCalcGridSize, so an oversized level is refused
    // before its size is cast to int. Both limits matter: 70000 x 10 cells is a small area but
    // exceeds the 65535 per side that the polygon mesh's 16-bit coordinates can hold.
    const double columnsX = std::ceil((cfg.bmax[0] - cfg.bmin[0]) / cfg.cs);
    const double columnsZ = std::ceil((cfg.bmax[2] - cfg.bmin[2]) / cfg.cs);
    if (columnsX * columnsZ > static_cast<double>(kMaxGridColumns) || columnsX > 65535 || columnsZ > 65535)
        return Failure("the level is " + std::to_string(static_cast<long long>(columnsX)) + " x " +
                       std::to_string(static_cast<long long>(columnsZ)) + " cells; raise cellSize");
    // Span heights sit in a narrow bit field, so a taller grid could not be represented.
    if ((cfg.bmax[1] - cfg.bmin[1]) / cfg.ch >= RC_SPAN_MAX_HEIGHT)
        return Failure("the level is too tall for cellHeight " + std::to_string(cfg.ch) +
                       "; raise cellHeight");
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    BuildContext ctx;
    HeightfieldPtr solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return StepFailure("creating the voxel grid", ctx);

    // Marking only raises triangles that are flat enough and face up; the rest keep RC_NULL_AREA.
    // They are still rasterized below, so walls and steep slopes block the agent.
    std::vector<unsigned char> areas(static_cast<size_t>(triangleCount), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, vertexCount, tris.data(), triangleCount,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, vertexCount, tris.data(), areas.data(), triangleCount, *solid,
                              cfg.walkableClimb))
        return StepFailure("voxelising the triangles", ctx);

    // Curbs and steps an agent may climb stay walkable; ledges and spans without headroom do not.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    // These two run after the low-hanging pass so that spans it made walkable are still tested for
    // ledges and headroom.
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactPtr chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return StepFailure("compacting the voxels", ctx);
    solid.reset();
    // Shrinking the surface by the radius lets the agent be treated as a point later on. It must
    // precede the distance field and regions, which are computed from what remains.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return StepFailure("keeping the agent radius", ctx);
    // Watershed regions give the best polygons for an open, single-tile level.
    if (!rcBuildDistanceField(&ctx, *chf)) return StepFailure("measuring distances to walls", ctx);
    // Reads the distance field built just above; the border is 0 because there are no neighbouring
    // tiles to join.
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return StepFailure("splitting the surface into regions", ctx);

    ContoursPtr contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return StepFailure("tracing the region outlines", ctx);
    PolyMeshPtr poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly))
        return StepFailure("making polygons", ctx);
    // The steps can all succeed and still leave nothing to walk on, so this case gets its own
    // message.
    if (poly->npolys == 0)
        return Failure("no walkable surface (check the slope limit, the agent size and that floors face up)");
    DetailPtr detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return StepFailure("fitting the surface height", ctx);
    // The detail step above was the last to read the compact heightfield, so it can be released
    // only now.
    chf.reset();
    contours.reset();

    if (poly->nverts >= 0xffff)
        return Failure("the navmesh has " + std::to_string(poly->nverts) +
                       " vertices, more than one tile holds; raise cellSize");
    // The flag must be derived before the area is overwritten with 0, since it depends on Recast's
    // area value.
    for (int i = 0; i < poly->npolys; ++i) {
        poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? NavMesh::Detour::kWalkFlag : 0;
        poly->areas[i] = 0;
    }

    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // The agent's sizes go to Detour in world units, not in the voxel counts used for cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return Failure("packing the Detour tile failed");

    auto detour = std::make_unique<NavMesh::Detour>();
    detour->mesh = dtAllocNavMesh();
    // Until init succeeds the tile data has no owner, so the early returns free it by hand; the
    // mesh itself is released by the Detour destructor.
    if (!detour->mesh) {
        dtFree(data);
        return Failure("allocating the Detour navmesh failed");
    }
    // With DT_TILE_FREE_DATA the navmesh owns `data` once init succeeds.
    if (dtStatusFailed(detour->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return Failure("loading the Detour tile failed");
    }
    detour->query = dtAllocNavMeshQuery();
    if (!detour->query || dtStatusFailed(detour->query->init(detour->mesh, NavMesh::Detour::kSearchNodes)))
        return Failure("creating the Detour query failed");

    // Half sizes of the box searched around an agent. Radius 0.5, height 2 and cells of 0.25 by
    // 0.125 give 1.25, 2, 1.25; the added cell keeps the box from being flat when the radius is 0.
    const float across = 2.0f * settings.agentRadius + cfg.cs;
    detour->agentExtents = glm::vec3(across, std::max(settings.agentHeight, 2.0f * cfg.ch), across);
    // These are the voxel grid's bounds, so the top lies at least agentHeight above the highest
    // vertex.
    detour->boundsMin = ToVec3(poly->bmin);
    detour->boundsMax = ToVec3(poly->bmax);
    detour->polygonCount = poly->npolys;
    detour->vertexCount = poly->nverts;

    NavMeshBuildResult result;
    result.polygonCount = poly->npolys;
    result.vertexCount = poly->nverts;
    // Moving last leaves the caller's previous navmesh untouched on failure; on success it is
    // destroyed here.
    out = std::move(detour);
    return result;
}

} // namespace eng
