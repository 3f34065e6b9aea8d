#pragma once

#include "Scripts/Core/Services/CommunityService.h"
#include "Scripts/UI/Menus/MenuLayout.h"

#include <vector>

namespace Tavrin::UI {

// What the guild screen shows a member: the guild's name, the week's contest with its rewards, and the members.
class GuildHomeGroup final : public Engine::Component {
public:
    void Build();
    void Fill(const Core::CommunityService::GuildInfo& info);

    Engine::Event<> OnLeave;
    Engine::Event<int> OnClaim; // With the tier's index.

private:
    static constexpr std::size_t ContestTierCount = 3;
    static constexpr std::size_t MemberRowCount = 8;

    struct ContestRow {
        void Fill(const Core::CommunityService::ContestTier& tier, int total) const;

        Engine::Handle<Engine::Image> bg;
        Engine::Handle<Engine::Text> label;
        Engine::Handle<Engine::Text> state;
        Engine::Handle<Engine::Button> claim;
    };

    struct MemberRow {
        // Empties the row when there is no member.
        void Fill(const Core::CommunityService::GuildMember* member) const;

        Engine::Handle<Engine::Text> left;
        Engine::Handle<Engine::Text> right;
    };

    ContestRow BuildContestRow(const MenuLayout& list, std::size_t index);
    static MemberRow BuildMemberRow(const MenuLayout& layout, std::size_t index);

    void LeaveGuildPressed() { OnLeave.Raise(); }
    void ClaimContestPressed(std::size_t tier) { OnClaim.Raise(static_cast<int>(tier)); }

    Engine::Handle<Engine::Text> guildHeader;
    Engine::Handle<Engine::Text> guildWeekText;
    std::vector<ContestRow> contestRows;
    std::vector<MemberRow> guildMemberRows;
    Engine::Handle<Engine::Text> guildMoreMembers;
};

} // namespace Tavrin::UI
