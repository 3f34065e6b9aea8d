#include "Server/Features/Sessions.h"

namespace Tavrin::Server::Sessions {
namespace {

constexpr std::chrono::days Lifetime{180};

// A player signs in on a few devices; beyond this many, the session used longest ago ends with each new one, so that
// signing in over and over keeps no more than this.
constexpr int LiveSessionsPerAccount = 10;

// Uses are recorded no more often than this, or every read would cost a write.
constexpr std::chrono::hours UseResolution{1};

// The last use may be up to UseResolution later than the one recorded, and a token must not lapse before its time.
constexpr auto LapsesAfter = Lifetime + UseResolution;

void RecordUse(Store& store, const Crypto::Digest& hash, Time now) {
    // Nobody waits for this write: should it fail, the token's next use makes up for it.
    store.Write([=](Database& db) { db.Execute("UPDATE sessions SET last_used = ? WHERE token_hash = ?", now, hash); },
                [](std::exception_ptr) {});
}

} // namespace

std::string Open(Database& db, PlayerId player, Time now, Time reached) {
    db.Execute("DELETE FROM sessions WHERE last_used <= ?", reached - LapsesAfter);
    // A use stamped while the wall clock was ahead counts as now, and the new session comes after it, so that the
    // account's newest session is never the one that the next sign-in ends.
    Rows latest = db.Query("SELECT max(?2, ifnull(max(last_used), ?2)) FROM sessions WHERE player = ?1", player, now);
    latest.Next();
    const Time stamp = latest.Moment(0);
    db.Execute("DELETE FROM sessions WHERE player = ?1 AND token_hash NOT IN "
               "(SELECT token_hash FROM sessions WHERE player = ?1 ORDER BY last_used DESC LIMIT ?2)",
               player, LiveSessionsPerAccount - 1);
    std::string token = Crypto::NewToken();
    db.Execute("INSERT INTO sessions (token_hash, player, last_used) VALUES (?, ?, ?)", Crypto::Hash(token), player,
               stamp);
    return token;
}

PlayerId Identify(Database& db, Store& store, std::string_view token, Time now, Time reached) {
    if (token.empty())
        return Guest;

    const Crypto::Digest hash = Crypto::Hash(token);

    Rows session = db.Query("SELECT player, last_used FROM sessions WHERE token_hash = ? AND last_used > ?", hash,
                            reached - LapsesAfter);
    if (!session.Next())
        return Guest;
    if (now - session.Moment(1) >= UseResolution)
        RecordUse(store, hash, now);
    return session.Id(0);
}

} // namespace Tavrin::Server::Sessions
