#include "Server/Features/Leaderboard.h"

#include "Scripts/Data/EloSystem.h"

#include <algorithm>
#include <span>

namespace Tavrin::Server {
namespace {

constexpr std::ptrdiff_t TopCount = 50;

bool IsAbove(const Leaderboard::Standing& a, const Leaderboard::Standing& b) {
    return a.elo != b.elo ? a.elo > b.elo : a.player < b.player;
}

} // namespace

void Leaderboard::Load(Database& db) {
    for (Rows row = db.Query("SELECT id, elo, games FROM players WHERE last_ranked > 0"); row.Next();) {
        standings.push_back({.player = row.Id(0), .elo = row.Int(1), .games = row.Int(2)});
        ratings.emplace(row.Id(0), row.Int(1));
    }
    std::sort(standings.begin(), standings.end(), IsAbove);
}

void Leaderboard::Update(const Standing& standing) {
    const std::scoped_lock lock(mutex);
    const auto [rating, isNew] = ratings.try_emplace(standing.player, standing.elo);
    if (isNew)
        standings.insert(Locate(standing.player, standing.elo), standing);

    // Only those between the old place and the new one have to move.
    const auto from = Locate(standing.player, rating->second);
    const auto to = Locate(standing.player, standing.elo);
    *from = standing;
    rating->second = standing.elo;
    if (to <= from)
        std::rotate(to, from, from + 1);
    else
        std::rotate(from, from + 1, to);

    if (std::min(from, to) - standings.begin() < TopCount)
        top.reset();
}

Answer Leaderboard::Show(Call& call) {
    const std::scoped_lock lock(mutex);
    if (!top)
        top = ListTop(call.db);

    std::ptrdiff_t myRank = 0;
    int myElo = call.player == Guest ? 0 : Data::EloSystem::StartingRating;
    if (const auto rating = ratings.find(call.player); rating != ratings.end()) {
        myElo = rating->second;
        myRank = Locate(call.player, myElo) - standings.begin() + 1;
    }
    return Answer::Ok({{"ok", true}, {"players", *top}, {"myRank", myRank}, {"myElo", myElo}});
}

std::vector<Leaderboard::Standing>::iterator Leaderboard::Locate(PlayerId player, int elo) {
    return std::lower_bound(standings.begin(), standings.end(), Standing{.player = player, .elo = elo}, IsAbove);
}

Json Leaderboard::ListTop(Database& db) const {
    std::vector<Json> entries;
    for (const Standing& standing : std::span(standings).first(std::min(TopCount, std::ssize(standings)))) {
        Rows player = db.Query("SELECT name FROM players WHERE id = ?", standing.player);
        player.Next();
        entries.push_back(Json::Object({{"name", player.Text(0)}, {"elo", standing.elo}, {"games", standing.games}}));
    }
    return entries;
}

} // namespace Tavrin::Server
