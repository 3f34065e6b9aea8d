#pragma once

#include "Scripts/Core/Services/CommunityService.h"
#include "Scripts/UI/Menus/MenuLayout.h"

#include <vector>

namespace Tavrin::UI {

// What the guild screen shows a player without a guild: two boxes to found one, and a list of guilds to join.
class GuildBrowseGroup final : public Engine::Component {
public:
    using Guilds = std::vector<Core::CommunityService::GuildSummary>;

    void Build();
    void Fill(Guilds guilds);

    // With the name and the tag, and with the guild's identifier.
    Engine::Event<std::string, std::string> OnCreate;
    Engine::Event<std::string> OnJoin;

private:
    static constexpr std::size_t BrowseRowCount = 8;

    struct GuildBrowseRow {
        void Fill(const Core::CommunityService::GuildSummary& guild) const;

        Engine::Handle<Engine::SceneObject> root;
        Engine::Handle<Engine::Text> label;
        Engine::Handle<Engine::Text> stats;
        Engine::Handle<Engine::Button> join;
    };

    GuildBrowseRow BuildRow(const MenuLayout& list, std::size_t index);
    void CreateGuildPressed();
    void JoinGuildPressed(std::size_t index);

    Engine::Handle<Engine::InputField> guildNameInput;
    Engine::Handle<Engine::InputField> guildTagInput;
    std::vector<GuildBrowseRow> guildBrowseRows;
    Guilds browseData;
};

} // namespace Tavrin::UI
