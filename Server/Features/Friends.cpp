/*
 * Searches players by the start of their name and keeps each caller's friends as rows of caller
 * and friend. Requests and answers name a player by `sub`, and the internal ids stay within the
 * queries. Add is where the size of a list is limited; List returns whatever rows there are.
 */
#include "Server/Features/Friends.h"

#include "Server/Support/Text.h"

namespace Tavrin::Server::Friends {
namespace {

constexpr std::size_t MinQueryLength = 2;
constexpr int MaxResults = 12;
constexpr int MaxFriends = 50;

// The last code point, which is no letter: a prefix followed by it sorts after every name that has the prefix.
constexpr const char* AfterEveryLetter = "\U0010FFFF";

} // namespace

Answer Lookup(Call& call) {
    const std::string& query = call.body.Text("query");
    if (Text::Length(query) < MinQueryLength)
        return Answer::Refusal(Status::BadRequest, "type at least 2 letters to search");

    // A range has no wildcards to escape, and an exact match sorts before every longer name.
    const std::string prefix = Text::Fold(query);
    // For the folded prefix "an" the range takes in "an" and "anna" but not "ao". INDEXED BY makes
    // SQLite fail the query rather than scan the table, so the search depends on that index
    // keeping its name and staying usable here. The left join keeps players who have no guild.
    Rows row = call.db.Query("SELECT p.sub, p.name, p.elo, g.tag FROM players p INDEXED BY ranked_players_by_name "
                             "LEFT JOIN guilds g ON g.id = p.guild "
                             "WHERE p.name_key >= ? AND p.name_key < ? AND p.is_ranked AND p.id <> ? "
                             "ORDER BY p.name_key LIMIT ?",
                             prefix, prefix + AfterEveryLetter, call.player, MaxResults);
    std::vector<Json> results;
    while (row.Next())
        results.push_back(Json::Object(
            {{"sub", row.Text(0)}, {"name", row.Text(1)}, {"elo", row.Int(2)}, {"guildTag", row.Text(3)}}));
    return Answer::Ok({{"ok", true}, {"results", results}});
}

Answer List(Call& call) {
    // The id settles ties in rating, so that equal friends do not change places between calls.
    Rows row = call.db.Query("SELECT p.sub, p.name, p.elo, p.games, g.tag, p.last_ranked "
                             "FROM friends f JOIN players p ON p.id = f.friend LEFT JOIN guilds g ON g.id = p.guild "
                             "WHERE f.player = ? ORDER BY p.elo DESC, p.id",
                             call.player);
    std::vector<Json> friends;
    while (row.Next()) {
        // Rounds down to whole seconds, which holds for times before the epoch too: -1.5 becomes
        // -2.
        const auto lastRanked = std::chrono::floor<std::chrono::seconds>(row.Moment(5).time_since_epoch());
        friends.push_back(Json::Object({{"sub", row.Text(0)},
                                        {"name", row.Text(1)},
                                        {"elo", row.Int(2)},
                                        {"games", row.Int(3)},
                                        {"guildTag", row.Text(4)},
                                        {"lastRanked", lastRanked.count()}}));
    }
    return Answer::Ok({{"ok", true}, {"friends", friends}});
}

Answer Add(Call& call) {
    const std::optional<PlayerId> other = call.db.Number("SELECT id FROM players WHERE sub = ?", call.body.Text("sub"));
    if (!other)
        return Answer::Refusal(Status::NotFound, "there is no such player");
    if (*other == call.player)
        return Answer::Refusal(Status::BadRequest, "you cannot add yourself");
    // The player being added is left out of the count, so adding an existing friend again succeeds
    // even on a full list: of 50 rows, 49 are counted. With 50 others the call is refused.
    if (call.db.Number("SELECT count(*) FROM friends WHERE player = ? AND friend <> ?", call.player, *other) >=
        MaxFriends)
        return Answer::Refusal(Status::Conflict, "your friend list is full");

    call.db.Execute("INSERT OR IGNORE INTO friends (player, friend) VALUES (?, ?)", call.player, *other);
    return BasicAnswer();
}

Answer Remove(Call& call) {
    // For an unknown `sub` the subquery gives NULL, which equals nothing, so no row is deleted and
    // the answer is the same as after a removal.
    call.db.Execute("DELETE FROM friends WHERE player = ? AND friend = (SELECT id FROM players WHERE sub = ?)",
                    call.player, call.body.Text("sub"));
    return BasicAnswer();
}

} // namespace Tavrin::Server::Friends
