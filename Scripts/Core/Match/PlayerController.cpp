/*
 * Turns a card and a cell into a unit on the board for one side. TryPlayCard checks the hand, the
 * energy, the place and the prefab before it changes anything, then pays, spawns, records the unit
 * and uses up the card. A unit's death event takes it off the record again. Playing a card needs a
 * grid, and an energy system on the same object.
 */
#include "Scripts/Core/Match/PlayerController.h"

#include "Engine/Foundation/Log.h"
#include "Engine/Foundation/Strings.h"
#include "Engine/Scene/Scene.h"

#include <algorithm>

namespace Tavrin::Core {

using namespace Engine;
using Units::Unit;

namespace {

bool HasTemplate(const Data::CardData& card) {
    if (!card.unitPrefab)
        Log::Error("Card {} has no unit prefab assigned!", card.cardName);
    return static_cast<bool>(card.unitPrefab);
}

} // namespace

Color PlayerController::GetDisplayColor(Team team) const {
    // The own team comes first, then enemies; a team that is neither gets grey.
    if (team == playerTeam)
        return preferredColor;
    return TeamExtensions::IsEnemyOf(playerTeam, team) ? opponentDisplayColor : TeamExtensions::Grey;
}

void PlayerController::SetCardCollection(Data::CardList collection) {
    cardCollection = std::move(collection);
    Log::Info("Card collection set for {}: {}", TeamExtensions::GetName(playerTeam),
              Strings::Join(Data::NamesOf(cardCollection), ", "));
    // Before OnWake there is no hand yet; the list is kept and OnStart passes it on.
    if (cardHand)
        cardHand->SetCardCollection(cardCollection);
}

bool PlayerController::TryPlayCard(Data::Card card, Cell gridPosition) {
    if (!card || !cardHand || !cardHand->HasCard(card)) {
        Log::Warning("Card not in hand!");
        return false;
    }
    // Asked ahead of the payment so that the refusal can give its reason; nothing is taken until
    // the later checks have passed too.
    if (!energySystem->CanAfford(card->energyCost)) {
        Log::Warning("Not enough energy! Need {}, have {}", card->energyCost, energySystem->CurrentEnergy());
        return false;
    }
    if (!gridManager->CanPlaceUnit(gridPosition, card->gridSize, playerTeam)) {
        Log::Warning("Cannot place unit at this position!");
        return false;
    }
    // The prefab is checked before the payment, so a card without one costs nothing.
    if (!HasTemplate(*card) || !energySystem->TrySpendEnergy(card->energyCost))
        return false;

    SceneObject* unit = SpawnUnit(card, gridPosition);
    if (!unit) {
        // The payment is given back, and the card is still in the hand because PlayCard runs only
        // once a unit exists.
        energySystem->AddEnergy(static_cast<float>(card->energyCost));
        return false;
    }
    spawnedUnits.emplace_back(unit);
    cardHand->PlayCard(card);
    return true;
}

PlayerController::ObjectList PlayerController::GetSpawnedUnits() {
    // Handles whose object is gone compare equal to null and are dropped before the list is copied
    // out.
    std::erase(spawnedUnits, nullptr);
    return spawnedUnits;
}

int PlayerController::GetUnitCount(Data::UnitType type) const {
    return static_cast<int>(std::count_if(spawnedUnits.begin(), spawnedUnits.end(), [type](const auto& object) {
        const Combat::Combatant* unit = Combat::Combatant::On(object.Get());
        return unit && unit->UnitType() == type;
    }));
}

void PlayerController::UnregisterUnit(SceneObject& unit) {
    // Removing an object that is not listed does nothing.
    std::erase(spawnedUnits, &unit);
}

void PlayerController::OnWake() {
    gridManager = GridManager::Find();
    energySystem = Owner().Get<EnergySystem>();
    cardHand = Owner().Get<Core::CardHand>();
}

void PlayerController::OnStart() {
    if (cardHand && !cardCollection.empty())
        cardHand->SetCardCollection(cardCollection);
}

SceneObject* PlayerController::SpawnUnit(const Data::Card& card, Cell gridPosition) {
    if (!HasTemplate(*card))
        return nullptr;
    SceneObject& object = Scene::Clone(*card->unitPrefab, gridManager->FootprintCenter(gridPosition, card->gridSize));
    object.name = fmt::format("{}_{}", card->cardName, TeamExtensions::GetName(playerTeam));
    object.SetActive(true);

    // A prefab that has no Unit of its own gets one here.
    Unit& unit = object.GetOrAdd<Unit>();
    unit.Initialize(card, playerTeam, gridPosition);
    unit.OnDied.Subscribe(this, &PlayerController::HandleUnitDied);
    gridManager->PlaceUnit(object, gridPosition, card->gridSize, playerTeam);
    return &object;
}

} // namespace Tavrin::Core
