#pragma once

#include "Scripts/UI/Menus/CommunityText.h"
#include "Scripts/UI/Menus/GuildBrowseGroup.h"
#include "Scripts/UI/Menus/GuildHomeGroup.h"
#include "Scripts/UI/Menus/MenuScreen.h"

namespace Tavrin::UI {

// Shows the player's guild, or the guilds to join, and carries what the player does in either to the backend. After
// every change it asks again how things stand. An answer that arrives while it is closed is dropped, except that a
// claimed reward is always paid.
class GuildScreen final : public MenuScreen {
public:
    using MenuScreen::MenuScreen;

    void BuildGuildScreen(Engine::SceneObject& canvas);

private:
    using Outcome = CommunityText::Outcome;

    void OnShown() override;

    void RefreshGuild();
    void OnGuildStatus(const std::optional<Core::CommunityService::GuildInfo>& info);
    void FillGuildHome(const Core::CommunityService::GuildInfo& info);
    void FillGuildBrowse();
    void OnGuildBrowse(const std::optional<Core::CommunityService::BrowseResponse>& resp);

    void CreateGuild(std::string name, std::string tag);
    void JoinGuild(std::string guildId);
    void LeaveGuild();
    void ClaimContest(int tier);

    void OnGuildCreated(const Outcome& resp) { OnGuildEntered(resp, "COULDN'T CREATE — TRY AGAIN LATER"); }
    void OnGuildJoined(const Outcome& resp) { OnGuildEntered(resp, "COULDN'T JOIN — TRY AGAIN LATER"); }
    void OnGuildEntered(const Outcome& resp, std::string_view failure);
    void OnGuildLeft(const Outcome& resp);
    void OnContestClaimed(const Outcome& resp);

    Engine::Handle<Engine::Text> guildStatus;
    Engine::Handle<GuildBrowseGroup> guildBrowseGroup;
    Engine::Handle<GuildHomeGroup> guildHomeGroup;
};

} // namespace Tavrin::UI
