#include "Scripts/AI/AIController.h"

#include "Engine/Foundation/Random.h"

#include <algorithm>

namespace Tavrin::AI {

using namespace Core;
using namespace Engine;
using Data::Card;

namespace {

// With more of its energy than this, it plays its dearest card rather than let the meter fill.
constexpr float RichShare = 0.8f;
// The front holds one in this many of the cells on which a card can go.
constexpr std::size_t CellsPerFrontCell = 10;

} // namespace

void AIController::Configure(PlayerController* playerController, GameManager* manager) {
    player = playerController;
    gameManager = manager;
    energySystem = player ? player->Owner().Get<EnergySystem>() : nullptr;
}

void AIController::SetDifficulty(float skill) {
    const float s = Clamp01(skill);
    minDecisionInterval = 3.5f - 2.5f * s;
    maxDecisionInterval = 6.0f - 4.0f * s;
    placementRandomness = 0.7f - 0.65f * s;
}

void AIController::ScheduleNextDecision() {
    decisionTimer = Random::Range(minDecisionInterval, maxDecisionInterval);
}

void AIController::OnStart() {
    if (!player)
        player = Owner().Get<PlayerController>();
    if (!energySystem && player)
        energySystem = player->Owner().Get<EnergySystem>();
    ScheduleNextDecision();
}

void AIController::OnFrame(float dt) {
    if (!player || !GridManager::Instance() || !GameManager::AllowsPlay(gameManager.Get()))
        return;
    decisionTimer -= dt;
    if (decisionTimer > 0.0f)
        return;
    ScheduleNextDecision();
    TryPlayBestCard();
}

void AIController::TryPlayBestCard() {
    const Card card = PickCard();
    if (const std::optional<Cell> cell = card ? FindPlacement(*card) : std::nullopt)
        player->TryPlayCard(card, *cell);
}

Card AIController::PickCard() const {
    if (!player->CardHand() || !energySystem)
        return nullptr;
    Data::CardList affordable = player->CardHand()->CurrentHand();
    std::erase_if(affordable, [this](const Card& card) { return !card || !energySystem->CanAfford(card->energyCost); });
    if (affordable.empty())
        return nullptr;
    if (energySystem->GetEnergyPercentage() > RichShare) {
        return *std::max_element(affordable.begin(), affordable.end(),
                                 [](const Card& a, const Card& b) { return a->energyCost < b->energyCost; });
    }
    return affordable[Random::Index(affordable.size())];
}

std::optional<Cell> AIController::FindPlacement(const Data::CardData& card) {
    const GridManager& board = *GridManager::Instance();
    const Team team = player->PlayerTeam();
    candidates.clear();
    for (int x = 0; x <= board.Width() - card.gridSize.x; ++x) {
        for (int y = 0; y <= board.Height() - card.gridSize.y; ++y) {
            if (board.CanPlaceUnit({x, y}, card.gridSize, team))
                candidates.emplace_back(x, y);
        }
    }
    if (candidates.empty())
        return std::nullopt;
    if (Random::Value() < placementRandomness)
        return candidates[Random::Index(candidates.size())];

    return FrontCell(team, Random::Index(std::max<std::size_t>(candidates.size() / CellsPerFrontCell, 1)));
}

// The candidate at `place` when they are taken row by row from the one nearest the opponent, each row in the order
// gathered: what a stable sort by row would put there. It is counted out rather than sorted for, because GCC 12 at -O3
// corrupts an element when `std::stable_sort` sorts these vectors of `glm::ivec2` while `GLM_FORCE_CTOR_INIT` is
// defined (the engine defines it for all that link it); -O2, clang and `std::sort` do not. The optimised game must
// choose as the tested one does.
Cell AIController::FrontCell(Team team, std::size_t place) const {
    const auto [low, high] =
        std::minmax_element(candidates.begin(), candidates.end(), [](Cell a, Cell b) { return a.y < b.y; });
    const int step = team == Team::Blue ? -1 : 1;
    const int last = team == Team::Blue ? low->y : high->y;
    for (int row = team == Team::Blue ? high->y : low->y; row != last + step; row += step) {
        for (const Cell& cell : candidates) {
            if (cell.y == row && place-- == 0)
                return cell;
        }
    }
    return candidates.front(); // not reached: `place` is below the count
}

} // namespace Tavrin::AI
