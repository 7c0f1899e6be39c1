#pragma once
// The enabled components of one kind (cameras, lights, renderers, particle systems),
// kept by the components themselves from OnEnable/OnDisable so the renderer never walks
// the scene. Each component stores its slot; removal is O(1).
#include <vector>

#include "engine/core/Log.h"

namespace eng {

template <class T>
class ActiveList {
public:
    // Adds `item` unless it is listed already; `slot` is the item's own bookkeeping field.
    void Add(T* item, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(_items.size());
        _items.push_back(item);
    }
    // Removes `item`; with keepOrder the others keep their order (small lists whose
    // order means something, like "the first enabled camera").
    void Remove(T* item, int& slot, bool keepOrder = false) {
        if (slot < 0) return;
        BS_ASSERT(slot < static_cast<int>(_items.size()) && _items[slot] == item);
        if (slot >= static_cast<int>(_items.size()) || _items[slot] != item) {
            slot = -1;
            return;
        }
        if (keepOrder) {
            _items.erase(_items.begin() + slot);
            for (size_t i = slot; i < _items.size(); ++i) SlotOf(_items[i]) = static_cast<int>(i);
        } else {
            _items[slot] = _items.back();
            SlotOf(_items[slot]) = slot;
            _items.pop_back();
        }
        slot = -1;
    }
    const std::vector<T*>& Items() const { return _items; }

private:
    static int& SlotOf(T* item) { return item->_activeSlot; }
    std::vector<T*> _items;
};

} // namespace eng
