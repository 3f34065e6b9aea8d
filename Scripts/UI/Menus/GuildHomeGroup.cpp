/*
 * Lays out a fixed set of contest and member rows once, then rewrites their contents from each
 * guild status it is given. Fill is the one entry for data: it passes each row its tier or member,
 * and hides or empties the rows left over. Presses go out as events, so the group changes nothing
 * itself and shows a new state when the owner calls Fill again. Build must come before Fill, which
 * writes through the handles that Build sets.
 */
#include "Scripts/UI/Menus/GuildHomeGroup.h"

#include "Engine/Foundation/Saturating.h"
#include "Engine/Foundation/Strings.h"
#include "Scripts/Data/RankTiers.h"
#include "Scripts/UI/Menus/CommunityText.h"

#include <fmt/core.h>

namespace Tavrin::UI {

using namespace Engine;
using Core::CommunityService;

namespace {

constexpr float FirstMemberY = -105;
constexpr float MemberPitch = 62;

// The hint in brackets appears while the player is short of the minimum: with 3 matches played and
// 5 needed it says to play 2 more. At 5 or above it is left out.
std::string WeekLine(const CommunityService::GuildInfo& info) {
    std::string line = fmt::format("THIS WEEK: {} RANKED MATCHES   ·   YOURS: {}", info.total, info.myContrib);
    if (info.myContrib < info.minContrib)
        line += fmt::format("   (PLAY {} MORE TO CLAIM)", SaturatingSubtract(info.minContrib, info.myContrib));
    return line;
}

} // namespace

// The right end of the row holds either the claim button or the state text. A claimed tier reads
// CLAIMED, one at 12 of 20 matches reads 12/20, and one whose total is reached but which this
// player can't claim reads PLAY MORE.
void GuildHomeGroup::ContestRow::Fill(const CommunityService::ContestTier& tier, int total) const {
    // Being claimed wins over being claimable, so a reward already taken doesn't bring the button
    // back.
    const bool canClaim = tier.claimable && !tier.claimed;
    label->content = fmt::format("{} MATCHES  →  +{} COINS EACH", tier.need, tier.coins);
    bg->color = tier.claimed ? MenuLayout::RowInDeck : MenuLayout::RowBench;
    // The two overlap in the layout, so exactly one of them is active at a time.
    claim->Owner().SetActive(canClaim);
    state->Owner().SetActive(!canClaim);
    if (tier.claimed)
        state->content = "CLAIMED";
    else
        state->content = total < tier.need ? fmt::format("{}/{}", total, tier.need) : "PLAY MORE";
}

// The pointer is read during the call and not kept, so it may point into the caller's data.
void GuildHomeGroup::MemberRow::Fill(const CommunityService::GuildMember* member) const {
    if (!member) {
        left->content = right->content = "";
        return;
    }
    left->content = Strings::ToUpper(member->name);
    // The name takes the colour of the rank that the member's rating falls in.
    left->color = Data::RankTiers::GetRank(member->elo).Color;
    right->content = fmt::format("{} ELO   ·   {} THIS WEEK", member->elo, member->contrib);
}

void GuildHomeGroup::Build() {
    const MenuLayout layout(*this);
    guildHeader = layout.Text("Header", "", {.at = {-70, 480}, .size = {640, 70}, .font = 46, .shadow = 3});
    layout.Button("LeaveButton", "LEAVE", {.at = {345, 480}, .size = {160, 64}, .font = 24, .color = UiKit::Red},
                  Callback(this, &GuildHomeGroup::LeaveGuildPressed));
    guildWeekText =
        layout.Text("Week", "", {.at = {0, 410}, .size = {900, 46}, .font = 28, .color = UiKit::Gold, .shadow = 2});
    for (std::size_t i = 0; i < ContestTierCount; ++i)
        contestRows.push_back(BuildContestRow(layout, i));
    layout.Text("MembersTitle", "MEMBERS", {.at = {0, -40}, .size = {500, 50}, .font = 34, .shadow = 2});
    for (std::size_t i = 0; i < MemberRowCount; ++i)
        guildMemberRows.push_back(BuildMemberRow(layout, i));
    guildMoreMembers =
        layout.Text("More", "", {.at = {0, -582}, .size = {500, 40}, .font = 24, .color = UiKit::TextDim});
}

GuildHomeGroup::ContestRow GuildHomeGroup::BuildContestRow(const MenuLayout& list, std::size_t index) {
    ContestRow row;
    // Tiers are 100 high and 112 apart, at 320, 208 and 96, which keeps the last one above the
    // members' title at -40.
    row.bg = list.Row(fmt::format("Tier{}", index), {0, 320 - 112 * static_cast<float>(index)}, {880, 100});
    const MenuLayout layout(*row.bg);
    row.label = layout.Text("Label", "",
                            {.anchors = Anchor::Left,
                             .at = {255, 0},
                             .size = {480, 60},
                             .font = 30,
                             .align = TextAlign::Left,
                             .shadow = 2});
    row.state = layout.Text(
        "State", "",
        {.anchors = Anchor::Right, .at = {-115, 0}, .size = {190, 44}, .font = 26, .color = UiKit::TextDim});
    // The bound index is also the tier's position in info.tiers, because Fill puts tier i in row
    // i. Sorting or filtering the rows would break what OnClaim reports.
    row.claim = layout.Button("Claim", "CLAIM",
                              {.anchors = Anchor::Right,
                               .at = {-100, 0},
                               .size = {160, 70},
                               .font = 26,
                               .color = UiKit::Gold,
                               .labelColor = UiKit::InkOnGold},
                              Callback(this, &GuildHomeGroup::ClaimContestPressed, index));
    return row;
}

GuildHomeGroup::MemberRow GuildHomeGroup::BuildMemberRow(const MenuLayout& layout, std::size_t index) {
    const float y = FirstMemberY - MemberPitch * static_cast<float>(index);
    MemberRow row;
    row.left = layout.Text(fmt::format("MemberL{}", index), "",
                           {.at = {-170, y}, .size = {520, 44}, .font = 28, .align = TextAlign::Left});
    row.right = layout.Text(
        fmt::format("MemberR{}", index), "",
        {.at = {255, y}, .size = {330, 44}, .font = 26, .color = UiKit::TextDim, .align = TextAlign::Right});
    return row;
}

void GuildHomeGroup::Fill(const CommunityService::GuildInfo& info) {
    guildHeader->content = CommunityText::Guild(info.name, info.tag);
    guildWeekText->content = WeekLine(info);
    for (std::size_t i = 0; i < contestRows.size(); ++i) {
        // The whole row is switched off through its background's owner, which takes the label,
        // state and button with it.
        contestRows[i].bg->Owner().SetActive(i < info.tiers.size());
        if (i < info.tiers.size())
            contestRows[i].Fill(info.tiers[i], info.total);
    }
    // Counted from the list itself, so the lines filled and the number left over agree. With 11
    // members, eight are listed and the last line reads +3 MORE; with eight or fewer it is empty.
    const std::size_t members = info.members.size();
    for (std::size_t i = 0; i < guildMemberRows.size(); ++i)
        guildMemberRows[i].Fill(i < members ? &info.members[i] : nullptr);
    guildMoreMembers->content = members > MemberRowCount ? fmt::format("+{} MORE", members - MemberRowCount) : "";
}

} // namespace Tavrin::UI
