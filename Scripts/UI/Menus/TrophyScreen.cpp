/*
 * Builds a row for each tier of the trophy road and fills the rows from the profile when the
 * screen is shown and after a claim. Row and tier share an index, which the claim button hands to
 * `ClaimTrophy`. Whether a tier is claimed or can be claimed is asked of `TrophyRoad` at each
 * refresh and not stored here, so a new best rating shows up the next time the screen opens.
 */
#include "Scripts/UI/Menus/TrophyScreen.h"

#include "Scripts/Data/RankTiers.h"
#include "Scripts/Data/TrophyRoad.h"

#include <fmt/format.h>

namespace Tavrin::UI {

using namespace Engine;
using Data::TrophyRoad;

void TrophyScreen::BuildTrophyRoad(SceneObject& canvas) {
    const MenuLayout layout = FullscreenRoot(canvas, "TrophyScreen", 1);
    layout.Backdrop({0, 0}, {900, 1560});
    layout.Title("TROPHY ROAD", 690, 64);
    trophyBest = layout.Text("Best", "", {.at = {0, 618}, .size = {800, 44}, .font = 30, .color = UiKit::TextDim});
    // The rows are appended in the order of `Tiers`, and both the refresh and the claim rely on
    // that. Building twice would leave more rows than tiers.
    for (std::size_t i = 0; i < TrophyRoad::Tiers.size(); ++i)
        trophyRows.push_back(BuildRow(layout, i));
    trophyStatus =
        layout.Text("Status", "", {.at = {0, -540}, .size = {800, 50}, .font = 34, .color = UiKit::Gold, .shadow = 2});
    AddBackButton(-655, Callback(this, &TrophyScreen::OnTrophyBackPressed));
}

TrophyScreen::TrophyRow TrophyScreen::BuildRow(const MenuLayout& list, std::size_t index) {
    TrophyRow row;
    // Rows go down in steps of 122: 510, 388, 266 and so on. At a height of 108 that leaves a gap
    // of 14.
    row.bg = list.Row(fmt::format("Tier{}", index), {0, 510 - 122 * static_cast<float>(index)}, {800, 108});
    const MenuLayout layout(*row.bg);
    row.label = layout.Text("Label", "",
                            {.anchors = Anchor::Left,
                             .at = {190, 0},
                             .size = {320, 50},
                             .font = 34,
                             .align = TextAlign::Left,
                             .shadow = 2});
    row.reward =
        layout.Text("Reward", "", {.at = {70, 0}, .size = {260, 44}, .font = 30, .color = UiKit::Gold, .shadow = 2});
    row.claim =
        layout.Button("Claim", "CLAIM",
                      {.anchors = Anchor::Right, .at = {-95, 0}, .size = {150, 80}, .font = 26, .color = UiKit::Green},
                      Callback(this, &TrophyScreen::OnTrophyClaimPressed, index));
    return row;
}

void TrophyScreen::OnShown() {
    // Removes the message of an earlier claim, which a refresh would leave in place.
    trophyStatus->content.clear();
    RefreshTrophies();
}

void TrophyScreen::RefreshTrophies() {
    trophyBest->content = fmt::format("REWARDS FOR YOUR BEST RATING   ·   BEST: {} ELO", profile.bestElo);
    for (std::size_t i = 0; i < trophyRows.size(); ++i) {
        const TrophyRoad::Tier& tier = TrophyRoad::Tiers[i];
        const bool claimed = TrophyRoad::IsClaimed(profile, tier);

        const TrophyRow& row = trophyRows[i];
        row.label->content = fmt::format("{} ELO", tier.elo);
        // The colour belongs to the rank at the tier's own rating, not to the player's present
        // rank.
        row.label->color = Data::RankTiers::GetRank(tier.elo).Color;
        // A tier of 1200 that pays 100 reads "1200 ELO" and "+100 COINS" until it is claimed.
        row.reward->content = claimed ? "CLAIMED" : fmt::format("+{} COINS", tier.coins);
        row.ShowState(TrophyRoad::CanClaim(profile, tier), claimed, "LOCKED");
    }
}

void TrophyScreen::ClaimTrophy(std::size_t index) {
    // `Claim` returns the coins paid. With zero there is no message and no refresh, otherwise the
    // rows are read again so that the claimed one changes.
    if (const int coins = TrophyRoad::Claim(profile, TrophyRoad::Tiers[index]); coins > 0) {
        ClaimRow::Celebrate(*trophyStatus, coins);
        RefreshTrophies();
    }
}

} // namespace Tavrin::UI
