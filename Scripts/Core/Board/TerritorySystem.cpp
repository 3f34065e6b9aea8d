/*
 * Copies the board's shares into its own fields at intervals and compares them with the previous
 * ones. Only a real change raises `OnTerritoryChanged` and then tests for dominance. The painting
 * methods change tiles through the board and recount at once, so their effect does not wait for
 * the timer. Without a board, recounting and painting do nothing.
 */
#include "Scripts/Core/Board/TerritorySystem.h"

#include "Engine/Foundation/Log.h"
#include "Engine/Scene/Scene.h"

#include <limits>

namespace Tavrin::Core {
namespace {

constexpr float Tiniest = std::numeric_limits<float>::denorm_min();

bool AreAlike(float a, float b) {
    // The tolerance is a millionth of the larger value, about 0.00005 at 50 percent. The tiny
    // floor is for zeros: without it, two of them would compare 0 < 0 and pass for a change.
    return std::abs(a - b) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 8 * Tiniest);
}

} // namespace

TerritorySystem* TerritorySystem::Find() {
    return instance ? instance.Get() : Engine::Scene::Find<TerritorySystem>();
}

float TerritorySystem::GetTeamPercentage(Team team) const {
    switch (team) {
    case Team::Neutral:
        return neutralPercentage;
    case Team::Blue:
        return bluePercentage;
    case Team::Red:
        return redPercentage;
    }
    return 0.0f;
}

float TerritorySystem::GetNormalizedControl(Team playerTeam) const {
    const float painted = bluePercentage + redPercentage;
    if (painted <= Tiniest)
        return 0.5f;
    // With 30 percent blue and 10 red, Blue's control is 30 / 40 = 0.75.
    return (playerTeam == Team::Blue ? bluePercentage : redPercentage) / painted;
}

Team TerritorySystem::GetLeadingTeam() const {
    if (bluePercentage == redPercentage)
        return Team::Neutral;
    return bluePercentage > redPercentage ? Team::Blue : Team::Red;
}

void TerritorySystem::ForceUpdate() {
    if (!gridManager)
        return;
    const auto [blue, red, neutral] = gridManager->CalculateTerritoryPercentages();
    const bool unchanged =
        AreAlike(blue, bluePercentage) && AreAlike(red, redPercentage) && AreAlike(neutral, neutralPercentage);
    // Stored before the events are raised, so that listeners who ask for the shares get the new
    // ones.
    bluePercentage = blue;
    redPercentage = red;
    neutralPercentage = neutral;
    if (unchanged)
        return;
    OnTerritoryChanged.Raise(blue, red, neutral);
    CheckDominance();
}

void TerritorySystem::ExpandTerritoryAroundUnit(Cell unitPosition, Team team) {
    if (!gridManager)
        return;
    for (const Tile* tile : gridManager->GetTilesInRadius(unitPosition, static_cast<float>(expansionRadius))) {
        if (tile->Owner == Team::Neutral)
            gridManager->SetTileOwner(tile->GridPosition, team);
    }
    ForceUpdate();
}

void TerritorySystem::ConvertTerritory(Cell centerPosition, float radius, Team toTeam) {
    if (!gridManager)
        return;
    // The list is gathered before any painting, and `SetTileOwner` changes tiles in place, so its
    // pointers hold throughout the loop.
    for (const Tile* tile : gridManager->GetTilesInRadius(centerPosition, radius)) {
        if (!tile->IsOccupied())
            gridManager->SetTileOwner(tile->GridPosition, toTeam);
    }
    ForceUpdate();
}

void TerritorySystem::OnWake() {
    if (instance) {
        Engine::Log::Warning("Duplicate TerritorySystem detected, destroying.");
        Owner().Destroy();
        return;
    }
    instance = this;
    gridManager = GridManager::Find();
}

void TerritorySystem::OnFrame(float dt) {
    updateTimer -= dt;
    if (updateTimer > 0.0f)
        return;
    ForceUpdate();
    updateTimer = updateInterval;
}

void TerritorySystem::CheckDominance() {
    // Shares of 99.2, 99.5, 98 and 99 in turn announce, stay silent, rearm and announce again.
    if (std::max(bluePercentage, redPercentage) < DominancePercentage)
        dominanceAnnounced = false;
    else if (!std::exchange(dominanceAnnounced, true))
        OnTerritoryDominance.Raise(GetLeadingTeam());
}

} // namespace Tavrin::Core
