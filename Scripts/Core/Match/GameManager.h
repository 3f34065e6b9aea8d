#pragma once

#include "Scripts/Core/Board/TerritorySystem.h"
#include "Scripts/Core/Match/GameTimer.h"
#include "Scripts/Core/Match/PlayerController.h"

namespace Tavrin::Core {

// The referee. It starts a match and ends it once: by dominance, by territory when overtime runs out, or by
// resignation. It finds the territory counter, the clock and the players when it wakes, so it is made after them.
class GameManager final : public Engine::Component {
public:
    enum class GameState { NotStarted, Playing, GameOver };

    struct GameStats {
        float blueTerritory = 0.0f;
        float redTerritory = 0.0f;
        float remainingTime = 0.0f;
        bool isOvertime = false;
        float blueEnergy = 0.0f;
        float redEnergy = 0.0f;
    };

    static GameManager* Instance() { return instance.Get(); }
    // Whether walking, firing and placing may go on. Without a referee they always may.
    static bool AllowsPlay(const GameManager* referee) { return !referee || referee->IsPlaying(); }

    GameState CurrentState() const { return currentState; }
    bool IsPlaying() const { return currentState == GameState::Playing; }
    // Neutral for a draw.
    Team Winner() const { return winner; }
    PlayerController* Player1Controller() const { return player1Controller.Get(); }
    PlayerController* Player2Controller() const { return player2Controller.Get(); }
    PlayerController* GetController(Team team) const;
    GameTimer* Timer() const { return gameTimer.Get(); }
    TerritorySystem* Territory() const { return territorySystem.Get(); }
    GameStats GetGameStats() const;

    void StartGame();
    void Resign(Team resigningTeam);
    void PauseGame();
    void ResumeGame();

    Engine::Event<GameState> OnGameStateChanged;
    Engine::Event<Team> OnGameEnded; // With the winner.

private:
    void OnWake() override;
    void OnStart() override;

    void SetOvertimeMode(bool active);
    void HandleOvertimeStarted();
    void HandleDominance(Team dominantTeam);
    void HandleTimeExpired();
    void EndGame(Team winningTeam);

    static inline Engine::Handle<GameManager> instance;

    Engine::Handle<GridManager> gridManager;
    Engine::Handle<TerritorySystem> territorySystem;
    Engine::Handle<GameTimer> gameTimer;
    Engine::Handle<PlayerController> player1Controller; // Blue.
    Engine::Handle<PlayerController> player2Controller; // Red.
    Engine::Handle<EnergySystem> player1Energy;
    Engine::Handle<EnergySystem> player2Energy;
    GameState currentState = GameState::NotStarted;
    Team winner = Team::Neutral;
};

} // namespace Tavrin::Core
