#include "Benchmarks/Server/Population.h"

#include "Scripts/Data/EloSystem.h"
#include "Server/Features/Week.h"
#include "Server/Storage/Schema.h"
#include "Server/Storage/Transaction.h"

#include <fmt/core.h>

#include <random>

namespace Tavrin::Server::Bench::Population {
namespace {

constexpr int FriendCount = 10;
constexpr int MatchesThisWeek = 5;
constexpr double MeanRating = 1200;
constexpr double RatingSpread = 250;
constexpr std::size_t ProfileBytes = 2000;
constexpr std::size_t SubLength = 24;

int GuildOf(int player) {
    return 1 + (player - 1) / GuildSize;
}

// Scattered like real identifiers, so that neighbouring players do not share the pages of an index.
std::string Scatter(int number) {
    std::string letters;
    for (const unsigned char byte : Crypto::Hash(std::to_string(number)))
        letters += static_cast<char>('a' + byte % 26);
    return letters;
}

void AddGuild(Database& db, int firstMember, int members) {
    const std::string name = fmt::format("guild {}", GuildOf(firstMember));
    db.Execute("INSERT INTO guilds (id, public_id, name, name_key, tag, tag_key, members, week, matches) "
               "VALUES (?1, ?2, ?3, ?3, ?1, ?1, ?4, ?5, ?6)",
               GuildOf(firstMember), GuildIdOf(firstMember), name, members, Week(SystemTime()).Number(),
               members * MatchesThisWeek);
}

void AddPlayer(Database& db, int player, int elo, const std::string& passwordHash) {
    db.Execute("INSERT INTO players (id, sub, name, name_key, elo, games, guild, is_ranked) "
               "VALUES (?1, ?2, ?3, ?3, ?4, ?5, ?6, 1)",
               player, Sub(player), Name(player), elo, MatchesThisWeek, GuildOf(player));
    db.Execute("INSERT INTO email_logins (player, email_key, password_hash) VALUES (?, ?, ?)", player, Email(player),
               passwordHash);
    db.Execute("INSERT INTO sessions VALUES (?, ?, ?)", Crypto::Hash(Session(player)), player, SystemTime());
    db.Execute("INSERT INTO profiles VALUES (?, ?)", player, Profile(0));
    db.Execute("INSERT INTO decks VALUES (?, ?, 1)", player, std::string(Deck));
    db.Execute("INSERT INTO contributions VALUES (?, ?, ?, ?)", GuildOf(player), player, Week(SystemTime()).Number(),
               MatchesThisWeek);
}

} // namespace

void Create(const std::filesystem::path& database, int players) {
    Crypto::Initialize();
    const std::string passwordHash = Crypto::HashPassword(Password, {});
    std::mt19937 random(1);
    std::normal_distribution rating(MeanRating, RatingSpread);
    std::uniform_int_distribution anyone(1, players);

    Database db(database);
    Migrate(db);
    Transaction transaction(db, Transaction::Mode::Write);
    for (int player = 1; player <= players; player += GuildSize)
        AddGuild(db, player, std::min(GuildSize, players - player + 1));
    for (int player = 1; player <= players; ++player)
        AddPlayer(db, player, std::max(static_cast<int>(rating(random)), Data::EloSystem::MinRating), passwordHash);
    for (int i = 0; i < players * FriendCount; ++i)
        db.Execute("INSERT OR IGNORE INTO friends VALUES (?, ?)", 1 + i / FriendCount, anyone(random));
    transaction.Commit();
    db.Script("PRAGMA wal_checkpoint(TRUNCATE)");
}

void Rewind(const std::filesystem::path& database) {
    Database(database).Script("UPDATE players SET last_ranked = 0 WHERE last_ranked > 0; DELETE FROM claims");
}

void RenewWeek(const std::filesystem::path& database) {
    Database db(database);
    const int week = Week(SystemTime()).Number();
    db.Execute("UPDATE guilds SET week = ?1, matches = max(matches, members * ?2)", week, MatchesThisWeek);
    db.Execute("UPDATE contributions SET week = ?1, matches = max(matches, ?2)", week, MatchesThisWeek);
}

std::string Session(int player) {
    return fmt::format("{:064x}", player);
}

std::string Sub(int player) {
    return Scatter(player).substr(0, SubLength);
}

// Names start in few ways, so that a lookup of two letters fills its list in a small population as in a large one.
std::string Name(int player) {
    return fmt::format("{}{}{}", static_cast<char>('a' + player % 7), static_cast<char>('a' + player % 5),
                       Scatter(player).substr(SubLength));
}

std::string Email(int player) {
    return Name(player) + "@example.com";
}

std::string GuildIdOf(int player) {
    return Sub(-GuildOf(player));
}

std::string Profile(int revision) {
    std::string profile = "{\"cards\":[";
    while (profile.size() < ProfileBytes)
        profile += fmt::format(R"({{"cardName":"Cannon Tower","level":3,"experience":{}}},)", 1'000'000 + revision);
    profile.back() = ']';
    return profile + '}';
}

} // namespace Tavrin::Server::Bench::Population
