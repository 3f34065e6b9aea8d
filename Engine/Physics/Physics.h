#pragma once

#include "Engine/Foundation/Service.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/TriggerGrid.h"

#include <array>
#include <span>
#include <vector>

namespace Tavrin::Engine {

// Reports colliders that begin to overlap, and answers overlap queries.
class Physics : public Service<Physics> {
public:
    static constexpr int LayerCount = 32;

    // From now on colliders on these two layers pass through each other unreported.
    static void IgnoreLayerCollision(int layerA, int layerB);

    // The colliders of one layer whose shapes touch the circle, oldest first and as many as fit into `buffer`.
    static std::span<Collider*> OverlapCircle(Vec2 centre, float radius, int layer, std::span<Collider*> buffer);
    // The same over every layer, without a limit.
    static std::vector<Collider*> OverlapCircleAll(Vec2 centre, float radius);

    void ReportTriggers();

private:
    friend class Collider;

    struct Party {
        Collider* collider;
        std::uint64_t activation;

        bool IsCurrent() const { return collider->activation == activation; }
    };

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void FindContacts();
    void Insert(Collider& collider, std::uint32_t wantedLayers);

    using Colliders = ActiveList<Collider, &Collider::place>;
    Colliders statics;
    Colliders bodies;
    std::array<ActiveList<Collider, &Collider::layerPlace>, LayerCount> layers;
    std::array<std::uint32_t, LayerCount> ignoredLayers{};
    std::uint64_t activations = 0;

    TriggerGrid grid;
    std::vector<Party> inGrid;
    // The activations that each body touches. A contact is kept by whichever of the two went into the grid later.
    std::vector<std::uint64_t> contacts;
    std::vector<std::uint64_t> lastContacts;
    std::vector<std::array<Party, 2>> enters;
};

} // namespace Tavrin::Engine
