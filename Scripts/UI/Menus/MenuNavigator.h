#pragma once

#include <string_view>

namespace Tavrin::UI {

// Where a menu screen can send the player. Screens know one another only through this.
class MenuNavigator {
public:
    virtual void ShowLogin() = 0;
    virtual void ShowHome() = 0;
    virtual void ShowLobby() = 0;
    virtual void ShowShop() = 0;
    virtual void ShowDeck() = 0;
    virtual void ShowQuests() = 0;
    virtual void ShowTrophyRoad() = 0;
    virtual void ShowLeaderboard() = 0;
    virtual void ShowGuild() = 0;
    virtual void ShowFriends() = 0;

    // An overlay: the screen beneath it stays open.
    virtual void ShowCardInfo(std::string_view cardName) = 0;

protected:
    ~MenuNavigator() = default;
};

} // namespace Tavrin::UI
