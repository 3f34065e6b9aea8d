/*
 * Drives the ranked search from opening the screen to starting the match. OnShown resets the texts
 * and begins the search, whose callbacks then either update the status or report a match. A match
 * hides the cancel button and starts a routine that waits before it calls onPlayRanked; cancelling
 * ends the search and goes home instead.
 */
#include "Scripts/UI/Menus/LobbyScreen.h"

#include "Engine/Foundation/Strings.h"
#include "Engine/Scene/Waits.h"
#include "Scripts/Core/Match/MatchContext.h"
#include "Scripts/Core/Presentation/AudioManager.h"
#include "Scripts/Core/Services/AccountService.h"
#include "Scripts/Core/Services/RankedService.h"
#include "Scripts/Data/RankTiers.h"

#include <fmt/format.h>

namespace Tavrin::UI {

using namespace Engine;
using Core::AccountService;
using Core::MatchContext;

namespace {

// In seconds: how long the opponent's line can be read before the match starts.
constexpr float RevealPause = 1.6f;

std::string PlayerLine(std::string_view name, int elo) {
    return fmt::format("{}   ·   {}   ·   {}", Strings::ToUpper(name), Data::RankTiers::GetRank(elo).Name, elo);
}

} // namespace

void LobbyScreen::BuildLobby(SceneObject& canvas) {
    const MenuLayout layout = FullscreenRoot(canvas, "LobbyScreen", 0.92f);
    layout.Backdrop({0, 60}, {880, 760});
    layout.Title("RANKED MATCH", 360, 60);
    lobbyMe =
        layout.Text("Me", "", {.at = {0, 220}, .size = {800, 60}, .font = 44, .color = UiKit::PlayerText, .shadow = 3});
    layout.Text("VS", "VS", {.at = {0, 110}, .size = {300, 90}, .font = 66, .color = UiKit::Gold, .shadow = 4});
    lobbyOpponent =
        layout.Text("Opponent", "", {.size = {800, 60}, .font = 44, .color = UiKit::OpponentText, .shadow = 3});
    lobbyStatus = layout.Text("Status", "", {.at = {0, -130}, .size = {820, 60}, .font = 32, .color = UiKit::TextDim});
    const Button& cancel = layout.Button("CancelButton", "CANCEL",
                                         {.at = {0, -250}, .size = {340, 105}, .font = 38, .color = UiKit::Slate},
                                         Callback(this, &LobbyScreen::OnLobbyCancelPressed));
    lobbyCancel = cancel.Owner();
}

void LobbyScreen::OnShown() {
    // The value in profile.rank is used as a rating here: PlayerLine looks the rank's name up from
    // it and prints the number as well.
    lobbyMe->content = PlayerLine(AccountService::IsSignedIn() ? AccountService::DisplayName() : "YOU", profile.rank);
    lobbyOpponent->content = "?";
    lobbyStatus->content = "SEARCHING FOR OPPONENT…";
    // A match found on an earlier visit left the button off, so each opening turns it on again.
    lobbyCancel->SetActive(true);
    // Comes last, so that whatever the callbacks write replaces the texts set above, however soon
    // they run.
    Core::RankedService::FindMatch(*this, profile, Callback(this, &LobbyScreen::HandleMatchFound),
                                   Callback(this, &LobbyScreen::OnLobbyStatus));
}

void LobbyScreen::HandleMatchFound() {
    Core::AudioManager::PlaySfx("win", 0.5f);
    // The opponent is read from MatchContext, which must therefore be filled before this callback
    // runs. An empty name becomes "OPPONENT".
    const std::string name = MatchContext::OpponentName.empty() ? "OPPONENT" : MatchContext::OpponentName;
    lobbyOpponent->content =
        PlayerLine(name, MatchContext::OpponentElo) + (MatchContext::OpponentIsBot ? "   ·   BOT" : "");
    lobbyStatus->content = "OPPONENT FOUND — GET READY!";
    lobbyCancel->SetActive(false);
    StartRoutine(StartRankedAfterReveal());
}

Routine LobbyScreen::StartRankedAfterReveal() {
    co_await RealSeconds{RevealPause};
    // Calling an empty std::function throws, so a screen built without an action just stays on the
    // reveal.
    if (onPlayRanked)
        onPlayRanked();
}

void LobbyScreen::OnLobbyCancelPressed() {
    Core::RankedService::CancelSearch();
    menus.ShowHome();
}

} // namespace Tavrin::UI
