#pragma once

#include "Scripts/UI/Menus/MenuScreen.h"

#include <vector>

namespace Tavrin::UI {

// Owns the menus and moves between them. One screen is open at a time, or none during a match, and the battle's camera
// ignores gestures while one is. Add it to the canvas's object after the battle's interface, so that it lies on top.
class MetaScreens final : public Engine::Component, public MenuNavigator {
public:
    // The two actions start a practice match and a ranked one.
    void Build(Engine::SceneObject& canvas, Data::PlayerProfile& profile, Data::CardList cardCollection,
               MenuLayout::Action onPlay, MenuLayout::Action onPlayRanked);

    // Home for a player who has chosen how to play, otherwise the login screen.
    void ShowEntry();
    void HideAll();

    void ShowLogin() override;
    void ShowHome() override;
    void ShowLobby() override;
    void ShowShop() override;
    void ShowDeck() override;
    void ShowQuests() override;
    void ShowTrophyRoad() override;
    void ShowLeaderboard() override;
    void ShowGuild() override;
    void ShowFriends() override;
    void ShowCardInfo(std::string_view cardName) override;

private:
    // A screen that `HideAll` hides.
    template <class ScreenType, class... Args>
    ScreenType& Add(Args&&... arguments);

    template <class ScreenType>
    void Show();

    Data::CardList collection;
    std::vector<Engine::Handle<MenuScreen>> screens;
};

} // namespace Tavrin::UI
