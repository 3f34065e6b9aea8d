/*
 * Links the free slots into a list through `nextFree`, so the slot freed last is the first to be
 * reused, under its raised generation.
 */
#include "Engine/Foundation/Object.h"

namespace Tavrin::Engine {

Object::Object() {
    if (firstFree == 0) {
        firstFree = static_cast<std::uint32_t>(slots.size());
        slots.push_back({});
    }
    Slot& slot = slots[firstFree];
    slot.object = this;
    id = {firstFree, slot.generation};
    firstFree = slot.nextFree;
}

Object::~Object() {
    slots[id.index] = {nullptr, id.generation + 1, firstFree};
    firstFree = id.index;
}

} // namespace Tavrin::Engine
