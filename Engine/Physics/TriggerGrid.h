#pragma once

#include "Engine/Physics/Collider.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Tavrin::Engine {

// Finds the shapes that overlap, through a uniform grid that is filled afresh for every step. The grid wraps round at
// its edges, so the world may be of any size.
class TriggerGrid {
public:
    void Clear() {
        for (const Link& link : links)
            heads[link.cell] = None;
        links.clear();
        items.clear();
    }

    // Adds a shape, and calls `touch` with the number of each earlier one that it overlaps and that has one of the
    // `wantedLayers`. Shapes are numbered from 0 in the order in which they are added.
    template <class Touch>
    void Insert(const Shape& shape, std::uint32_t layerBit, std::uint32_t wantedLayers, Touch&& touch) {
        const auto self = static_cast<std::uint32_t>(items.size());
        items.push_back({shape, layerBit, self});
        const Vec2 reach = shape.halfSize + shape.radius;
        const Vec2i first = CellAt(shape.centre - reach);
        const Vec2i last = glm::min(CellAt(shape.centre + reach), first + (Side - 1));
        for (int y = first.y; y <= last.y; ++y) {
            for (int x = first.x; x <= last.x; ++x) {
                const auto cell = static_cast<std::uint32_t>((y & (Side - 1)) * Side + (x & (Side - 1)));
                for (std::uint32_t at = heads[cell]; at != None; at = links[at - 1].next) {
                    Item& other = items[links[at - 1].item];
                    if (std::exchange(other.lastMet, self) != self && (other.layerBit & wantedLayers) &&
                        other.shape.Overlaps(shape))
                        touch(links[at - 1].item);
                }
                links.push_back({self, heads[cell], cell});
                heads[cell] = static_cast<std::uint32_t>(links.size());
            }
        }
    }

private:
    static constexpr float CellSize = 2.0f;
    static constexpr int Side = 64;
    // Links are counted from 1.
    static constexpr std::uint32_t None = 0;

    struct Item {
        Shape shape;
        std::uint32_t layerBit;
        std::uint32_t lastMet; // Keeps a pair that shares several cells from being tested in each.
    };

    struct Link {
        std::uint32_t item;
        std::uint32_t next;
        std::uint32_t cell;
    };

    // Shifted so that the conversion, which cuts towards zero, rounds down.
    static Vec2i CellAt(Vec2 point) {
        constexpr float Shift = 4096.0f;
        return Vec2i(glm::clamp(point / CellSize + Shift, 0.0f, 2 * Shift));
    }

    std::array<std::uint32_t, Side * Side> heads{};
    std::vector<Link> links;
    std::vector<Item> items;
};

} // namespace Tavrin::Engine
