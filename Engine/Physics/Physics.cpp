/*
 * Finds the pairs that overlap now but did not in the last step, and raises their events once the
 * search is over. Each step refills the grid, statics first, and matches every body against what
 * went in before it. Add and Remove number each activation, which is how contacts are told apart
 * from step to step.
 */
#include "Engine/Physics/Physics.h"

#include <algorithm>

namespace Tavrin::Engine {

// Both directions are set because only the mask of the collider that enters the grid later is
// consulted.
void Physics::IgnoreLayerCollision(int layerA, int layerB) {
    Get().ignoredLayers[layerA] |= 1u << layerB;
    Get().ignoredLayers[layerB] |= 1u << layerA;
}

// Queries walk their layer rather than the grid: they must see where things stand now, in the middle of a frame, and
// their circles are as wide as the board.
std::span<Collider*> Physics::OverlapCircle(Vec2 centre, float radius, int layer, std::span<Collider*> buffer) {
    const Shape circle{.centre = centre, .radius = radius};
    std::size_t count = 0;
    Get().layers[layer].ForEach([&](Collider& collider) {
        if (count < buffer.size() && collider.WorldShape().Overlaps(circle))
            buffer[count++] = &collider;
    });
    return buffer.first(count);
}

std::vector<Collider*> Physics::OverlapCircleAll(Vec2 centre, float radius) {
    const Shape circle{.centre = centre, .radius = radius};
    std::vector<Collider*> found;
    for (auto& layer : Get().layers) {
        layer.ForEach([&](Collider& collider) {
            if (collider.WorldShape().Overlaps(circle))
                found.push_back(&collider);
        });
    }
    return found;
}

void Physics::ReportTriggers() {
    FindContacts();
    // A handler may disable or re-enable either collider, so both are checked again before each
    // event.
    for (const auto& [a, b] : enters) {
        if (a.IsCurrent() && b.IsCurrent())
            a.collider->OnTriggerEnter.Raise(*b.collider);
        if (a.IsCurrent() && b.IsCurrent())
            b.collider->OnTriggerEnter.Raise(*a.collider);
    }
}

void Physics::Add(Collider& collider) {
    // Counting up first makes the first activation 1, as 0 means inactive.
    collider.activation = ++activations;
    collider.contactCount = 0;
    (collider.kind == Collider::Kind::Body ? bodies : statics).Add(collider);
    layers[collider.layer].Add(collider);
}

void Physics::Remove(Collider& collider) {
    collider.activation = 0;
    (collider.kind == Collider::Kind::Body ? bodies : statics).Remove(collider);
    layers[collider.layer].Remove(collider);
}

void Physics::FindContacts() {
    grid.Clear();
    inGrid.clear();
    enters.clear();
    // Must come before the inserts, since each collider's run still refers to the list of the last
    // step.
    std::swap(contacts, lastContacts);
    contacts.clear();
    // With no wanted layers, statics never match each other. Being in the grid first, they are met
    // by every body.
    statics.ForEach([this](Collider& collider) { Insert(collider, 0); });
    bodies.ForEach([this](Collider& collider) { Insert(collider, ~ignoredLayers[collider.layer]); });
}

void Physics::Insert(Collider& collider, std::uint32_t wantedLayers) {
    const Party self{&collider, collider.activation};
    // Taken before the run is overwritten below. An empty run starts at 0, as an old start could
    // lie beyond the end of the list.
    const auto before =
        std::span(lastContacts).subspan(collider.contactCount ? collider.firstContact : 0, collider.contactCount);
    // If 5 contacts are stored and this collider meets 2, its run is entries 5 and 6, which the
    // next step reads back.
    collider.firstContact = static_cast<std::uint32_t>(contacts.size());
    // Pushed in step with the grid, so that the grid's numbers are indices into this list.
    inGrid.push_back(self);
    grid.Insert(collider.WorldShape(), 1u << collider.layer, wantedLayers, [&](std::uint32_t index) {
        const Party& other = inGrid[index];
        contacts.push_back(other.activation);
        if (std::find(before.begin(), before.end(), other.activation) == before.end())
            enters.push_back({self, other});
    });
    collider.contactCount = static_cast<std::uint32_t>(contacts.size()) - collider.firstContact;
}

} // namespace Tavrin::Engine
