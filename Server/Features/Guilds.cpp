/*
 * Handles the guild calls on top of two records of membership: the guild column of each player,
 * and the member count with its `is_full` flag on the guild. Enrol and Leave change both, and
 * ChangeMemberCount keeps the flag in line with the count. OwnGuild tells the other calls where
 * the caller belongs. Figures for the week come from Contest and from the week stored with each
 * guild, which may differ from the current one.
 */
#include "Server/Features/Guilds.h"

#include "Server/Features/Contest.h"
#include "Server/Features/Week.h"
#include "Server/Support/Text.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace Tavrin::Server::Guilds {
namespace {

constexpr int MaxMembers = 20;
constexpr std::size_t BrowseCount = 50;

struct Spelling {
    std::size_t minLength;
    std::size_t maxLength;
    std::string_view besidesLettersAndDigits;

    // The text passes if filtering leaves it unchanged, so a character that is not allowed refuses
    // the whole text instead of being dropped from it.
    bool Allows(const std::string& text) const {
        const std::size_t length = Text::Length(text);
        return length >= minLength && length <= maxLength &&
               Text::KeepLettersAndDigits(text, besidesLettersAndDigits) == text;
    }
};

constexpr Spelling NameSpelling{.minLength = 3, .maxLength = 20, .besidesLettersAndDigits = " "};
constexpr Spelling TagSpelling{.minLength = 2, .maxLength = 4};

struct Guild {
    GuildId id = 0;
    std::string publicId;
    std::string name;
    std::string tag;
};

std::optional<Guild> OwnGuild(Call& call) {
    Rows row = call.db.Query(
        "SELECT g.id, public_id, g.name, tag FROM players p JOIN guilds g ON g.id = p.guild WHERE p.id = ?",
        call.player);
    if (!row.Next())
        return std::nullopt;
    return Guild{.id = row.Id(0), .publicId = row.Text(1), .name = row.Text(2), .tag = row.Text(3)};
}

void ChangeMemberCount(Database& db, GuildId guild, int change) {
    db.Execute("UPDATE guilds SET members = members + ? WHERE id = ?", change, guild);
    // Runs after the count has changed, and touches the row just when the flag disagrees with it.
    // Going from 19 to 20 sets the flag, going from 20 to 19 clears it, and going from 5 to 6
    // matches no row. Browse sorts by this flag, and Join refuses by it.
    db.Execute("UPDATE guilds SET is_full = NOT is_full WHERE id = ? AND is_full <> (members >= ?)", guild, MaxMembers);
}

// The caller must not be in a guild: an earlier guild would keep counting the player. Create and
// Join both check this first.
void Enrol(Call& call, GuildId guild) {
    call.db.Execute("UPDATE players SET guild = ? WHERE id = ?", guild, call.player);
    ChangeMemberCount(call.db, guild, +1);
}

Json ListMembers(Call& call, GuildId guild) {
    // Contributions are taken from the later of the current week and the guild's stored one, so
    // those recorded while the clock was ahead still show. Members without any are listed with 0.
    Rows row = call.db.Query("SELECT p.name, p.elo, ifnull(c.matches, 0) AS contrib FROM players p "
                             "LEFT JOIN contributions c ON c.guild = p.guild AND c.player = p.id "
                             "AND c.week = (SELECT max(week, ?1) FROM guilds WHERE id = ?2) "
                             "WHERE p.guild = ?2 ORDER BY contrib DESC, p.elo DESC, p.id",
                             Week(call.now).Number(), guild);
    std::vector<Json> members;
    while (row.Next())
        members.push_back(Json::Object({{"name", row.Text(0)}, {"elo", row.Int(1)}, {"contrib", row.Int(2)}}));
    return members;
}

Answer AlreadyInGuild() {
    return Answer::Refusal(Status::Conflict, "you are already in a guild");
}

} // namespace

Answer Browse(Call& call) {
    // Sorting by week first puts the guilds that are idle this week last, whatever they played before. A week stored
    // while the wall clock was ahead counts as this one. Those few come first in the index's order, ahead of the rest
    // of their kind: the browse reads the index in order until it has a page of the rest, and sorts what it read, so
    // that it reads a page of the index rather than every guild.
    const int week = Week(call.now).Number();
    struct Listed {
        Json entry;
        int isFull;
        int week;
        int matches;
    };
    std::vector<Listed> read;
    std::size_t ofThisWeekOrBefore = 0;
    Rows row = call.db.Query("SELECT public_id, name, tag, members, is_full, week, matches FROM guilds "
                             "ORDER BY is_full, week DESC, matches DESC");
    // If this is week 10 and two open guilds are stored under week 12, those two are read without
    // being counted, and reading goes on to 50 others, 52 rows in all. The sort then treats the
    // two as week 10, and the last two of the 52 are cut.
    while (ofThisWeekOrBefore < BrowseCount && row.Next()) {
        const int stored = row.Int(5);
        ofThisWeekOrBefore += stored <= week ? 1 : 0;
        read.push_back({.entry = Json::Object({{"id", row.Text(0)},
                                               {"name", row.Text(1)},
                                               {"tag", row.Text(2)},
                                               {"members", row.Int(3)},
                                               {"weekly", stored >= week ? row.Int(6) : 0}}),
                        .isFull = row.Int(4),
                        .week = std::min(stored, week),
                        .matches = row.Int(6)});
    }
    std::stable_sort(read.begin(), read.end(), [](const Listed& a, const Listed& b) {
        // Negating week and matches puts the highest first, while open guilds still come before
        // full ones. Guilds equal in all three keep the order in which they were read.
        return std::tuple(a.isFull, -a.week, -a.matches) < std::tuple(b.isFull, -b.week, -b.matches);
    });
    if (read.size() > BrowseCount)
        read.erase(read.begin() + BrowseCount, read.end());
    std::vector<Json> guilds;
    guilds.reserve(read.size());
    for (Listed& listed : read)
        guilds.push_back(std::move(listed.entry));
    return Answer::Ok({{"ok", true}, {"guilds", guilds}});
}

Answer Info(Call& call) {
    const std::optional<Guild> guild = OwnGuild(call);
    if (!guild)
        return Answer::Ok({{"ok", true}, {"inGuild", false}});

    // Relies on there being progress for a caller who is in a guild, as was just established;
    // value() throws otherwise.
    const Contest::Progress progress = Contest::ReadProgress(call).value();
    return Answer::Ok({{"ok", true},
                       {"inGuild", true},
                       {"error", ""},
                       {"id", guild->publicId},
                       {"name", guild->name},
                       {"tag", guild->tag},
                       {"week", Week(call.now).Label()},
                       {"total", progress.total},
                       {"myContrib", progress.mine},
                       {"minContrib", Contest::MinContribution},
                       {"members", ListMembers(call, guild->id)},
                       {"tiers", Contest::ListTiers(call, progress)}});
}

Answer Create(Call& call) {
    // Trimmed and composed before the checks, so that the length and the characters are judged on
    // the very text that is stored.
    const std::string name = Text::Compose(Text::Trim(call.body.Text("name")));
    const std::string tag = Text::Compose(Text::Trim(call.body.Text("tag")));
    if (!NameSpelling.Allows(name))
        return Answer::Refusal(Status::BadRequest, "a name is 3 to 20 letters, digits and spaces");
    if (!TagSpelling.Allows(tag))
        return Answer::Refusal(Status::BadRequest, "a tag is 2 to 4 letters or digits");
    if (OwnGuild(call))
        return AlreadyInGuild();

    // Names and tags are compared by their folded form, so two spellings that fold alike count as
    // the same one.
    const std::string nameKey = Text::Fold(name);
    const std::string tagKey = Text::Fold(tag);
    if (call.db.Exists("SELECT 1 FROM guilds WHERE name_key = ?", nameKey))
        return Answer::Refusal(Status::Conflict, "that guild name is taken");
    if (call.db.Exists("SELECT 1 FROM guilds WHERE tag_key = ?", tagKey))
        return Answer::Refusal(Status::Conflict, "that tag is taken");

    const std::string publicId = Crypto::NewId();
    call.db.Execute("INSERT INTO guilds (public_id, name, name_key, tag, tag_key) VALUES (?, ?, ?, ?, ?)", publicId,
                    name, nameKey, tag, tagKey);
    // The insert leaves the member count to the table's default, and Enrol then counts the
    // founder. The id has to be read before anything else is inserted.
    Enrol(call, call.db.LastInsertedId());
    return BasicAnswer(0, publicId);
}

Answer Join(Call& call) {
    const std::string& publicId = call.body.Text("guildId");
    if (OwnGuild(call))
        return AlreadyInGuild();

    const std::optional<GuildId> guild = call.db.Number("SELECT id FROM guilds WHERE public_id = ?", publicId);
    if (!guild)
        return Answer::Refusal(Status::NotFound, "that guild no longer exists");
    // The flag is set as the 20th member enrols, so the next to ask is refused here.
    if (call.db.Exists("SELECT 1 FROM guilds WHERE id = ? AND is_full", *guild))
        return Answer::Refusal(Status::Conflict, "that guild is full");

    Enrol(call, *guild);
    return BasicAnswer(0, publicId);
}

Answer Leave(Call& call) {
    // Read before the player's guild is cleared, since afterwards nothing would tell which guild
    // to count down.
    const std::optional<Guild> guild = OwnGuild(call);
    if (!guild)
        return Answer::Refusal(Status::Conflict, "you are not in a guild");

    call.db.Execute("UPDATE players SET guild = NULL WHERE id = ?", call.player);
    ChangeMemberCount(call.db, guild->id, -1);
    // Has to follow the count: when the last member leaves, 1 becomes 0 and the guild goes in the
    // same call.
    call.db.Execute("DELETE FROM guilds WHERE id = ? AND members = 0", guild->id);
    return BasicAnswer();
}

} // namespace Tavrin::Server::Guilds
