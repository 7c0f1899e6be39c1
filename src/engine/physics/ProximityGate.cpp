#include "engine/physics/ProximityGate.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
// Boxes spanning more cells than this are kept out of the grid and tested directly.
constexpr int64_t kMaxCellsPerBox = 64;

uint64_t CellKey(int32_t x, int32_t y, int32_t z) {
    constexpr uint64_t kBits = 0x1FFFFF;
    return ((static_cast<uint64_t>(x) & kBits) << 42) | ((static_cast<uint64_t>(y) & kBits) << 21) |
           (static_cast<uint64_t>(z) & kBits);
}

uint32_t HashKey(uint64_t key) { return static_cast<uint32_t>((key * 0x9E3779B97F4A7C15ull) >> 32); }
} // namespace

ProximityGate::ProximityGate(float cellSize) : _inverseCell(1.0f / std::max(cellSize, 1e-3f)) {}

void ProximityGate::Clear() {
    _entries.clear();
    _near.clear();
}

int ProximityGate::Add(const Aabb& box, uint32_t layerBit, uint32_t partnerMask, bool gated, uint32_t group) {
    _entries.push_back(Entry{box, layerBit, partnerMask, group, gated});
    _near.push_back(0);
    return static_cast<int>(_entries.size()) - 1;
}

ProximityGate::CellRange ProximityGate::RangeOf(const Aabb& box) const {
    CellRange r{};
    for (int i = 0; i < 3; ++i) {
        // Clamped so that huge or broken boxes cannot overflow the cell coordinates.
        const float lo = std::clamp(box.min[i] * _inverseCell, -1.0e6f, 1.0e6f);
        const float hi = std::clamp(box.max[i] * _inverseCell, -1.0e6f, 1.0e6f);
        r.lo[i] = static_cast<int32_t>(std::floor(lo));
        r.hi[i] = static_cast<int32_t>(std::floor(hi));
        if (r.hi[i] < r.lo[i]) r.hi[i] = r.lo[i];
    }
    return r;
}

ProximityGate::Slot* ProximityGate::Find(uint64_t key) {
    for (uint32_t i = HashKey(key) & _tableMask;; i = (i + 1) & _tableMask) {
        Slot& s = _table[i];
        if (s.stamp != _stamp) return nullptr;
        if (s.key == key) return &s;
    }
}

ProximityGate::Slot& ProximityGate::Insert(uint64_t key) {
    for (uint32_t i = HashKey(key) & _tableMask;; i = (i + 1) & _tableMask) {
        Slot& s = _table[i];
        if (s.stamp != _stamp) {
            s = Slot{key, _stamp, 0, -1};
            return s;
        }
        if (s.key == key) return s;
    }
}

bool ProximityGate::Partners(int a, int b) const {
    if (a == b) return false;
    const Entry& ea = _entries[static_cast<size_t>(a)];
    const Entry& eb = _entries[static_cast<size_t>(b)];
    if (!(ea.partnerMask & eb.layerBit)) return false;
    if (ea.group != 0 && ea.group == eb.group) return false;
    return ea.box.Overlaps(eb.box);
}

void ProximityGate::MarkPair(int gated, int other) {
    _near[static_cast<size_t>(gated)] = 1;
    _near[static_cast<size_t>(other)] = 1;
}

void ProximityGate::Solve() {
    std::fill(_near.begin(), _near.end(), 0);
    uint32_t interest = 0; // layers some gated entry could pair with
    for (const Entry& e : _entries)
        if (e.gated) interest |= e.partnerMask;
    if (interest == 0) return;

    // Grid of the entries that could be someone's partner.
    _nodeEntry.clear();
    _nodeNext.clear();
    _oversize.clear();
    size_t expected = 16;
    for (const Entry& e : _entries)
        if (e.layerBit & interest) expected += 2;
    size_t tableSize = 64;
    while (tableSize < expected * 2) tableSize <<= 1;
    if (_table.size() < tableSize) {
        _table.assign(tableSize, Slot{0, 0, 0, -1});
        _stamp = 0;
    }
    _tableMask = static_cast<uint32_t>(_table.size() - 1);
    if (++_stamp == 0) { // wrapped: every slot would look current
        std::fill(_table.begin(), _table.end(), Slot{0, 0, 0, -1});
        _stamp = 1;
    }
    size_t used = 0;
    const size_t limit = _table.size() / 2; // keep probing short; overflow goes to the direct list
    for (int i = 0; i < static_cast<int>(_entries.size()); ++i) {
        const Entry& e = _entries[static_cast<size_t>(i)];
        if (!(e.layerBit & interest)) continue;
        const CellRange r = RangeOf(e.box);
        if (r.Count() > kMaxCellsPerBox || used + static_cast<size_t>(r.Count()) > limit) {
            _oversize.push_back(i);
            continue;
        }
        for (int32_t x = r.lo[0]; x <= r.hi[0]; ++x)
            for (int32_t y = r.lo[1]; y <= r.hi[1]; ++y)
                for (int32_t z = r.lo[2]; z <= r.hi[2]; ++z) {
                    Slot& s = Insert(CellKey(x, y, z));
                    if (s.head < 0) ++used;
                    s.mask |= e.layerBit;
                    _nodeEntry.push_back(i);
                    _nodeNext.push_back(s.head);
                    s.head = static_cast<int32_t>(_nodeEntry.size()) - 1;
                }
    }

    for (int g = 0; g < static_cast<int>(_entries.size()); ++g) {
        const Entry& eg = _entries[static_cast<size_t>(g)];
        if (!eg.gated || _near[static_cast<size_t>(g)] || eg.partnerMask == 0) continue;
        bool found = false;
        for (int o : _oversize)
            if (Partners(g, o)) {
                MarkPair(g, o);
                found = true;
                break;
            }
        if (found) continue;
        const CellRange r = RangeOf(eg.box);
        if (r.Count() > kMaxCellsPerBox) {
            for (int o = 0; o < static_cast<int>(_entries.size()) && !found; ++o)
                if (Partners(g, o)) {
                    MarkPair(g, o);
                    found = true;
                }
            continue;
        }
        for (int32_t x = r.lo[0]; x <= r.hi[0] && !found; ++x)
            for (int32_t y = r.lo[1]; y <= r.hi[1] && !found; ++y)
                for (int32_t z = r.lo[2]; z <= r.hi[2] && !found; ++z) {
                    const Slot* s = Find(CellKey(x, y, z));
                    if (!s || !(s->mask & eg.partnerMask)) continue;
                    for (int32_t n = s->head; n >= 0; n = _nodeNext[static_cast<size_t>(n)]) {
                        const int o = _nodeEntry[static_cast<size_t>(n)];
                        if (Partners(g, o)) {
                            MarkPair(g, o);
                            found = true;
                            break;
                        }
                    }
                }
    }
}

} // namespace eng
