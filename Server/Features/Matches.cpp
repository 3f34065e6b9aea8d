/*
 * Carries a ranked match through the database, from a stored token hash to a settled rating. Open
 * stores the hash and hands out the token itself, and Report finds the match by hashing the token
 * it is sent. Report checks the score, the owner, an earlier result, the age and the spacing, in
 * that order, before it writes anything. The caller's callback waits in `onCommitted`, so what is
 * kept in memory follows the disk.
 */
#include "Server/Features/Matches.h"

#include "Scripts/Data/EloSystem.h"
#include "Server/Features/Contest.h"

namespace Tavrin::Server::Matches {
namespace {

using Data::EloSystem;

// After a result at 12:00:00, a report at 12:00:04 is told to wait 6 seconds.
constexpr std::chrono::seconds ResultSpacing{10};

// How long a match is remembered, so that a repeated report still gets its answer.
constexpr std::chrono::days Retention{7};

struct Result {
    int elo;
    int delta;
};

struct Match {
    std::int64_t id;
    PlayerId player;
    int opponentElo;
    Time issued;
    std::optional<Result> result;
};

struct Record {
    int elo;
    int games;
    Time lastRanked;
};

std::optional<Match> FindMatch(Database& db, std::string_view token) {
    Rows row = db.Query("SELECT id, player, opponent_elo, issued, new_elo, delta FROM matches WHERE token_hash = ?",
                        Crypto::Hash(token));
    if (!row.Next())
        return std::nullopt;
    Match match{.id = row.Id(0), .player = row.Id(1), .opponentElo = row.Int(2), .issued = row.Moment(3)};
    // A null `new_elo` marks a match that is not settled yet; Settle fills both columns in one
    // statement.
    if (!row.IsNull(4))
        match.result = Result{.elo = row.Int(4), .delta = row.Int(5)};
    return match;
}

Record ReadRecord(Call& call) {
    Rows row = call.db.Query("SELECT elo, games, last_ranked FROM players WHERE id = ?", call.player);
    row.Next();
    return {.elo = row.Int(0), .games = row.Int(1), .lastRanked = row.Moment(2)};
}

void Settle(Call& call, const Match& match, Result result) {
    call.db.Execute("UPDATE matches SET new_elo = ?, delta = ? WHERE id = ?", result.elo, result.delta, match.id);
    call.db.Execute("UPDATE players SET elo = ?, games = games + 1, last_ranked = ? WHERE id = ?", result.elo, call.now,
                    call.player);
    call.db.Execute("UPDATE players SET is_ranked = 1 WHERE id = ? AND NOT is_ranked", call.player);
    Contest::CountMatch(call);
}

Answer Settled(Result result) {
    return Answer::Ok({{"ok", true}, {"elo", result.elo}, {"delta", result.delta}});
}

} // namespace

std::string Open(Call& call, int opponentElo) {
    // A match can be reported for an hour, so those deleted here are long past it. A repeated
    // report after that finds no match and is refused.
    call.db.Execute("DELETE FROM matches WHERE issued < ?", call.Reached() - Retention);
    std::string token = Crypto::NewToken();
    call.db.Execute("INSERT INTO matches (token_hash, player, opponent_elo, issued) VALUES (?, ?, ?, ?)",
                    Crypto::Hash(token), call.player, opponentElo, call.now);
    return token;
}

Answer Report(Call& call, std::function<void(Ladder::Rung, int games)> onResult) {
    const std::optional<double> reported = call.body.Number("score");
    // A missing score differs from all three values, so it is refused here too.
    if (reported != 0.0 && reported != 0.5 && reported != 1.0)
        return Answer::Refusal(Status::BadRequest, "a result must be a win, a draw or a loss");

    const std::optional<Match> match = FindMatch(call.db, call.body.Text("matchToken"));
    if (!match || match->player != call.player)
        return Answer::Refusal(Status::Forbidden, "that match is not one of yours");
    // This comes before the age and spacing checks, so a repeat gets the stored result even hours
    // later, and the score it carries changes nothing.
    if (match->result)
        return Settled(*match->result);
    if (call.Reached() - match->issued > TokenLifetime)
        return Answer::Refusal(Status::Gone, "that match is too old to count");

    const Record record = ReadRecord(call);
    // A result stamped while the wall clock was ahead counts as now, so that no wait is longer than the spacing.
    if (const Time earliest = std::min(record.lastRanked, call.now) + ResultSpacing; call.now < earliest)
        return Answer::TryLater(earliest - call.now, "results are coming in too fast");

    const auto score = static_cast<float>(*reported);
    // Both start from the rating before this match and from the opponent's rating as stored when
    // the match was opened.
    const Result result{.elo = EloSystem::Apply(record.elo, match->opponentElo, score),
                        .delta = EloSystem::Delta(record.elo, match->opponentElo, score)};
    Settle(call, *match, result);
    const Ladder::Rung rung{.player = call.player, .elo = result.elo};
    // `record` was read before Settle raised the count in the database, so one is added here to
    // agree with it.
    call.onCommitted = [onResult = std::move(onResult), rung, games = record.games + 1] { onResult(rung, games); };
    return Settled(result);
}

} // namespace Tavrin::Server::Matches
