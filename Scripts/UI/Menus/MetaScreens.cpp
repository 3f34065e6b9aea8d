/*
 * Creates the menu screens on its own object and keeps one full screen open at a time. The
 * navigator methods lead to the Show template, which hides every registered screen, blocks camera
 * interaction and opens the one asked for. Card info is the exception: it opens over the current
 * screen, yet is registered as well, so the next change closes it.
 */
#include "Scripts/UI/Menus/MetaScreens.h"

#include "Scripts/Core/Presentation/CameraController.h"
#include "Scripts/Core/Services/AccountService.h"
#include "Scripts/UI/Menus/CardInfoScreen.h"
#include "Scripts/UI/Menus/DeckScreen.h"
#include "Scripts/UI/Menus/ElsewhereNotice.h"
#include "Scripts/UI/Menus/FriendsScreen.h"
#include "Scripts/UI/Menus/GuildScreen.h"
#include "Scripts/UI/Menus/HomeScreen.h"
#include "Scripts/UI/Menus/LeaderboardScreen.h"
#include "Scripts/UI/Menus/LobbyScreen.h"
#include "Scripts/UI/Menus/LoginScreen.h"
#include "Scripts/UI/Menus/ProgressNotice.h"
#include "Scripts/UI/Menus/QuestsScreen.h"
#include "Scripts/UI/Menus/QuitQuestion.h"
#include "Scripts/UI/Menus/ShopScreen.h"
#include "Scripts/UI/Menus/TrophyScreen.h"
#include "Scripts/UI/Menus/UnsavedBanner.h"
#include "Scripts/UI/Menus/UpdatePrompt.h"

namespace Tavrin::UI {

using namespace Engine;

template <class ScreenType, class... Args>
ScreenType& MetaScreens::Add(Args&&... arguments) {
    auto& screen = Owner().Add<ScreenType>(std::forward<Args>(arguments)...);
    // Only what is listed here is closed by HideAll.
    screens.emplace_back(screen);
    return screen;
}

template <class ScreenType>
void MetaScreens::Show() {
    // HideAll turns camera interaction back on, so it must run before the next line turns it off.
    // It also means that showing the screen already open closes and reopens it, running OnHidden
    // and OnShown again; for the lobby that starts a new search.
    HideAll();
    Core::CameraController::InteractionEnabled = false;
    Owner().Get<ScreenType>()->Show();
}

void MetaScreens::Build(SceneObject& canvas, Data::PlayerProfile& profile, Data::CardList cardCollection,
                        MenuLayout::Action onPlay, MenuLayout::Action onPlayRanked) {
    // Stored before the context is made, because the context refers to this member and the screens
    // keep that reference. The profile is held by reference too and must outlive them.
    collection = std::move(cardCollection);
    const MenuContext context{*this, profile, collection};

    Add<LoginScreen>(context).BuildLogin(canvas);
    Add<HomeScreen>(context, std::move(onPlay)).BuildHome(canvas);
    Add<ShopScreen>(context).BuildShop(canvas);
    Add<DeckScreen>(context).BuildDeck(canvas);
    Add<LobbyScreen>(context, std::move(onPlayRanked)).BuildLobby(canvas);
    Add<LeaderboardScreen>(context).BuildLeaderboard(canvas);
    Add<QuestsScreen>(context).BuildQuests(canvas);
    Add<TrophyScreen>(context).BuildTrophyRoad(canvas);
    Add<GuildScreen>(context).BuildGuildScreen(canvas);
    Add<FriendsScreen>(context).BuildFriendsScreen(canvas);
    Add<CardInfoScreen>(context).BuildCardInfo(canvas);
    // Not among the screens, so that it stays when they change or a match starts.
    Owner().Add<UpdatePrompt>(context).BuildUpdatePrompt(canvas);
    Owner().Add<ProgressNotice>(context).BuildProgressNotice();
    Owner().Add<UnsavedBanner>().BuildUnsavedBanner();
    Owner().Add<QuitQuestion>(context).BuildQuitQuestion();
    Owner().Add<ElsewhereNotice>(context).BuildElsewhereNotice();
    // Leaves no screen open and the camera free; ShowEntry or another navigator call then opens
    // the first one.
    HideAll();
}

void MetaScreens::ShowEntry() {
    // Someone who has already chosen how to play skips the login screen.
    if (Core::AccountService::HasChosenMode())
        ShowHome();
    else
        ShowLogin();
}

void MetaScreens::HideAll() {
    for (const auto& screen : screens)
        screen->Hide();
    Core::CameraController::InteractionEnabled = true;
}

void MetaScreens::ShowLogin() {
    Show<LoginScreen>();
}

void MetaScreens::ShowHome() {
    Show<HomeScreen>();
}

void MetaScreens::ShowLobby() {
    Show<LobbyScreen>();
}

void MetaScreens::ShowShop() {
    Show<ShopScreen>();
}

void MetaScreens::ShowDeck() {
    Show<DeckScreen>();
}

void MetaScreens::ShowQuests() {
    Show<QuestsScreen>();
}

void MetaScreens::ShowTrophyRoad() {
    Show<TrophyScreen>();
}

void MetaScreens::ShowLeaderboard() {
    Show<LeaderboardScreen>();
}

void MetaScreens::ShowGuild() {
    Show<GuildScreen>();
}

void MetaScreens::ShowFriends() {
    Show<FriendsScreen>();
}

void MetaScreens::ShowCardInfo(std::string_view cardName) {
    // Bypasses the Show template, so the screen beneath stays open and camera interaction stays as
    // it was.
    Owner().Get<CardInfoScreen>()->ShowCardInfo(cardName);
}

} // namespace Tavrin::UI
