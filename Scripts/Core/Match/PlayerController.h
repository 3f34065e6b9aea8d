#pragma once

#include "Scripts/Core/Board/GridManager.h"
#include "Scripts/Core/Match/CardHand.h"
#include "Scripts/Core/Match/EnergySystem.h"
#include "Scripts/Units/Unit.h"

namespace Tavrin::Core {

// One side of the match, on the same object as its energy and its hand. `TryPlayCard` is the only way that a card
// enters the battle, for the player and the computer alike.
class PlayerController final : public Engine::Component {
public:
    using ObjectList = std::vector<Engine::Handle<Engine::SceneObject>>;

    Team PlayerTeam() const { return playerTeam; }
    Engine::Color PreferredColor() const { return preferredColor; }
    Engine::Color GetOpponentColor() const { return opponentDisplayColor; }
    Engine::Color GetDisplayColor(Team team) const;
    Core::CardHand* CardHand() const { return cardHand.Get(); }
    const Data::CardList& CardCollection() const { return cardCollection; }

    void SetTeam(Team team) { playerTeam = team; }
    void SetPreferredColor(Engine::Color color) { preferredColor = color; }
    void SetOpponentDisplayColor(Engine::Color color) { opponentDisplayColor = color; }
    void SetCardCollection(Data::CardList collection);

    // `gridPosition` is the footprint's lower-left cell. A refusal is logged and changes nothing.
    bool TryPlayCard(Data::Card card, Cell gridPosition);

    // The units that this side has placed and that have not died.
    ObjectList GetSpawnedUnits();
    int GetUnitCount(Data::UnitType type) const;
    void UnregisterUnit(Engine::SceneObject& unit);

private:
    void OnWake() override;
    void OnStart() override;

    Engine::SceneObject* SpawnUnit(const Data::Card& card, Cell gridPosition);
    void HandleUnitDied(const Units::Unit& unit) { UnregisterUnit(unit.Owner()); }

    Team playerTeam = Team::Neutral;
    Engine::Handle<GridManager> gridManager;
    Engine::Handle<EnergySystem> energySystem;
    Engine::Handle<Core::CardHand> cardHand;
    Data::CardList cardCollection;
    Engine::Color preferredColor{0, 0, 1, 1};
    Engine::Color opponentDisplayColor{1, 0, 0, 1};
    ObjectList spawnedUnits;
};

} // namespace Tavrin::Core
