#pragma once

#include "Scripts/Core/Match/GameManager.h"
#include "Scripts/UI/Battle/CardHandUI.h"
#include "Scripts/UI/Battle/TutorialUI.h"

namespace Tavrin::Bootstrap {

// The battle's interface, laid out on a new canvas and bound to the referee's match with Blue as the player.
struct BattleLayout {
    // The shares of the screen's height that the two bars take from the board.
    static constexpr float TopBarShare = 0.10f;
    static constexpr float BottomBarShare = 0.17f;

    // `square` is the plain picture that the meters are filled with.
    static BattleLayout Build(Core::GameManager& referee, const Engine::Sprite& square);

    Engine::Handle<Engine::SceneObject> canvas;
    Engine::Handle<Engine::Text> timerText;
    Engine::Handle<Engine::Text> countdownText;
    Engine::Handle<UI::CardHandUI> cardHandUI;
    Engine::Handle<UI::TutorialUI> tutorialUI;
};

} // namespace Tavrin::Bootstrap
