/*
 * Shows the signed-in player's friends in a fixed set of rows, and adds or removes friends by way
 * of CommunityService. Requests are answered through callbacks: adding runs a lookup, then
 * AddFriend on the best match, then a fresh list, and removing ends in a fresh list too. ShowRows
 * stores a list and fills the rows from it in one go, so a row's index and its entry stay matched.
 * The callbacks check IsShown first, since the player may have left the screen meanwhile.
 */
#include "Scripts/UI/Menus/FriendsScreen.h"

#include "Engine/Foundation/Strings.h"
#include "Scripts/Core/Presentation/AudioManager.h"
#include "Scripts/Core/Services/AccountService.h"
#include "Scripts/Data/RankTiers.h"

#include <fmt/core.h>

namespace Tavrin::UI {

using namespace Engine;
using namespace Core;

namespace {

// The first player whose whole name is the query, in any case; failing that, the first of all.
const CommunityService::PlayerResult& BestMatch(const std::vector<CommunityService::PlayerResult>& results,
                                                std::string_view query) {
    // Both sides are put in capitals, so "owl" finds "Owl" even if a longer name such as "Owlet"
    // stands ahead of it in the results.
    const std::string wanted = Strings::ToUpper(query);
    for (const auto& player : results) {
        if (Strings::ToUpper(player.name) == wanted)
            return player;
    }
    // Taking the front needs at least one result, which OnFriendLookup makes sure of before it
    // calls.
    return results.front();
}

} // namespace

void FriendsScreen::FriendRow::Fill(const CommunityService::FriendEntry& entry) const {
    const auto rank = Data::RankTiers::GetRank(entry.elo);
    label->content = CommunityText::Player(entry.name, entry.guildTag);
    label->color = rank.Color;
    stats->content = fmt::format("{}   ·   {} ELO   ·   {} RANKED GAMES", rank.Name, entry.elo, entry.games);
}

void FriendsScreen::BuildFriendsScreen(SceneObject& canvas) {
    const MenuLayout layout = FullscreenRoot(canvas, "FriendsScreen", 0.92f);
    layout.Backdrop({0, 10}, {940, 1400});
    layout.Title("FRIENDS", 600, 60);
    friendSearchInput = layout.CreateInput("AddInput", "ADD BY NAME…", {-135, 505}, ContentType::Standard, {510, 84});
    layout.Button("AddButton", "ADD", {.at = {255, 505}, .size = {200, 84}, .font = 30, .color = UiKit::Green},
                  Callback(this, &FriendsScreen::AddFriendByName));
    friendsStatus = layout.Text(
        "Status", "", {.at = {0, 425}, .size = {880, 60}, .font = 30, .color = UiKit::TextDim, .lineSpacing = 0.7f});
    // The rows are made once and reused. The index bound to each REMOVE button is looked up in
    // friendData at the time of the press.
    for (std::size_t i = 0; i < FriendRowCount; ++i)
        friendRows.push_back(BuildRow(layout, i));
    ShowRows({});
    AddBackButton(-640, 100);
}

FriendsScreen::FriendRow FriendsScreen::BuildRow(const MenuLayout& list, std::size_t index) {
    FriendRow row;
    // Rows go down in steps of 88, which leaves 8 between rows 80 high: index 2 lies at 340 - 176
    // = 164.
    row.root = list.Row(fmt::format("Friend{}", index), {0, 340 - 88 * static_cast<float>(index)}, {860, 80}).Owner();
    const MenuLayout layout(*row.root);
    row.label = layout.Text("Label", "",
                            {.anchors = Anchor::Left,
                             .at = {230, 14},
                             .size = {430, 42},
                             .font = 30,
                             .align = TextAlign::Left,
                             .shadow = 2});
    row.stats = layout.Text("Stats", "",
                            {.anchors = Anchor::Left,
                             .at = {230, -22},
                             .size = {430, 32},
                             .font = 22,
                             .color = UiKit::TextDim,
                             .align = TextAlign::Left});
    row.remove = layout.Button(
        "Remove", "REMOVE",
        {.anchors = Anchor::Right, .at = {-85, 0}, .size = {130, 56}, .font = 20, .color = {0.45f, 0.28f, 0.3f, 1}},
        Callback(this, &FriendsScreen::RemoveFriendPressed, index));
    return row;
}

void FriendsScreen::OnShown() {
    // Empties the rows first, so that an earlier list is not on view while the new one loads or
    // when nobody is signed in.
    ShowRows({});
    friendSearchInput->SetValue("");
    if (AccountService::IsSignedIn()) {
        friendsStatus->content = "LOADING…";
        RefreshFriends();
    } else {
        friendsStatus->content = "SIGN IN TO ADD FRIENDS";
    }
}

void FriendsScreen::ShowRows(std::vector<CommunityService::FriendEntry> friends) {
    friendData = std::move(friends);
    // Runs over the rows, not the friends: with 3 friends, rows 0 to 2 are filled and the others
    // hidden, and a longer list cannot index past the last row.
    for (std::size_t i = 0; i < friendRows.size(); ++i) {
        friendRows[i].root->SetActive(i < friendData.size());
        if (i < friendData.size())
            friendRows[i].Fill(friendData[i]);
    }
}

void FriendsScreen::RefreshFriends() {
    CommunityService::Friends(this, Callback(this, &FriendsScreen::OnFriendsList));
}

void FriendsScreen::OnFriendsList(const std::optional<CommunityService::FriendsResponse>& resp) {
    if (!IsShown())
        return;
    // Covers both a missing answer and a refusal. The rows stay as they were, so a failed refresh
    // does not empty the list.
    if (!resp || !resp->ok) {
        friendsStatus->content = "FRIENDS UNAVAILABLE — TRY AGAIN LATER";
        return;
    }
    ShowRows(resp->friends);
    friendsStatus->content = friendData.empty() ? "NO FRIENDS YET — ADD ONE BY NAME, OR FROM THE LEADERBOARD" : "";
}

void FriendsScreen::AddFriendByName() {
    // Trimmed before it is measured and sent, so spaces at either end neither count towards the
    // shortest query nor reach the lookup.
    const std::string query = Strings::Trim(friendSearchInput->Value());
    if (Strings::Length(query) < CommunityText::ShortestQuery) {
        friendsStatus->content = "TYPE AT LEAST 2 LETTERS OF THEIR NAME";
        return;
    }
    friendsStatus->content = "SEARCHING…";
    // The query is bound to the callback, so the results are matched against what was searched
    // for, even if the input has changed since.
    CommunityService::Lookup(this, query, Callback(this, &FriendsScreen::OnFriendLookup, query));
}

void FriendsScreen::OnFriendLookup(const std::string& query,
                                   const std::optional<CommunityService::LookupResponse>& resp) {
    if (!IsShown())
        return;
    if (resp && resp->ok && !resp->results.empty())
        CommunityService::AddFriend(this, BestMatch(resp->results, query).sub,
                                    Callback(this, &FriendsScreen::OnFriendAdded));
    else
        friendsStatus->content = fmt::format("NO PLAYER FOUND\n{}", CommunityText::WhoCanBeFound);
}

void FriendsScreen::OnFriendAdded(const CommunityText::Outcome& resp) {
    if (!IsShown())
        return;
    if (resp && resp->ok) {
        AudioManager::PlaySfx("win", 0.4f);
        friendSearchInput->SetValue("");
        // Reloads the list rather than adding a row here; the answer then also replaces the
        // "SEARCHING…" text.
        RefreshFriends();
    } else {
        friendsStatus->content = CommunityText::Error(resp, CommunityText::CouldNotAdd);
    }
}

void FriendsScreen::RemoveFriendPressed(std::size_t index) {
    // A press whose index lies beyond the present list is ignored.
    if (index < friendData.size())
        CommunityService::RemoveFriend(this, friendData[index].sub, Callback(this, &FriendsScreen::OnFriendRemoved));
}

// The list shows whether it worked.
void FriendsScreen::OnFriendRemoved(const CommunityText::Outcome&) {
    if (IsShown())
        RefreshFriends();
}

} // namespace Tavrin::UI
