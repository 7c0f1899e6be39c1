#include "engine/physics/ProximityGate.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/WorkerPool.h"

namespace eng {
namespace {
// Boxes spanning more cells than this are kept out of the grid and tested directly.
constexpr int64_t kMaxCellsPerBox = 64;
// Layers with at most this many boxes test the other layer's boxes one by one.
constexpr size_t kDirectQueries = 8;
// Lookups of one pair of layers go to the pool from this many, in chunks of kQueryChunk (a
// battle's few hundred weapons each look among thousands of bones).
constexpr size_t kParallelQueries = 256;
constexpr int kQueryChunk = 32;

uint64_t CellKey(int layer, int32_t x, int32_t y, int32_t z) {
    constexpr uint64_t kBits = 0x7FFFF; // 19 bits a coordinate
    return (static_cast<uint64_t>(layer) << 57) | ((static_cast<uint64_t>(x) & kBits) << 38) |
           ((static_cast<uint64_t>(y) & kBits) << 19) | (static_cast<uint64_t>(z) & kBits);
}

uint32_t HashKey(uint64_t key) { return static_cast<uint32_t>((key * 0x9E3779B97F4A7C15ull) >> 32); }
} // namespace

ProximityGate::ProximityGate(float cellSize) : _inverseCell(1.0f / std::max(cellSize, 1e-3f)) {}

void ProximityGate::Clear() {
    _entries.clear();
    _near.clear();
    _pairs.clear();
}

int ProximityGate::Add(const Aabb& box, int layer, uint32_t partnerMask, bool gated, uint32_t group) {
    _entries.push_back(Entry{box, partnerMask, group, static_cast<uint8_t>(layer & 31), gated});
    _near.push_back(0);
    return static_cast<int>(_entries.size()) - 1;
}

namespace {
int32_t FloorToInt(float v) {
    const auto i = static_cast<int32_t>(v);
    return v < static_cast<float>(i) ? i - 1 : i;
}
} // namespace

ProximityGate::CellRange ProximityGate::RangeOf(const Aabb& box) const {
    CellRange r{};
    for (int i = 0; i < 3; ++i) {
        // Clamped so that huge or broken boxes (NaN included) cannot overflow the coordinates.
        const float lo = std::fmax(-2.0e5f, std::fmin(2.0e5f, box.min[i] * _inverseCell));
        const float hi = std::fmax(-2.0e5f, std::fmin(2.0e5f, box.max[i] * _inverseCell));
        r.lo[i] = FloorToInt(lo);
        r.hi[i] = std::max(r.lo[i], FloorToInt(hi));
    }
    return r;
}

const ProximityGate::Slot* ProximityGate::Find(uint64_t key) const {
    for (uint32_t i = HashKey(key) & _tableMask;; i = (i + 1) & _tableMask) {
        const Slot& s = _table[i];
        if (s.stamp != _stamp) return nullptr;
        if (s.key == key) return &s;
    }
}

ProximityGate::Slot& ProximityGate::Insert(uint64_t key) {
    for (uint32_t i = HashKey(key) & _tableMask;; i = (i + 1) & _tableMask) {
        Slot& s = _table[i];
        if (s.stamp != _stamp) {
            s = Slot{key, _stamp, -1};
            ++_usedSlots;
            return s;
        }
        if (s.key == key) return s;
    }
}

bool ProximityGate::Partners(int a, int b) const {
    if (a == b) return false;
    const Entry& ea = _entries[static_cast<size_t>(a)];
    const Entry& eb = _entries[static_cast<size_t>(b)];
    if (!(ea.partnerMask & (1u << eb.layer))) return false;
    if (ea.group != 0 && ea.group == eb.group) return false;
    return ea.box.Overlaps(eb.box);
}

void ProximityGate::BuildGrid(int layer) {
    if (_gridBuilt[layer]) return;
    _gridBuilt[layer] = true;
    for (int32_t i : _byLayer[layer]) {
        const CellRange r = RangeOf(_entries[static_cast<size_t>(i)].box);
        // Keep the table at most half full; what does not fit is tested directly.
        if (r.Count() > kMaxCellsPerBox ||
            (_usedSlots + static_cast<size_t>(r.Count())) * 2 > _table.size()) {
            _oversize[layer].push_back(i);
            continue;
        }
        for (int32_t x = r.lo[0]; x <= r.hi[0]; ++x)
            for (int32_t y = r.lo[1]; y <= r.hi[1]; ++y)
                for (int32_t z = r.lo[2]; z <= r.hi[2]; ++z) {
                    Slot& s = Insert(CellKey(layer, x, y, z));
                    _nodeEntry.push_back(i);
                    _nodeNext.push_back(s.head);
                    s.head = static_cast<int32_t>(_nodeEntry.size()) - 1;
                }
    }
}

// The marks only ever go from 0 to 1, and lookups on the pool may mark the same entry.
bool ProximityGate::Near(int32_t entry) const {
    return std::atomic_ref<const uint8_t>(_near[static_cast<size_t>(entry)])
               .load(std::memory_order_relaxed) != 0;
}

void ProximityGate::Mark(int32_t entry) {
    std::atomic_ref<uint8_t>(_near[static_cast<size_t>(entry)]).store(1, std::memory_order_relaxed);
}

bool ProximityGate::Meet(int32_t q, int32_t r, bool all, std::vector<std::pair<int32_t, int32_t>>& pairs) {
    const Entry& eq = _entries[static_cast<size_t>(q)];
    const Entry& er = _entries[static_cast<size_t>(r)];
    if (eq.gated && er.gated) {
        // A layer looking up its own entries finds each pair twice: the lower entry lists it.
        // (A lookup that can meet gated entries always goes on to all of them.)
        if (eq.layer != er.layer || q < r) pairs.emplace_back(std::min(q, r), std::max(q, r));
        return false;
    }
    Mark(q);
    Mark(r);
    return !all;
}

void ProximityGate::Query(int q, int layer, bool all, std::vector<std::pair<int32_t, int32_t>>& pairs) {
    auto visit = [&](int32_t r) { return Partners(q, r) && Meet(q, r, all, pairs); };
    for (int32_t r : _oversize[layer])
        if (visit(r)) return;
    const CellRange range = RangeOf(_entries[static_cast<size_t>(q)].box);
    if (range.Count() > kMaxCellsPerBox) {
        for (int32_t r : _byLayer[layer])
            if (visit(r)) return;
        return;
    }
    for (int32_t x = range.lo[0]; x <= range.hi[0]; ++x)
        for (int32_t y = range.lo[1]; y <= range.hi[1]; ++y)
            for (int32_t z = range.lo[2]; z <= range.hi[2]; ++z) {
                const Slot* s = Find(CellKey(layer, x, y, z));
                if (!s) continue;
                for (int32_t n = s->head; n >= 0; n = _nodeNext[static_cast<size_t>(n)])
                    if (visit(_nodeEntry[static_cast<size_t>(n)])) return;
            }
}

void ProximityGate::Solve(WorkerPool* pool) {
    std::fill(_near.begin(), _near.end(), 0);
    _pairs.clear();
    for (int l = 0; l < 32; ++l) {
        _byLayer[l].clear();
        _oversize[l].clear();
        _gatedCount[l] = 0;
        _layerMask[l] = 0;
        _gridBuilt[l] = false;
    }
    for (int32_t i = 0; i < static_cast<int32_t>(_entries.size()); ++i) {
        const Entry& e = _entries[static_cast<size_t>(i)];
        _byLayer[e.layer].push_back(i);
        _gatedCount[e.layer] += e.gated;
        _layerMask[e.layer] |= e.partnerMask;
    }
    size_t tableSize = 256;
    while (tableSize < _entries.size() * 8) tableSize <<= 1;
    if (_table.size() < tableSize) {
        _table.assign(tableSize, Slot{0, 0, -1});
        _stamp = 0;
    }
    _tableMask = static_cast<uint32_t>(_table.size() - 1);
    if (++_stamp == 0) { // wrapped: every slot would look current
        std::fill(_table.begin(), _table.end(), Slot{0, 0, -1});
        _stamp = 1;
    }
    _nodeEntry.clear();
    _nodeNext.clear();
    _usedSlots = 0;

    for (int a = 0; a < 32; ++a) {
        if (_byLayer[a].empty()) continue;
        for (int b = a; b < 32; ++b) {
            if (_byLayer[b].empty() || !((_layerMask[a] >> b) & 1u)) continue;
            if (_gatedCount[a] + _gatedCount[b] == 0) continue; // nothing to decide between them
            const bool aQueries = _byLayer[a].size() <= _byLayer[b].size();
            const int query = aQueries ? a : b;
            const int grid = aQueries ? b : a;
            const bool markAll = _gatedCount[grid] > 0;
            // A few boxes are cheaper to test against all than to build a grid for.
            const bool direct = _byLayer[query].size() <= kDirectQueries && !_gridBuilt[grid];
            if (!direct) BuildGrid(grid);
            // Which marks a lookup sets does not depend on the order of the lookups: without
            // markAll the grid's layer has no gated entry, so no lookup marks another's entry
            // that it then reads.
            auto look = [&](int32_t q, std::vector<std::pair<int32_t, int32_t>>& pairs) {
                const Entry& e = _entries[static_cast<size_t>(q)];
                if (!markAll && (!e.gated || Near(q))) return;
                if (!direct) {
                    Query(q, grid, markAll, pairs);
                    return;
                }
                for (int32_t r : _byLayer[grid])
                    if (Partners(q, r) && Meet(q, r, markAll, pairs)) break;
            };
            const std::vector<int32_t>& queries = _byLayer[query];
            if (pool && pool->Threads() > 1 && queries.size() >= kParallelQueries) {
                _workerPairs.resize(static_cast<size_t>(pool->Threads()));
                for (auto& list : _workerPairs) list.clear();
                pool->ParallelFor(
                    static_cast<int>(queries.size()), kQueryChunk, [&](int begin, int end, int worker) {
                        for (int i = begin; i < end; ++i)
                            look(queries[static_cast<size_t>(i)], _workerPairs[static_cast<size_t>(worker)]);
                    });
                for (const auto& list : _workerPairs) _pairs.insert(_pairs.end(), list.begin(), list.end());
            } else {
                for (int32_t q : queries) look(q, _pairs);
            }
        }
    }
    // The pool's chunks and the grid's cells leave them in no particular order, and boxes
    // sharing several cells meet in each.
    std::sort(_pairs.begin(), _pairs.end());
    _pairs.erase(std::unique(_pairs.begin(), _pairs.end()), _pairs.end());
}

} // namespace eng
