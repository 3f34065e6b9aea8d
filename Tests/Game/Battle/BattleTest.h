#pragma once

#include "Scripts/Bootstrap/Arena.h"
#include "Scripts/Bootstrap/CardLibrary.h"
#include "Scripts/Core/Board/TerritorySystem.h"
#include "Scripts/Units/Unit.h"
#include "Tests/Support/HostTest.h"

namespace Tavrin::Tests {

// A bare board with its border, the templates and the cards, but no map, no players and no referee: whatever a test
// puts on it acts at once.
class BattleTest : public HostTest {
protected:
    void SetUp() override {
        StartEmpty();
        factory = std::make_unique<Bootstrap::UnitFactory>(Engine::Scene::Create("Templates"));
        board = Bootstrap::Arena::CreateGrid(factory->TilePrefab.Get());
        Bootstrap::Arena::CreateWalls(*board);
        territory = Engine::Scene::Create("TerritorySystem").Add<Core::TerritorySystem>();
        cards = Bootstrap::CardLibrary::BuildAllCards(*factory, nullptr);
    }

    Data::Card CardNamed(std::string_view name) const { return Data::FindCard(cards, name); }

    // Anywhere, whoever owns the ground.
    Units::Unit& Spawn(std::string_view name, Core::Team team, Core::Cell cell) const {
        const Data::Card card = CardNamed(name);
        Engine::SceneObject& object =
            Engine::Scene::Clone(*card->unitPrefab, board->FootprintCenter(cell, card->gridSize));
        object.SetActive(true);
        object.Get<Units::Unit>()->Initialize(card, team, cell);
        return *object.Get<Units::Unit>();
    }

    // A unit that neither walks, fights nor fires.
    Units::Unit& SpawnDummy(std::string_view name, Core::Team team, Engine::Vec2 position) const {
        Engine::SceneObject& object = Engine::Scene::Create("Dummy");
        object.transform.position = position;
        object.Add<Engine::Collider>(Engine::Collider::Circle(), Engine::Collider::Kind::Body, Core::Layers::Units);
        auto& unit = object.Add<Units::Unit>();
        unit.Initialize(CardNamed(name), team, {0, 0});
        unit.SetEnabled(false);
        return unit;
    }

    // The side's cells outside the two home zones.
    std::vector<Core::Cell> Painted(Core::Team team) const {
        std::vector<Core::Cell> cells;
        for (const Core::Tile* tile : board->GetTilesInRadius({0, 0}, 50)) {
            if (tile->Owner == team && tile->GridPosition.y >= 5 && tile->GridPosition.y < 35)
                cells.push_back(tile->GridPosition);
        }
        return cells;
    }

    std::unique_ptr<Bootstrap::UnitFactory> factory;
    Engine::Handle<Core::GridManager> board;
    Engine::Handle<Core::TerritorySystem> territory;
    Data::CardList cards;
};

} // namespace Tavrin::Tests
