#pragma once
// Decides, once per physics step, which of a set of "gated" boxes have a possible partner
// near them: another box overlapping it whose layer its partner mask accepts. Two gated boxes
// that are each other's partners are not marked: they are listed as a pair instead.
//
// The physics world gates its kinematic bodies with it: a kinematic body that no dynamic
// body or trigger can reach (a ragdoll bone far from any thrown blade) is parked outside the
// broadphase and costs almost nothing, and re-enters it on the step one comes near. Pairs of
// kinematic bodies (a carried fist at an enemy's bone) are tested by the world itself.
//
// For each pair of layers that may meet, the smaller layer's boxes look up the larger
// layer's boxes in a uniform hash grid built for this step, so the cost grows with the
// number of boxes and of meetings, not with their product: ten thousand parked bones are
// only entered in the grid, and a handful of weapons look among them.
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

class WorkerPool;

struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
};

class ProximityGate {
public:
    explicit ProximityGate(float cellSize = 4.0f);

    void Clear();
    // Adds a box on one layer (layer in [0, 32)) and returns its entry index. Entries with the
    // same non-zero group never count as each other's partners (parts of one body). Partner
    // masks must be symmetric between layers (a accepts b exactly when b accepts a), as the
    // layer matrix is.
    int Add(const Aabb& box, int layer, uint32_t partnerMask, bool gated, uint32_t group = 0);
    // Marks every gated entry that overlaps a partner that is not gated, and the partner
    // along with it; lists the overlapping partners that are both gated. With a pool, many
    // lookups of one pair of layers run on it (the marks and the list are the same).
    void Solve(WorkerPool* pool = nullptr);
    // After Solve: whether the entry met a partner that is not gated (always answered for
    // gated entries; for the others only when the partner was gated).
    bool IsNear(int entry) const { return _near[static_cast<size_t>(entry)] != 0; }
    // After Solve: the gated entries overlapping as partners, each pair once with the lower
    // entry first, in ascending order.
    const std::vector<std::pair<int32_t, int32_t>>& GatedPairs() const { return _pairs; }
    int EntryCount() const { return static_cast<int>(_entries.size()); }

private:
    struct Entry {
        Aabb box;
        uint32_t partnerMask;
        uint32_t group;
        uint8_t layer;
        bool gated;
    };
    struct Slot {
        uint64_t key;
        uint32_t stamp;
        int32_t head; // first node of the cell's list
    };
    struct CellRange {
        int32_t lo[3];
        int32_t hi[3];
        int64_t Count() const {
            return static_cast<int64_t>(hi[0] - lo[0] + 1) * (hi[1] - lo[1] + 1) * (hi[2] - lo[2] + 1);
        }
    };

    CellRange RangeOf(const Aabb& box) const;
    const Slot* Find(uint64_t key) const;
    Slot& Insert(uint64_t key);
    void BuildGrid(int layer);
    bool Partners(int a, int b) const;
    // Looks for q's partners among `layer`'s entries; with `all` every one is marked (or
    // listed, into `pairs`), otherwise the first suffices.
    void Query(int q, int layer, bool all, std::vector<std::pair<int32_t, int32_t>>& pairs);
    // q met its partner r: marks both, or lists the pair when both are gated. Whether the
    // lookup may stop there.
    bool Meet(int32_t q, int32_t r, bool all, std::vector<std::pair<int32_t, int32_t>>& pairs);
    bool Near(int32_t entry) const;
    void Mark(int32_t entry);

    float _inverseCell;
    std::vector<Entry> _entries;
    std::vector<uint8_t> _near;
    std::vector<int32_t> _byLayer[32];
    int _gatedCount[32] = {};
    uint32_t _layerMask[32] = {}; // union of the partner masks of each layer's entries
    bool _gridBuilt[32] = {};
    std::vector<int32_t> _oversize[32]; // entries too large for the grid, tested directly
    std::vector<Slot> _table;
    uint32_t _stamp = 0;
    uint32_t _tableMask = 0;
    size_t _usedSlots = 0;
    std::vector<int32_t> _nodeEntry;
    std::vector<int32_t> _nodeNext;
    std::vector<std::pair<int32_t, int32_t>> _pairs;
    std::vector<std::vector<std::pair<int32_t, int32_t>>> _workerPairs; // per worker of a pooled pass
};

} // namespace eng
