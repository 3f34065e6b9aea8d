/*
 * Switches between two groups according to the backend's answer on whether the player is in a
 * guild. Opening the screen asks for that status, and OnGuildStatus then fills the home group or
 * shows the browse group and asks for the guild list. The groups' events come back here as
 * requests, and a successful one leads to RefreshGuild again, so the group on show follows the
 * backend rather than a local guess. The status line is shared by all of these steps, and the
 * latest one to write it wins.
 */
#include "Scripts/UI/Menus/GuildScreen.h"

#include "Scripts/Core/Presentation/AudioManager.h"
#include "Scripts/Core/Services/AccountService.h"
#include "Scripts/Data/ProfileService.h"

#include <fmt/core.h>

namespace Tavrin::UI {

using namespace Engine;
using namespace Core;

namespace {

constexpr const char* Unavailable = "GUILDS UNAVAILABLE — TRY AGAIN LATER";

} // namespace

// Both groups are built up front and kept, since the later steps just switch them on and off and
// fill them. This must run before the screen is first shown, as OnShown uses their handles.
void GuildScreen::BuildGuildScreen(SceneObject& canvas) {
    const MenuLayout layout = FullscreenRoot(canvas, "GuildScreen", 0.92f);
    layout.Backdrop({0, 10}, {960, 1460});
    layout.Title("GUILD", 640, 60);
    guildStatus = layout.Text("Status", "", {.at = {0, 566}, .size = {900, 70}, .font = 30, .color = UiKit::TextDim});

    guildBrowseGroup = UiKit::CreateGroup(layout.Element(), "BrowseGroup").Add<GuildBrowseGroup>();
    guildBrowseGroup->Build();
    guildBrowseGroup->OnCreate.Subscribe(this, &GuildScreen::CreateGuild);
    guildBrowseGroup->OnJoin.Subscribe(this, &GuildScreen::JoinGuild);

    guildHomeGroup = UiKit::CreateGroup(layout.Element(), "HomeGroup").Add<GuildHomeGroup>();
    guildHomeGroup->Build();
    guildHomeGroup->OnLeave.Subscribe(this, &GuildScreen::LeaveGuild);
    guildHomeGroup->OnClaim.Subscribe(this, &GuildScreen::ClaimContest);

    AddBackButton(-655, 100);
}

// Hides both groups first, so that the guild or list from the last visit isn't seen while the new
// status loads, or by a player who has since signed out.
void GuildScreen::OnShown() {
    guildBrowseGroup->Owner().SetActive(false);
    guildHomeGroup->Owner().SetActive(false);
    if (AccountService::IsSignedIn()) {
        guildStatus->content = "LOADING…";
        RefreshGuild();
    } else {
        guildStatus->content = "SIGN IN TO JOIN A GUILD";
    }
}

void GuildScreen::RefreshGuild() {
    CommunityService::GuildStatus(this, Callback(this, &GuildScreen::OnGuildStatus));
}

// A missing answer and one that isn't ok are treated alike. Neither touches the groups, so a
// failed refresh leaves what was on show in place under the message.
void GuildScreen::OnGuildStatus(const std::optional<CommunityService::GuildInfo>& info) {
    if (!IsShown())
        return;
    if (!info || !info->ok)
        guildStatus->content = Unavailable;
    else if (info->inGuild)
        FillGuildHome(*info);
    else
        FillGuildBrowse();
}

void GuildScreen::FillGuildHome(const CommunityService::GuildInfo& info) {
    guildBrowseGroup->Owner().SetActive(false);
    guildHomeGroup->Owner().SetActive(true);
    // Removes the loading text or the message of an earlier action, including the line about coins
    // just claimed.
    guildStatus->content.clear();
    guildHomeGroup->Fill(info);
}

void GuildScreen::FillGuildBrowse() {
    guildHomeGroup->Owner().SetActive(false);
    guildBrowseGroup->Owner().SetActive(true);
    // Written before the request, so that OnGuildBrowse can replace it when the list fails or
    // turns out empty. With guilds to show, it stays.
    guildStatus->content = "JOIN A GUILD, OR FOUND YOUR OWN";
    CommunityService::Browse(this, Callback(this, &GuildScreen::OnGuildBrowse));
}

void GuildScreen::OnGuildBrowse(const std::optional<CommunityService::BrowseResponse>& resp) {
    if (!IsShown())
        return;
    if (!resp || !resp->ok) {
        // Empties the rows, so guilds from an earlier answer can't be joined from under the error
        // message.
        guildBrowseGroup->Fill({});
        guildStatus->content = Unavailable;
        return;
    }
    guildBrowseGroup->Fill(resp->guilds);
    if (resp->guilds.empty())
        guildStatus->content = "NO GUILDS YET — FOUND THE FIRST ONE!";
}

void GuildScreen::CreateGuild(std::string name, std::string tag) {
    CommunityService::CreateGuild(this, std::move(name), std::move(tag), Callback(this, &GuildScreen::OnGuildCreated));
}

void GuildScreen::JoinGuild(std::string guildId) {
    CommunityService::JoinGuild(this, std::move(guildId), Callback(this, &GuildScreen::OnGuildJoined));
}

void GuildScreen::LeaveGuild() {
    CommunityService::LeaveGuild(this, Callback(this, &GuildScreen::OnGuildLeft));
}

void GuildScreen::ClaimContest(int tier) {
    CommunityService::ClaimContest(this, tier, Callback(this, &GuildScreen::OnContestClaimed));
}

// Shared ending for founding and joining, which differ just in the failure text. On failure
// nothing is refreshed, so the browse group and what was typed there stay as they are.
void GuildScreen::OnGuildEntered(const Outcome& resp, std::string_view failure) {
    if (!IsShown())
        return;
    if (resp && resp->ok) {
        AudioManager::PlaySfx("win", 0.5f);
        RefreshGuild();
    } else {
        guildStatus->content = CommunityText::Error(resp, failure);
    }
}

// The refreshed screen shows whether it worked.
void GuildScreen::OnGuildLeft(const Outcome&) {
    if (IsShown())
        RefreshGuild();
}

void GuildScreen::OnContestClaimed(const Outcome& resp) {
    // An ok answer that grants no coins counts as not paid, so it adds nothing and takes the error
    // branch below.
    const bool wasPaid = resp && resp->ok && resp->coins > 0;
    if (wasPaid) {
        // Comes before the check for a closed screen: the backend has granted the coins, and
        // returning first would lose them for this profile. Saving follows the addition so that
        // the new balance is what gets stored.
        profile.AddCoins(resp->coins);
        Data::ProfileService::Save(profile);
        AudioManager::PlaySfx("win", 0.6f);
    }
    if (!IsShown())
        return;
    if (wasPaid) {
        guildStatus->content = fmt::format("+{} COINS!", resp->coins);
        // Asks again so that the claimed tier's row trades its button for CLAIMED.
        RefreshGuild();
    } else {
        guildStatus->content = CommunityText::Error(resp, "COULDN'T CLAIM — TRY AGAIN LATER");
    }
}

} // namespace Tavrin::UI
