/*
 * Posts the player's session to the ranking endpoint and hands the handler either a usable board
 * or nothing. Fetch settles the address and starts FetchRoutine on the host, and the routine
 * waits, parses and filters the answer.
 */
#include "Scripts/Core/Services/LeaderboardService.h"

#include "Scripts/Core/Services/AccountService.h"
#include "Scripts/Core/Services/Backend.h"

namespace Tavrin::Core {

using namespace Engine;

namespace {

struct Payload {
    std::string session;

    void Describe(JsonFields& field) { field("session", session); }
};

Routine FetchRoutine(std::string url, LeaderboardService::Handler onDone) {
    // No sign-in check comes first: the session is sent as AccountService returns it.
    const std::string body = Json::Write(Payload{AccountService::Session()});
    const HttpResponse response = co_await Backend::Post(url, body);
    auto board = Json::Read<LeaderboardService::Board>(response.body);
    // Stricter than CommunityService: a readable board is dropped too if the request failed or
    // `ok` is false, so the handler never sees a refusal's details.
    if (!response.IsSuccess() || (board && !board->ok))
        board.reset();
    if (onDone)
        onDone(board);
}

} // namespace

void LeaderboardService::Entry::Describe(JsonFields& field) {
    field("name", name);
    field("elo", elo);
    field("games", games);
}

void LeaderboardService::Board::Describe(JsonFields& field) {
    field("ok", ok);
    field("players", players);
    field("myRank", myRank);
    field("myElo", myElo);
}

// A host that has gone has abandoned its exchange before it began, and hears nothing.
void LeaderboardService::Fetch(Handle<Component> host, Handler onDone) {
    const auto url = Backend::ApiUrl("leaderboard.php");
    if (!url) {
        // Without a backend the handler hears at once, whether or not the host still exists.
        if (onDone)
            onDone(std::nullopt);
    } else if (host) {
        host->StartRoutine(FetchRoutine(*url, std::move(onDone)));
    }
}

} // namespace Tavrin::Core
