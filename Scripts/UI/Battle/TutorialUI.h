#pragma once

#include "Scripts/Data/PlayerProfile.h"
#include "Scripts/UI/Battle/CardHandUI.h"

#include <string>

namespace Tavrin::UI {

// Three hints for a new player's first match, moved on by what the player does. The tutorial counts as done only once
// the last hint has had its time, so one that is left early starts again with the next practice match.
class TutorialUI final : public Engine::Component {
public:
    // The hint keeps the place that it is built in: over the battle's bars, and under all that opens over the battle.
    // The settings overlay comes to the front as it opens; the game-over panel and the menus lie after the safe area.
    void Build(Engine::SceneObject& safeArea);
    void Begin(Data::PlayerProfile& playerProfile, CardHandUI& handUI, Core::CardHand* hand);

private:
    enum class Step { NotRunning, AwaitingSelection, AwaitingPlay, LastHint };

    void Show(std::string message);
    void HandleCardSelected(const Data::Card& card);
    void HandleHandChanged(const Data::CardList& hand);
    Engine::Routine FinishAfter(float seconds);
    void Complete();

    Engine::Handle<Engine::Image> hintPanel;
    Engine::Handle<Engine::Text> hintText;
    Data::PlayerProfile* profile = nullptr;
    Engine::Handle<CardHandUI> cardHandUI;
    Engine::Handle<Core::CardHand> cardHand;
    Step step = Step::NotRunning;
};

} // namespace Tavrin::UI
