#pragma once

#include "Scripts/Bootstrap/UnitFactory.h"
#include "Scripts/Core/Match/MatchTeardown.h"
#include "Scripts/Core/Presentation/CameraController.h"
#include "Scripts/UI/Battle/CardHandUI.h"
#include "Scripts/UI/Battle/GameOverUI.h"
#include "Scripts/UI/Battle/TutorialUI.h"
#include "Scripts/UI/Menus/MetaScreens.h"
#include "Scripts/UI/SafeAreaFrame.h"

#include <memory>
#include <string>
#include <vector>

namespace Tavrin::Bootstrap {

// The game's entry, and the only thing in a new scene. It builds the battle and the interface when it wakes, in the
// order in which they need each other, and starts the process-wide services before the first frame. Every match gets a
// new scene, so all of this runs again for each.
//
// Its work is spread over three files: this one builds the battle, BattleLayout.cpp lays out the battle's interface,
// and MatchStart.cpp takes the built battle into play. The hands are dealt, and the computer's first wait is drawn,
// when the scene is built; the strength and cards that a match start sets apply from the next decision and draw on.
class GameBootstrap final : public Engine::Component {
public:
    // Skips the menus at the next start-up, for a rematch.
    static inline bool& SkipMenuOnce = Core::MatchTeardown::SkipMenuOnce;

    // The shares of the screen's height that the two bars take from the board.
    static constexpr float TopBarShare = 0.10f;
    static constexpr float BottomBarShare = 0.17f;

    // The menus' play callbacks.
    void OnPlayPressed();
    void OnPlayRankedPressed();

private:
    void OnWake() override;
    void OnStart() override;

    void CreateArena();
    void CreateMatch();
    static Core::PlayerController& CreatePlayer(std::string name, Core::Team team, Data::CardList cards, bool isAI);
    Data::CardList GetDeckCards();
    void SyncCollectionLevels();
    static UI::SafeAreaFrame::Insets GetSafeAreaInsets() { return UI::SafeAreaFrame::GetSafeAreaInsets(); }
    void SetupCamera();
    void FrameBoard();
    void CreateBackground();
    void LoadInterfaceResources();

    // The battle's interface.
    void BuildUI();
    Engine::Text& BuildTopBar(Engine::SceneObject& canvas, Engine::SceneObject& safeArea);
    void BuildTerritoryBar(Engine::SceneObject& canvas, Engine::SceneObject& safeArea);
    void BuildBottomBar(Engine::SceneObject& canvas, Engine::SceneObject& safeArea);
    std::vector<UI::CardHandUI::CardSlot> BuildCardSlots(UI::SafeAreaFrame& parent);
    static UI::CardHandUI::CardSlot BuildCardSlot(Engine::SceneObject& strip, int index);
    void BuildGameOverPanel(Engine::SceneObject& parent, UI::GameOverUI& gameOverUI);
    static Engine::Image& CreateImage(Engine::SceneObject& parent, std::string name, const UI::ImageLook& look);
    static Engine::Image& CreatePanel(Engine::SceneObject& parent, std::string name, const UI::ImageLook& look);
    static Engine::Text& CreateText(Engine::SceneObject& parent, std::string name, std::string content,
                                    const UI::TextLook& look);
    static void AddShadow(Engine::Text& text, float distance);
    // An image that fills from the left, `margins` smaller than its parent.
    Engine::Image& CreateMeter(Engine::SceneObject& parent, std::string name, Engine::Vec2 margins,
                               Engine::Color color);

    // Into play.
    void EnterWhenInStep(void (GameBootstrap::*start)());
    Engine::Routine EnterOnceInStep(void (GameBootstrap::*start)());
    void StartPractice();
    void StartRanked();
    void EnterBattle();
    void ConfigureAIOpponent();
    Engine::Routine CountdownThenStart();
    void HandleOvertimeChanged(bool overtime);
    Engine::Routine FlashOvertime();
    // Shrinks the large text from `startScale` to its own size over `settleTime`, and ends once `duration` has passed.
    Engine::Routine Settle(float duration, float startScale, float settleTime);

    std::unique_ptr<const UnitFactory> factory;
    bool waitingForCloud = false;
    Engine::Handle<Core::GridManager> gridManager;
    Engine::Handle<Core::GameManager> gameManager;
    Engine::Handle<Core::GameTimer> gameTimer;
    Engine::Handle<Core::TerritorySystem> territorySystem;
    Engine::Handle<Core::PlayerController> humanPlayer;
    Engine::Handle<Core::PlayerController> aiPlayer;
    Engine::Handle<Core::EnergySystem> humanEnergy;
    Engine::Handle<Core::CameraController> cameraController;
    const Engine::Font* uiFont = nullptr;
    const Engine::Sprite* panelSprite = nullptr; // Either picture may be missing.
    const Engine::Sprite* circleSprite = nullptr;
    Engine::Handle<UI::MetaScreens> metaScreens;
    Engine::Handle<UI::TutorialUI> tutorialUI;
    Engine::Handle<UI::CardHandUI> cardHandUI;
    Engine::Handle<Engine::Text> countdownText; // The countdown's words and the overtime flash.
    Engine::Handle<Engine::Text> timerLabel;    // Coloured by the overtime handler.
    Data::PlayerProfile* profile = nullptr;
    Data::CardList humanCollection; // Every card, at the player's levels.
};

} // namespace Tavrin::Bootstrap
