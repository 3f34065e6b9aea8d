#pragma once

#include "Engine/Ui/Button.h"
#include "Engine/Ui/Text.h"
#include "Scripts/Core/Match/GameManager.h"
#include "Scripts/Data/MetaGame.h"

#include <optional>
#include <string>

namespace Tavrin::UI {

// The panel that covers the board when a match ends. It shows the result, pays the rewards once, offers to double them
// for an advertisement, reports a ranked result, and leads on to a rematch or home.
class GameOverUI final : public Engine::Component {
public:
    void Bind(Core::GameManager& manager, Core::Team humanTeam, Engine::SceneObject& panelRoot, Engine::Text& result,
              Engine::Text& detail, Engine::Text& rewards, Engine::Button& playAgain, Engine::Button& home,
              Engine::Button& doubleUp);

private:
    void HandleGameEnded(Core::Team winner);
    void ShowResult(bool won, bool draw);
    void PayRewards(bool won, bool draw);
    void RefreshRewardsText();
    void OnRankedResultText(const std::string& eloText);
    void DoubleRewards();
    void OnDoubleAdWatched(bool watched);
    void Rematch();
    void GoHome();

    Engine::Handle<Engine::SceneObject> panel;
    Engine::Handle<Engine::Text> resultText;
    Engine::Handle<Engine::Text> detailText;
    Engine::Handle<Engine::Text> rewardsText;
    Engine::Handle<Engine::Button> playAgainButton;
    Engine::Handle<Engine::Button> homeButton;
    Engine::Handle<Engine::Button> doubleButton;
    Core::Team playerTeam = Core::Team::Blue;
    Engine::Handle<Core::GameManager> gameManager;
    bool rewardsApplied = false;
    std::optional<Data::MetaGame::MatchRewards> lastRewards;
    std::string rewardLine;
    std::string eloLine;
    bool doubled = false;
};

} // namespace Tavrin::UI
