#pragma once

#include "Scripts/Bootstrap/MatchStart.h"
#include "Scripts/Core/Match/MatchTeardown.h"
#include "Scripts/Core/Presentation/CameraController.h"
#include "Scripts/UI/Menus/MetaScreens.h"

#include <memory>
#include <string>

namespace Tavrin::Bootstrap {

// The game's entry, and the only thing in a new scene. It builds the battle and the interface when it wakes, in the
// order in which they need each other, and starts the process-wide services before the first frame. Every match gets a
// new scene, so all of this runs again for each.
class GameBootstrap final : public Engine::Component {
public:
    // Skips the menus at the next start-up, for a rematch.
    static inline bool& SkipMenuOnce = Core::MatchTeardown::SkipMenuOnce;

    void OnPlayPressed();
    void OnPlayRankedPressed();

private:
    void OnWake() override;
    void OnStart() override;

    void CreateArena();
    void CreateMatch();
    static Core::PlayerController& CreatePlayer(std::string name, Core::Team team, Data::CardList cards, bool isAI);
    void SetupCamera();
    void FrameBoard();
    void CreateBackground();
    void BuildUI();

    void EnterBattle();
    Data::CardList GetDeckCards();
    void SyncCollectionLevels();

    std::unique_ptr<const UnitFactory> factory;
    Engine::Handle<Core::GridManager> gridManager;
    Engine::Handle<Core::GameManager> gameManager;
    Engine::Handle<Core::PlayerController> humanPlayer;
    Engine::Handle<Core::PlayerController> aiPlayer;
    Engine::Handle<Core::CameraController> cameraController;
    Engine::Handle<MatchStart> matchStart;
    Engine::Handle<UI::MetaScreens> metaScreens;
    Data::PlayerProfile* profile = nullptr;
    Data::CardList humanCollection; // Every card, at the player's levels.
};

} // namespace Tavrin::Bootstrap
