#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tavrin::Engine {

// An item's place in an `ActiveList`, kept in the item. A copy of the item is in no list.
class ListPlace {
public:
    ListPlace() = default;
    ListPlace(const ListPlace&) {}
    ListPlace& operator=(const ListPlace&) = delete;

    bool IsListed() const { return index != Nowhere; }

private:
    template <class T, ListPlace T::*>
    friend class ActiveList;

    static constexpr std::uint32_t Nowhere = UINT32_MAX;
    std::uint32_t index = Nowhere;
};

// A flat list of the items that currently take part in something, in the order in which they joined. Joining and
// leaving take constant time and are safe during a walk: one who leaves is skipped, one who joins is visited.
template <class T, ListPlace T::*Place>
class ActiveList {
public:
    void Add(T& item) {
        if ((item.*Place).IsListed())
            return;
        if (gaps > items.size() / 2)
            CloseGaps();
        (item.*Place).index = static_cast<std::uint32_t>(items.size());
        items.push_back(&item);
    }

    void Remove(T& item) {
        if (!(item.*Place).IsListed())
            return;
        items[(item.*Place).index] = nullptr;
        (item.*Place).index = ListPlace::Nowhere;
        ++gaps;
    }

    template <class Visit>
    void ForEach(Visit&& visit) {
        if (gaps > items.size() / 4)
            CloseGaps();
        ++walks;
        // By index, since a visit may make the list grow.
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (T* item = items[i])
                visit(*item);
        }
        --walks;
    }

private:
    void CloseGaps() {
        if (walks > 0)
            return;
        std::erase(items, nullptr);
        for (std::uint32_t i = 0; i < items.size(); ++i)
            (items[i]->*Place).index = i;
        gaps = 0;
    }

    std::vector<T*> items;
    std::size_t gaps = 0;
    int walks = 0;
};

} // namespace Tavrin::Engine
