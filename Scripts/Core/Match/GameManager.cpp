/*
 * Takes a match from start to result through one state. StartGame resets the clock, both energies
 * and the territory count before it lets play begin. From then on an event of the clock or the
 * territory counter, or a resignation, leads to EndGame, which settles the winner once and then
 * tells the listeners. OnWake fills the handles through which OnStart subscribes, and without a
 * clock no match can start.
 */
#include "Scripts/Core/Match/GameManager.h"

#include "Engine/Foundation/Log.h"
#include "Engine/Foundation/Strings.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Time.h"

namespace Tavrin::Core {

using namespace Engine;

PlayerController* GameManager::GetController(Team team) const {
    for (const auto& controller : {player1Controller, player2Controller}) {
        if (controller && controller->PlayerTeam() == team)
            return controller.Get();
    }
    return nullptr;
}

GameManager::GameStats GameManager::GetGameStats() const {
    // A missing part reports zero, or no overtime, so this can be asked before a match is set up.
    return {.blueTerritory = territorySystem ? territorySystem->BluePercentage() : 0.0f,
            .redTerritory = territorySystem ? territorySystem->RedPercentage() : 0.0f,
            .remainingTime = gameTimer ? gameTimer->CurrentTime() : 0.0f,
            .isOvertime = gameTimer && gameTimer->IsOvertime(),
            .blueEnergy = player1Energy ? player1Energy->CurrentEnergy() : 0.0f,
            .redEnergy = player2Energy ? player2Energy->CurrentEnergy() : 0.0f};
}

void GameManager::StartGame() {
    // Only a running match blocks a start, so a new one can follow directly on GameOver.
    if (IsPlaying())
        return;
    if (!gameTimer) {
        Log::Error("Cannot start game: GameTimer reference missing!");
        return;
    }
    Log::Info("Starting new game...");
    // ResetTimer clears the running flag, and StartTimer below does nothing while that flag is
    // set.
    gameTimer->ResetTimer();
    for (const auto& energy : {player1Energy, player2Energy}) {
        if (energy)
            energy->ResetEnergy();
    }
    if (territorySystem) {
        territorySystem->ResetDominanceLatch();
        territorySystem->ForceUpdate();
    }
    winner = Team::Neutral;

    gameTimer->StartTimer();
    // The state changes before the event, so a listener that asks IsPlaying already gets true.
    currentState = GameState::Playing;
    OnGameStateChanged.Raise(GameState::Playing);
    Log::Info("Game started!");
}

void GameManager::Resign(Team resigningTeam) {
    if (!IsPlaying())
        return;
    Log::Info("{} resigned.", TeamExtensions::GetName(resigningTeam));
    EndGame(TeamExtensions::GetOpposite(resigningTeam));
}

void GameManager::PauseGame() {
    // The state stays Playing during a pause, so a resignation is still accepted and ResumeGame
    // passes its own check.
    if (!IsPlaying())
        return;
    if (gameTimer)
        gameTimer->PauseTimer();
    Time::SetScale(0.0f);
    Log::Info("Game paused");
}

void GameManager::ResumeGame() {
    if (!IsPlaying())
        return;
    if (gameTimer)
        gameTimer->ResumeTimer();
    Time::SetScale(1.0f);
    Log::Info("Game resumed");
}

void GameManager::OnWake() {
    instance = this;
    gridManager = GridManager::Find();
    territorySystem = TerritorySystem::Find();
    gameTimer = Scene::Find<GameTimer>();

    const std::vector<PlayerController*> controllers = Scene::FindAll<PlayerController>();
    // With fewer than two controllers none is bound. A match can still start, because the loops
    // over the energies skip empty handles.
    if (controllers.size() < 2)
        return;
    for (PlayerController* controller : controllers) {
        if (controller->PlayerTeam() == Team::Blue) {
            player1Controller = controller;
            player1Energy = controller->Owner().Get<EnergySystem>();
        } else if (controller->PlayerTeam() == Team::Red) {
            player2Controller = controller;
            player2Energy = controller->Owner().Get<EnergySystem>();
        }
    }
}

void GameManager::OnStart() {
    if (territorySystem)
        territorySystem->OnTerritoryDominance.Subscribe(this, &GameManager::HandleDominance);
    if (gameTimer) {
        gameTimer->OnTimeExpired.Subscribe(this, &GameManager::HandleTimeExpired);
        gameTimer->OnOvertimeStarted.Subscribe(this, &GameManager::HandleOvertimeStarted);
    }
}

void GameManager::SetOvertimeMode(bool active) {
    for (const auto& energy : {player1Energy, player2Energy}) {
        if (energy)
            energy->SetOvertimeMode(active);
    }
}

void GameManager::HandleOvertimeStarted() {
    Log::Info("Overtime started! Energy generation doubled.");
    SetOvertimeMode(true);
}

void GameManager::HandleDominance(Team dominantTeam) {
    if (!IsPlaying())
        return;
    Log::Info("{} achieved territory dominance (99%)!", TeamExtensions::GetName(dominantTeam));
    EndGame(dominantTeam);
}

// The shares are those of the last recount, which are also what the player has been shown.
void GameManager::HandleTimeExpired() {
    if (!IsPlaying())
        return;
    Log::Info("Time expired! Determining winner by territory control...");
    // Without a territory counter the leader is Neutral, which makes the match a draw.
    const Team leader = territorySystem ? territorySystem->GetLeadingTeam() : Team::Neutral;
    if (leader == Team::Neutral)
        Log::Info("Game ended in a tie!");
    EndGame(leader);
}

void GameManager::EndGame(Team winningTeam) {
    // The exchange marks the match as over before anything is raised, so a call that comes back in
    // through a listener returns here and the result is announced once.
    if (std::exchange(currentState, GameState::GameOver) == GameState::GameOver)
        return;
    winner = winningTeam;
    // When time has run out, this call arrives from inside GameTimer::Expire, with the clock
    // already at Ended.
    if (gameTimer)
        gameTimer->StopTimer();
    SetOvertimeMode(false);
    // Listeners of both events can already read the winner, and the state event comes first.
    OnGameStateChanged.Raise(GameState::GameOver);
    OnGameEnded.Raise(winningTeam);

    if (winningTeam == Team::Neutral) {
        Log::Info("Game Over! It's a tie!");
        return;
    }
    const float share = territorySystem ? territorySystem->GetTeamPercentage(winningTeam) : 0.0f;
    Log::Info("Game Over! {} wins with {}% territory control!", TeamExtensions::GetName(winningTeam),
              Strings::Fixed(share, 1));
}

} // namespace Tavrin::Core
