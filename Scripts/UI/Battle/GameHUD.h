/*
 * Gives other code one component through which to reach the battle's widgets. `Bind` does not set
 * the widget handles, so whoever builds the screen must fill them. Its own part is to listen for
 * the end of the game and set a flag, whichever team has won.
 */
#pragma once

#include "Scripts/Core/Match/GameManager.h"
#include "Scripts/UI/Battle/CardHandUI.h"
#include "Scripts/UI/Battle/EnergyBarUI.h"
#include "Scripts/UI/Battle/GameOverUI.h"
#include "Scripts/UI/Battle/TerritorySliderUI.h"
#include "Scripts/UI/Battle/TimerUI.h"

namespace Tavrin::UI {

// Holds the battle's widgets in one place, and notes the end of the match.
class GameHUD final : public Engine::Component {
public:
    void Bind(Core::GameManager* manager, Core::Team humanTeam) {
        gameManager = manager;
        playerTeam = humanTeam;
        resultRecorded = false;
        // Without a manager nothing is subscribed, and the flag stays false.
        if (manager)
            manager->OnGameEnded.Subscribe(this, &GameHUD::HandleGameEnded);
    }

    Engine::Handle<EnergyBarUI> EnergyBar;
    Engine::Handle<TerritorySliderUI> TerritorySlider;
    Engine::Handle<TimerUI> Timer;
    Engine::Handle<CardHandUI> CardHand;
    Engine::Handle<GameOverUI> GameOver;

private:
    void HandleGameEnded(Core::Team) { resultRecorded = true; }

    Core::Team playerTeam = Core::Team::Blue;
    Engine::Handle<Core::GameManager> gameManager;
    bool resultRecorded = false;
};

} // namespace Tavrin::UI
