#pragma once

#include <compare>
#include <cstdint>
#include <vector>

namespace Tavrin::Engine {

// Anything that a `Handle` can refer to. Each object takes a slot in one table; the slot's generation goes up when the
// object is freed, which empties every handle to it. A copy is another object, with a slot of its own.
class Object {
public:
    struct Id {
        std::uint32_t index = 0;
        std::uint32_t generation = 0;

        // clang-tidy 14 takes the 0 that a defaulted comparison is measured against for a null pointer.
        auto operator<=>(const Id&) const = default; // NOLINT(modernize-use-nullptr)
    };

    Object();
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    Id GetId() const { return id; }

    static Object* Find(Id id) {
        const Slot& slot = slots[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }

private:
    struct Slot {
        Object* object;
        std::uint32_t generation;
        std::uint32_t nextFree;
    };

    // Slot 0 is never given out: it is what an empty handle refers to, and it ends the list of free slots.
    static inline std::vector<Slot> slots = std::vector<Slot>(1);
    static inline std::uint32_t firstFree = 0;

    Id id;
};

} // namespace Tavrin::Engine
