/*
 * Gives every Object a slot in a process-wide registry and answers whether an id still names a
 * live one. Construction takes a freed slot if it can and appends one otherwise; destruction
 * empties the slot and moves its generation on.
 */
#include "engine/core/Object.h"

#include <vector>

#include "engine/core/Log.h"

namespace eng {
namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct Registry {
    std::vector<Slot> slots{Slot{}}; // slot 0 is the null id
    std::vector<uint32_t> freeList;
    size_t live = 0;
};
Registry& Reg() {
    static Registry registry;
    return registry;
}
} // namespace

Object::Object() {
    Registry& r = Reg();
    uint32_t index;
    if (!r.freeList.empty()) {
        index = r.freeList.back();
        r.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back(Slot{});
    }
    r.slots[index].object = this;
    // Example: an object with id {5, 1} is deleted and slot 5 is reused. The new object gets {5,
    // 2}, so the old id no longer matches.
    _id = ObjectId{index, r.slots[index].generation};
    ++r.live;
}

Object::~Object() {
    Registry& r = Reg();
    Slot& slot = r.slots[_id.index];
    BS_ASSERT(slot.object == this);
    slot.object = nullptr;
    ++slot.generation;
    // On wraparound zero is skipped, as it is the generation of a default ObjectId.
    if (slot.generation == 0) slot.generation = 1;
    r.freeList.push_back(_id.index);
    --r.live;
}

bool Object::IsAlive(ObjectId id) {
    const Registry& r = Reg();
    return id.index != 0 && id.index < r.slots.size() && r.slots[id.index].generation == id.generation &&
           r.slots[id.index].object != nullptr;
}

Object* Object::Resolve(ObjectId id) { return IsAlive(id) ? Reg().slots[id.index].object : nullptr; }

size_t Object::LiveCount() { return Reg().live; }

} // namespace eng
