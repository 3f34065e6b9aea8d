#pragma once

#include "Engine/Graphics/SpriteRenderer.h"
#include "Engine/Scene/SceneObject.h"
#include "Scripts/Core/Board/Team.h"

namespace Tavrin::Core {

// A column and a row of the board, counted from its bottom-left corner.
using Cell = Engine::Vec2i;

// One cell of the board. Who owns it and who stands on it are independent. Only the board changes a tile, so that its
// counts stay right.
struct Tile {
    // An occupant that has been destroyed counts as none.
    bool IsOccupied() const { return static_cast<bool>(OccupyingUnit); }
    bool CanPlaceUnit(Team placingTeam) const { return !IsBlocked && Owner == placingTeam && !IsOccupied(); }

    bool TryPlaceUnit(Engine::SceneObject& unit, Team placingTeam) {
        if (!CanPlaceUnit(placingTeam))
            return false;
        OccupyingUnit = unit;
        return true;
    }

    void SetOwner(Team newOwner) { Owner = newOwner; }
    void ClearUnit() { OccupyingUnit = nullptr; }

    Cell GridPosition{0, 0};
    Engine::Vec2 WorldPosition{0, 0};
    Team Owner = Team::Neutral;
    Engine::Handle<Engine::SceneObject> OccupyingUnit;
    Engine::Handle<Engine::SceneObject> Visual;
    Engine::Handle<Engine::SpriteRenderer> VisualSpriteRenderer;
    bool IsBlocked = false;
};

} // namespace Tavrin::Core
