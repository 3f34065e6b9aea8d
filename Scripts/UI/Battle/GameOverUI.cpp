/*
 * Waits hidden until the game manager reports a winner, then shows the result and pays for it. The
 * rewards text is put together from two strings, `rewardLine` and `eloLine`, which change at
 * different times: the first with the payment and its doubling, the second when the ranked service
 * answers. Whoever changes one calls `RefreshRewardsText` to rebuild the whole. `lastRewards`
 * keeps what was paid, for the doubling to work from.
 */
#include "Scripts/UI/Battle/GameOverUI.h"

#include "Engine/Foundation/Strings.h"
#include "Scripts/Core/Match/MatchContext.h"
#include "Scripts/Core/Match/MatchTeardown.h"
#include "Scripts/Core/Presentation/AudioManager.h"
#include "Scripts/Core/Services/AccountService.h"
#include "Scripts/Core/Services/AdService.h"
#include "Scripts/Core/Services/RankedService.h"
#include "Scripts/Data/ProfileService.h"
#include "Scripts/UI/UiKit.h"

#include <fmt/core.h>

namespace Tavrin::UI {

using namespace Core;
using namespace Data;
using namespace Engine;

namespace {

constexpr Color DefeatColor{1, 0.4f, 0.35f, 1};

} // namespace

void GameOverUI::Bind(GameManager& manager, Team humanTeam, SceneObject& panelRoot, Text& result, Text& detail,
                      Text& rewards, Button& playAgain, Button& home, Button& doubleUp) {
    gameManager = manager;
    playerTeam = humanTeam;
    panel = panelRoot;
    resultText = result;
    detailText = detail;
    rewardsText = rewards;
    playAgainButton = playAgain;
    homeButton = home;
    doubleButton = doubleUp;
    panelRoot.SetActive(false);
    playAgain.OnClick.Subscribe(this, &GameOverUI::Rematch);
    home.OnClick.Subscribe(this, &GameOverUI::GoHome);
    doubleUp.OnClick.Subscribe(this, &GameOverUI::DoubleRewards);
    manager.OnGameEnded.Subscribe(this, &GameOverUI::HandleGameEnded);
}

void GameOverUI::HandleGameEnded(Team winner) {
    // A draw is reported as a win for `Neutral`, so it has to be told apart before the winner is
    // compared with the player's team.
    const bool draw = winner == Team::Neutral;
    const bool won = !draw && winner == playerTeam;
    ShowResult(won, draw);
    // Reads and sets the flag in one step. If the end were reported again, the result would be
    // shown again but nothing paid.
    if (!std::exchange(rewardsApplied, true))
        PayRewards(won, draw);
}

void GameOverUI::ShowResult(bool won, bool draw) {
    panel->SetActive(true);
    resultText->content = draw ? "DRAW" : won ? "VICTORY!" : "DEFEAT";
    resultText->color = draw ? White : won ? UiKit::BrightGold : DefeatColor;
    // A draw has no sound of its own and plays the one for a defeat.
    AudioManager::PlaySfx(won ? "win" : "lose");

    const GameManager::GameStats stats = gameManager->GetGameStats();
    // The statistics go by colour and the panel by player, so for a red player "You" takes the red
    // share.
    const auto share = [&](Team team) {
        return Strings::Fixed(team == Team::Blue ? stats.blueTerritory : stats.redTerritory, 0);
    };
    detailText->content =
        fmt::format("You {}%  —  Opponent {}%", share(playerTeam), share(TeamExtensions::GetOpposite(playerTeam)));
}

void GameOverUI::PayRewards(bool won, bool draw) {
    PlayerProfile& profile = ProfileService::Load();
    lastRewards = MetaGame::ApplyMatchResult(profile, won, draw, MatchContext::IsRanked);
    rewardLine = lastRewards->summary;
    RefreshRewardsText();
    // Asked once, when the match ends; an advertisement that becomes ready later does not bring
    // the button up.
    doubleButton->Owner().SetActive(AdService::IsRewardedReady());
    if (MatchContext::IsRanked) {
        // A win scores 1, a draw a half and a defeat 0, as is usual for Elo ratings.
        const float score = draw ? 0.5f : won ? 1.0f : 0.0f;
        RankedService::ReportResult(this, profile, score, Callback(this, &GameOverUI::OnRankedResultText));
    }
}

void GameOverUI::RefreshRewardsText() {
    // The rating line is empty in an unranked match, and in a ranked one until the answer comes;
    // then it goes above the rewards.
    rewardsText->content = eloLine.empty() ? rewardLine : eloLine + "\n" + rewardLine;
    if (!AccountService::IsSignedIn())
        rewardsText->content += "\n<color=#8B93A6>GUEST — SIGN IN AT HOME TO KEEP YOUR PROGRESS</color>";
}

void GameOverUI::OnRankedResultText(const std::string& eloText) {
    eloLine = eloText;
    RefreshRewardsText();
}

void GameOverUI::DoubleRewards() {
    if (doubled || !lastRewards)
        return;
    AudioManager::PlaySfx("click");
    // Keeps a second tap from asking for another advertisement while this one runs.
    // `OnDoubleAdWatched` enables the button again if it was not watched to the end.
    doubleButton->SetInteractable(false);
    AdService::ShowRewarded(this, Callback(this, &GameOverUI::OnDoubleAdWatched));
}

void GameOverUI::OnDoubleAdWatched(bool watched) {
    // Checked again because this runs later than the tap, and the rewards must not be doubled
    // twice.
    if (!watched || doubled || !lastRewards) {
        doubleButton->SetInteractable(true);
        return;
    }
    doubled = true;
    // The new summary replaces the old one, while the rating line stays as it was.
    rewardLine = MetaGame::DoubleMatchRewards(ProfileService::Load(), *lastRewards);
    doubleButton->Owner().SetActive(false);
    RefreshRewardsText();
}

void GameOverUI::Rematch() {
    AudioManager::PlaySfx("click");
    // The argument chooses between another match, here, and the way home, in `GoHome`.
    MatchTeardown::Restart(true);
}

void GameOverUI::GoHome() {
    AudioManager::PlaySfx("click");
    MatchTeardown::Restart(false);
}

} // namespace Tavrin::UI
