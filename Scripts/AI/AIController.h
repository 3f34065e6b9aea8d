#pragma once

#include "Scripts/Core/Match/GameManager.h"

#include <optional>
#include <vector>

namespace Tavrin::AI {

// The computer opponent. At random intervals it plays a card that it can afford, mostly at the front of its ground. It
// looks at nothing but its own hand and energy and at where it may place, and it plays by the same call as a person.
class AIController final : public Engine::Component {
public:
    void Configure(Core::PlayerController* playerController, Core::GameManager* manager);
    // From 0, slow and careless, to 1, quick and forward. The wait that is under way keeps its length.
    void SetDifficulty(float skill);
    void ScheduleNextDecision();

    float minDecisionInterval = 1.5f;
    float maxDecisionInterval = 3.5f;
    float placementRandomness = 0.25f; // The chance of placing anywhere rather than at the front.

private:
    void OnStart() override;
    void OnFrame(float dt) override;

    void TryPlayBestCard();
    Data::Card PickCard() const;
    std::optional<Core::Cell> FindPlacement(const Data::CardData& card);
    Core::Cell FrontCell(Core::Team team, std::size_t place) const;

    Engine::Handle<Core::PlayerController> player;
    Engine::Handle<Core::GameManager> gameManager;
    Engine::Handle<Core::EnergySystem> energySystem;
    float decisionTimer = 0.0f;
    std::vector<Core::Cell> candidates;
};

} // namespace Tavrin::AI
