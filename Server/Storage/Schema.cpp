#include "Server/Storage/Schema.h"

#include "Server/Storage/Transaction.h"

#include <fmt/core.h>

#include <span>
#include <stdexcept>

namespace Tavrin::Server {
namespace {

// Times are milliseconds since 1970, weeks are Week::Number, and a column that ends in _key holds Text::Fold of a text.
constexpr Sql Version1 = R"(
CREATE TABLE guilds (
    id        INTEGER PRIMARY KEY,
    public_id TEXT NOT NULL UNIQUE,
    name      TEXT NOT NULL,
    name_key  TEXT NOT NULL UNIQUE,
    tag       TEXT NOT NULL,
    tag_key   TEXT NOT NULL UNIQUE,
    members   INTEGER NOT NULL DEFAULT 0,
    is_full   INTEGER NOT NULL DEFAULT 0, -- apart from `members` so that most joins leave the index alone
    week      INTEGER NOT NULL DEFAULT 0, -- the week that `matches` counts
    matches   INTEGER NOT NULL DEFAULT 0
) STRICT;
CREATE INDEX guilds_in_browse_order ON guilds (is_full, week DESC, matches DESC);

CREATE TABLE players (
    id          INTEGER PRIMARY KEY,
    sub         TEXT NOT NULL UNIQUE,
    name        TEXT NOT NULL,
    name_key    TEXT NOT NULL UNIQUE,
    elo         INTEGER NOT NULL,
    games       INTEGER NOT NULL DEFAULT 0,
    last_ranked INTEGER NOT NULL DEFAULT 0,
    guild       INTEGER REFERENCES guilds,
    is_ranked   INTEGER NOT NULL DEFAULT 0 -- games > 0, apart so that later results leave its index alone
) STRICT;
CREATE INDEX ranked_players_by_name ON players (name_key) WHERE is_ranked;
CREATE INDEX players_by_guild ON players (guild) WHERE guild IS NOT NULL;

CREATE TABLE email_logins (
    player        INTEGER PRIMARY KEY REFERENCES players,
    email_key     TEXT NOT NULL UNIQUE,
    password_hash TEXT NOT NULL,
    failures      INTEGER NOT NULL DEFAULT 0,
    locked_until  INTEGER NOT NULL DEFAULT 0
) STRICT;

CREATE TABLE google_logins (
    subject TEXT PRIMARY KEY,
    player  INTEGER NOT NULL REFERENCES players
) STRICT, WITHOUT ROWID;

CREATE TABLE sessions (
    token_hash BLOB PRIMARY KEY,
    player     INTEGER NOT NULL REFERENCES players,
    last_used  INTEGER NOT NULL
) STRICT, WITHOUT ROWID;
CREATE INDEX sessions_by_last_use ON sessions (last_used);

CREATE TABLE profiles (
    player  INTEGER PRIMARY KEY REFERENCES players,
    profile TEXT NOT NULL
) STRICT;

CREATE TABLE decks (
    player INTEGER PRIMARY KEY REFERENCES players,
    cards  TEXT NOT NULL,
    level  INTEGER NOT NULL
) STRICT;

CREATE TABLE matches (
    id           INTEGER PRIMARY KEY,
    token_hash   BLOB NOT NULL UNIQUE,
    player       INTEGER NOT NULL REFERENCES players,
    opponent_elo INTEGER NOT NULL,
    issued       INTEGER NOT NULL,
    new_elo      INTEGER, -- this and delta are NULL until the match is settled
    delta        INTEGER
) STRICT;
CREATE INDEX matches_by_age ON matches (issued);

CREATE TABLE contributions (
    guild   INTEGER NOT NULL REFERENCES guilds ON DELETE CASCADE,
    player  INTEGER NOT NULL REFERENCES players,
    week    INTEGER NOT NULL, -- the week that `matches` counts
    matches INTEGER NOT NULL,
    PRIMARY KEY (guild, player)
) STRICT, WITHOUT ROWID;

CREATE TABLE claims (
    player INTEGER NOT NULL REFERENCES players,
    tier   INTEGER NOT NULL,
    week   INTEGER NOT NULL, -- of the latest claim
    PRIMARY KEY (player, tier)
) STRICT, WITHOUT ROWID;

CREATE TABLE friends (
    player INTEGER NOT NULL REFERENCES players,
    friend INTEGER NOT NULL REFERENCES players,
    PRIMARY KEY (player, friend)
) STRICT, WITHOUT ROWID;

PRAGMA user_version = 1;
)";

// For keeping each account's newest sessions and letting the rest go.
constexpr Sql Version2 = R"(
CREATE INDEX sessions_by_player ON sessions (player, last_used);

PRAGMA user_version = 2;
)";

// So that a save can be checked against the stored copy without reading it. Empty for a copy stored before, whose
// revision is worked out from the copy until it is next saved.
constexpr Sql Version3 = R"(
ALTER TABLE profiles ADD COLUMN revision TEXT NOT NULL DEFAULT '';

PRAGMA user_version = 3;
)";

// Each step ends by setting the version that it reaches. Add new steps; never edit one that has been released.
constexpr std::array Migrations{Version1, Version2, Version3};

} // namespace

void Migrate(Database& db) {
    const auto version = static_cast<std::size_t>(db.Number("PRAGMA user_version").value());
    if (version > Migrations.size())
        throw std::runtime_error(fmt::format("the database has version {}, which is newer than this server's {}",
                                             version, Migrations.size()));

    db.Script("PRAGMA journal_mode = WAL");
    for (const Sql step : std::span(Migrations).subspan(version)) {
        Transaction transaction(db, Transaction::Mode::Write);
        db.Script(step);
        transaction.Commit();
    }
}

} // namespace Tavrin::Server
