/*
 * Keeps the rating order and game counts in memory, and builds the list of the first fifty only
 * when Show needs it. A result that touches those places drops the list, and the next Show
 * rebuilds it with names from the database. OnResult and Show share one mutex; Load takes none, so
 * it has to finish first.
 */
#include "Server/Features/Leaderboard.h"

#include "Scripts/Data/EloSystem.h"

namespace Tavrin::Server {
namespace {

constexpr std::size_t TopCount = 50;

} // namespace

void Leaderboard::Load(Database& db) {
    ladder.Load(db.Query("SELECT id, elo FROM players WHERE games > 0"));
    for (Rows row = db.Query("SELECT id, games FROM players WHERE games > 0"); row.Next();)
        gamesOf.emplace(row.Id(0), row.Int(1));
}

void Leaderboard::OnResult(Ladder::Rung rung, int games) {
    const std::scoped_lock lock(mutex);
    // The place is read before and after the change, as a player may fall out of the list or climb
    // into it. An unranked player counts as place 50, just outside.
    const bool wasInTop = ladder.PlaceOf(rung.player).value_or(TopCount) < TopCount;
    ladder.Put(rung);
    gamesOf[rung.player] = games;
    if (wasInTop || ladder.PlaceOf(rung.player) < TopCount)
        top.reset();
}

Answer Leaderboard::Show(Call& call) {
    const std::scoped_lock lock(mutex);
    if (!top)
        top = ListTop(call.db);

    // Places count from zero, so place 0 is shown as rank 1, and rank 0 means unranked.
    const std::optional<std::size_t> place = ladder.PlaceOf(call.player);
    const int unplacedElo = call.player == Guest ? 0 : Data::EloSystem::StartingRating;
    return Answer::Ok({{"ok", true},
                       {"players", *top},
                       {"myRank", place ? *place + 1 : 0},
                       {"myElo", place ? ladder.All()[*place].elo : unplacedElo}});
}

// The caller's snapshot may be a result behind the ladder, so only names, which never change, are taken from it.
Json Leaderboard::ListTop(Database& db) const {
    std::vector<Json> entries;
    for (const Ladder::Rung& rung : ladder.All().first(std::min(TopCount, ladder.All().size()))) {
        Rows player = db.Query("SELECT name FROM players WHERE id = ?", rung.player);
        player.Next();
        entries.push_back(
            Json::Object({{"name", player.Text(0)}, {"elo", rung.elo}, {"games", gamesOf.at(rung.player)}}));
    }
    return entries;
}

} // namespace Tavrin::Server
