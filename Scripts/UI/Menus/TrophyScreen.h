#pragma once

#include "Scripts/UI/Menus/ClaimRow.h"
#include "Scripts/UI/Menus/MenuScreen.h"

namespace Tavrin::UI {

// The trophy road: a row for each milestone, which pays once when the player's best rating has reached it.
class TrophyScreen final : public MenuScreen {
public:
    using MenuScreen::MenuScreen;

    void BuildTrophyRoad(Engine::SceneObject& canvas);

private:
    struct TrophyRow : ClaimRow {
        Engine::Handle<Engine::Text> label;
        Engine::Handle<Engine::Text> reward;
    };

    void OnShown() override;

    TrophyRow BuildRow(const MenuLayout& list, std::size_t index);
    void RefreshTrophies();
    void ClaimTrophy(std::size_t index);

    void OnTrophyClaimPressed(std::size_t index) { ClaimTrophy(index); }
    void OnTrophyBackPressed() { menus.ShowHome(); }

    std::vector<TrophyRow> trophyRows;
    Engine::Handle<Engine::Text> trophyBest;
    Engine::Handle<Engine::Text> trophyStatus;
};

} // namespace Tavrin::UI
