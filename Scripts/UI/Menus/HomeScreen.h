/*
 * Declares a screen that keeps handles to the parts it rewrites and sends the player on to the
 * other menus. BuildHome has to run before the screen is shown, because OnShown and OnFrame use
 * those handles without checking them.
 */
#pragma once

#include "Scripts/UI/Menus/MenuScreen.h"

namespace Tavrin::UI {

// The hub of the menus. It shows the player's coins, account and rank, and pays the daily bonus when it opens.
class HomeScreen final : public MenuScreen {
public:
    HomeScreen(const MenuContext& context, MenuLayout::Action playAction)
        : MenuScreen(context), onPlay(std::move(playAction)) {}

    void BuildHome(Engine::SceneObject& canvas);

private:
    void OnShown() override { RefreshHome(); }
    void OnFrame(float dt) override;

    void BuildCoinsChip(const MenuLayout& layout);
    void BuildDestinations(const MenuLayout& layout);

    void RefreshHome();
    // For changes that come from outside the screen. While it is closed nothing needs doing, as
    // OnShown refreshes everything on the next opening.
    void RefreshIfShown();
    void ClaimDailyBonus();
    static void FitBesideBadge(Engine::Text& line);
    void RefreshAuthButton();

    void OnRankedPressed() { menus.ShowLobby(); }
    void OnPracticePressed();
    void OnPacksPressed() { menus.ShowShop(); }
    void OnDeckPressed() { menus.ShowDeck(); }
    void OnQuestsPressed() { menus.ShowQuests(); }
    void OnTrophyPressed() { menus.ShowTrophyRoad(); }
    void OnGuildPressed() { menus.ShowGuild(); }
    void OnFriendsPressed() { menus.ShowFriends(); }
    void OnBoardPressed() { menus.ShowLeaderboard(); }
    void OnAuthPressed();

    // Starts a practice match. It may be empty, in which case the press just clears the match
    // context.
    MenuLayout::Action onPlay;
    Engine::Handle<Engine::Text> accountText;
    Engine::Handle<Engine::Text> dailyBonusText;
    Engine::Handle<Engine::Text> coinsText;
    Engine::Handle<Engine::Image> rankBadge;
    Engine::Handle<Engine::Text> rankText;
    Engine::Handle<Engine::Text> recordText;
    Engine::Handle<Engine::Text> authButtonLabel;
    // Sized by RefreshAuthButton and, through its owner, scaled by OnFrame.
    Engine::Handle<Engine::LayoutRect> authRect;
    Engine::Handle<Engine::Image> authImage;
};

} // namespace Tavrin::UI
