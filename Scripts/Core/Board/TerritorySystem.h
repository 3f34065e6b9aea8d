#pragma once

#include "Engine/Foundation/Event.h"
#include "Scripts/Core/Board/GridManager.h"

namespace Tavrin::Core {

// Keeps each side's share of the board, recounted twice a second and on request, and announces when the shares change
// and when one side has taken nearly everything.
class TerritorySystem final : public Engine::Component {
public:
    static constexpr float DominancePercentage = 99.0f;

    static TerritorySystem* Instance() { return instance.Get(); }
    // `Instance`, or failing that the first counter in the scene.
    static TerritorySystem* Find();

    // As of the last recount.
    float BluePercentage() const { return bluePercentage; }
    float RedPercentage() const { return redPercentage; }
    float NeutralPercentage() const { return neutralPercentage; }
    float GetTeamPercentage(Team team) const;
    // The side's share of the painted cells, from 0 to 1; a half when nothing is painted.
    float GetNormalizedControl(Team playerTeam) const;
    Team GetLeadingTeam() const;
    float GetTerritoryDifference() const { return std::abs(bluePercentage - redPercentage); }

    void ForceUpdate();
    void ResetDominanceLatch() { dominanceAnnounced = false; }

    // Claims the neutral cells round a unit.
    void ExpandTerritoryAroundUnit(Cell unitPosition, Team team);
    // Paints every cell in the radius on which nobody stands.
    void ConvertTerritory(Cell centerPosition, float radius, Team toTeam);

    Engine::Event<float, float, float> OnTerritoryChanged; // Blue, red and neutral, in percent.
    Engine::Event<Team> OnTerritoryDominance;              // Once, until the side has dropped below the mark again.

private:
    void OnWake() override;
    void OnStart() override { ForceUpdate(); }
    void OnFrame(float dt) override;

    void CheckDominance();

    static inline Engine::Handle<TerritorySystem> instance;

    Engine::Handle<GridManager> gridManager;
    float updateInterval = 0.5f;
    int expansionRadius = 2;
    float bluePercentage = 0.0f;
    float redPercentage = 0.0f;
    float neutralPercentage = 0.0f;
    float updateTimer = 0.0f;
    bool dominanceAnnounced = false;
};

} // namespace Tavrin::Core
