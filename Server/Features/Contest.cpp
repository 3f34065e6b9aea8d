/*
 * Counts ranked matches per guild and per member in the database, and grants coin rewards from
 * those counts once a week. CountMatch writes both counts under one week number, the later of the
 * guild's stored week and the clock's. ReadProgress picks the week the same way, and ListTiers and
 * Claim judge the tiers by what it returns.
 */
#include "Server/Features/Contest.h"

#include "Server/Features/Week.h"

namespace Tavrin::Server::Contest {
namespace {

struct Tier {
    int need;
    int coins;
};

// A tier's position here is its number in stored claims and in requests, so reordering changes
// what existing claims mean.
constexpr auto Tiers = std::to_array<Tier>({
    {.need = 10, .coins = 100},
    {.need = 30, .coins = 200},
    {.need = 60, .coins = 400},
});

// Claims belong to the player and not to the guild, so changing guild earns nothing twice.
bool IsClaimed(Call& call, std::int64_t tier, int week) {
    // A claim from a later week blocks too, as after moving from a guild whose stored week is
    // ahead.
    return call.db.Exists("SELECT 1 FROM claims WHERE player = ? AND tier = ? AND week >= ?", call.player, tier, week);
}

} // namespace

std::optional<Progress> ReadProgress(Call& call) {
    // With 25 matches stored for week 7 and the clock in week 8, the total reads 0. The left join
    // keeps a member who has not played yet from looking guildless.
    Rows row =
        call.db.Query("SELECT iif(g.week >= ?2, g.matches, 0), c.matches, max(g.week, ?2) "
                      "FROM players p JOIN guilds g ON g.id = p.guild "
                      "LEFT JOIN contributions c ON c.guild = g.id AND c.player = p.id AND c.week = max(g.week, ?2) "
                      "WHERE p.id = ?1",
                      call.player, Week(call.now).Number());
    if (!row.Next())
        return std::nullopt;
    return Progress{.total = row.Int(0), .mine = row.Int(1), .week = row.Int(2)};
}

Json ListTiers(Call& call, Progress progress) {
    std::vector<Json> tiers;
    for (const Tier& tier : Tiers) {
        // One entry is pushed per pass, so the size so far is this tier's index.
        const bool claimed = IsClaimed(call, std::ssize(tiers), progress.week);
        const bool claimable = !claimed && progress.total >= tier.need && progress.mine >= MinContribution;
        tiers.push_back(
            Json::Object({{"need", tier.need}, {"coins", tier.coins}, {"claimed", claimed}, {"claimable", claimable}}));
    }
    return tiers;
}

void CountMatch(Call& call) {
    const auto guild = call.db.Number("SELECT guild FROM players WHERE id = ? AND guild IS NOT NULL", call.player);
    if (!guild)
        return;

    const int week = static_cast<int>(
        call.db.Number("SELECT max(week, ?2) FROM guilds WHERE id = ?1", *guild, Week(call.now).Number()).value());
    // Both expressions see the old row, so the first match of a new week sets the count to 1.
    call.db.Execute("UPDATE guilds SET matches = iif(week = ?2, matches, 0) + 1, week = ?2 WHERE id = ?1", *guild,
                    week);
    call.db.Execute("INSERT INTO contributions (guild, player, week, matches) VALUES (?1, ?2, ?3, 1) "
                    "ON CONFLICT DO UPDATE SET matches = iif(week = ?3, matches, 0) + 1, week = ?3",
                    *guild, call.player, week);
}

Answer Claim(Call& call) {
    const std::int64_t index = call.body.Integer("tier");
    if (index < 0 || index >= std::ssize(Tiers))
        return Answer::Refusal(Status::BadRequest, "there is no such reward");
    const Tier& tier = Tiers[static_cast<std::size_t>(index)];

    const std::optional<Progress> progress = ReadProgress(call);
    if (!progress)
        return Answer::Refusal(Status::Conflict, "you are not in a guild");
    if (IsClaimed(call, index, progress->week))
        return Answer::Refusal(Status::Conflict, "you already claimed that reward this week");
    if (progress->total < tier.need)
        return Answer::Refusal(Status::Conflict, "your guild has not reached that reward yet");
    if (progress->mine < MinContribution)
        return Answer::Refusal(Status::Conflict, "play 3 ranked matches for this guild first");

    // Stamped with the contest's week: if the guild is at 9 and the clock at 8, a claim stored as
    // 8 would not stop a second one.
    call.db.Execute("INSERT OR REPLACE INTO claims (player, tier, week) VALUES (?, ?, ?)", call.player, index,
                    progress->week);
    return BasicAnswer(tier.coins);
}

} // namespace Tavrin::Server::Contest
