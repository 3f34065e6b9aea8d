/*
 * Turns a list of guild summaries into a fixed set of rows, and turns button presses into events
 * for the owner instead of calling the backend itself. Build has to run before Fill can show
 * anything, since it creates the rows that Fill writes to. A join button knows just its row
 * number, so the list kept by the last Fill is what links a pressed row to a guild's identifier.
 */
#include "Scripts/UI/Menus/GuildBrowseGroup.h"

#include "Engine/Foundation/Strings.h"
#include "Scripts/UI/Menus/CommunityText.h"

#include <fmt/core.h>

namespace Tavrin::UI {

using namespace Engine;

namespace {

constexpr int MostMembers = 20;
constexpr std::size_t LongestName = 20;
constexpr std::size_t LongestTag = 4;

} // namespace

// At 19 members the row reads 19/20 and can still be joined; at 20 the button stays visible but is
// disabled.
void GuildBrowseGroup::GuildBrowseRow::Fill(const Core::CommunityService::GuildSummary& guild) const {
    label->content = CommunityText::Guild(guild.name, guild.tag);
    stats->content = fmt::format("{}/{} MEMBERS   ·   {} MATCHES THIS WEEK", guild.members, MostMembers, guild.weekly);
    join->SetInteractable(guild.members < MostMembers);
}

void GuildBrowseGroup::Build() {
    const MenuLayout layout(*this);
    guildNameInput = layout.CreateInput("NameInput", "GUILD NAME", {-190, 480}, ContentType::Standard, {380, 84});
    guildNameInput->characterLimit = LongestName;
    guildTagInput = layout.CreateInput("TagInput", "TAG", {105, 480}, ContentType::Standard, {170, 84});
    guildTagInput->characterLimit = LongestTag;
    layout.Button("CreateButton", "CREATE", {.at = {315, 480}, .size = {220, 84}, .font = 28, .color = UiKit::Green},
                  Callback(this, &GuildBrowseGroup::CreateGuildPressed));
    for (std::size_t i = 0; i < BrowseRowCount; ++i)
        guildBrowseRows.push_back(BuildRow(layout, i));
    layout.Text("Hint",
                "GUILDS EARN LOOT TOGETHER — RANKED MATCHES BY ANY MEMBER\n"
                "FILL THE WEEKLY CONTEST EVERYONE CAN CLAIM FROM",
                {.at = {0, -510}, .size = {900, 70}, .font = 24, .color = UiKit::TextDim});
    // Hides all the rows until the owner passes in a real list.
    Fill({});
}

GuildBrowseGroup::GuildBrowseRow GuildBrowseGroup::BuildRow(const MenuLayout& list, std::size_t index) {
    GuildBrowseRow row;
    // Rows are 90 high and 100 apart, which leaves a gap of 10: row 0 sits at 370 and row 7 at
    // -330, above the hint at -510.
    row.root = list.Row(fmt::format("Guild{}", index), {0, 370 - 100 * static_cast<float>(index)}, {880, 90}).Owner();
    const MenuLayout layout(*row.root);
    row.label = layout.Text("Label", "",
                            {.anchors = Anchor::Left,
                             .at = {240, 16},
                             .size = {450, 44},
                             .font = 32,
                             .align = TextAlign::Left,
                             .shadow = 2});
    row.stats = layout.Text("Stats", "",
                            {.anchors = Anchor::Left,
                             .at = {240, -24},
                             .size = {450, 36},
                             .font = 24,
                             .color = UiKit::TextDim,
                             .align = TextAlign::Left});
    // The row's index is bound once, here. Later fills change what the row shows but not which
    // entry of browseData it points to.
    row.join =
        layout.Button("Join", "JOIN",
                      {.anchors = Anchor::Right, .at = {-95, 0}, .size = {150, 66}, .font = 26, .color = UiKit::Green},
                      Callback(this, &GuildBrowseGroup::JoinGuildPressed, index));
    return row;
}

void GuildBrowseGroup::Fill(Guilds guilds) {
    // Stored before the loop because the rows are filled from the member, and the parameter must
    // not be read after the move.
    browseData = std::move(guilds);
    for (std::size_t i = 0; i < guildBrowseRows.size(); ++i) {
        // With three guilds, rows 0 to 2 are shown and 3 to 7 hidden. Guilds past the eighth are
        // kept in browseData but have no row.
        guildBrowseRows[i].root->SetActive(i < browseData.size());
        if (i < browseData.size())
            guildBrowseRows[i].Fill(browseData[i]);
    }
}

// Whether the name and the tag will do is for the backend to say.
void GuildBrowseGroup::CreateGuildPressed() {
    OnCreate.Raise(Strings::Trim(guildNameInput->Value()), Strings::Trim(guildTagInput->Value()));
}

// The index is checked against the current list, which may be shorter than the one the row was
// last filled from.
void GuildBrowseGroup::JoinGuildPressed(std::size_t index) {
    if (index < browseData.size())
        OnJoin.Raise(browseData[index].id);
}

} // namespace Tavrin::UI
