/*
 * Runs one opponent search at a time as a routine on the caller's host, and writes the opponent
 * into `MatchContext` before `onMatched` is called. A signed-in player is queued at the backend
 * when it has an address; if no match comes of that, or there is no backend to ask, a generated
 * bot steps in. The static `searching` and `searchGeneration` tell a routine that wakes from a
 * wait whether its search still counts, so the claim is checked after each wait. Reports of
 * results are passed straight on to `ResultReport`.
 */
#include "Scripts/Core/Services/RankedService.h"

#include "Engine/Foundation/Math.h"
#include "Engine/Foundation/Strings.h"
#include "Engine/Scene/Waits.h"
#include "Scripts/Core/Match/MatchContext.h"
#include "Scripts/Core/Services/AccountService.h"
#include "Scripts/Core/Services/Backend.h"
#include "Scripts/Core/Services/Bot.h"
#include "Scripts/Core/Services/ResultReport.h"

namespace Tavrin::Core {

using namespace Engine;
using Data::PlayerProfile;

namespace {

// Pauses in real seconds, so that the lobby can be read before the opponent appears.
constexpr float OfflineSearchTime = 1.2f;
constexpr float MatchedPause = 0.6f;

struct QueuePayload {
    std::string session;
    int elo = 0;
    std::string deck;
    int levels = 0;

    void Describe(JsonFields& field) {
        field("session", session);
        field("elo", elo);
        field("deck", deck);
        field("levels", levels);
    }
};

struct QueueResponse {
    bool ok = false;
    bool matched = false;
    std::string name;
    int elo = 0;
    bool isBot = false;
    std::string deck;
    int levels = 0; // Follows from the rating unless it is positive.
    std::string matchToken;

    void Describe(JsonFields& field) {
        field("ok", ok);
        field("matched", matched);
        field("name", name);
        field("elo", elo);
        field("isBot", isBot);
        field("deck", deck);
        field("levels", levels);
        field("matchToken", matchToken);
    }
};

int AverageDeckLevel(PlayerProfile& profile) {
    // Without this, an empty deck would come to 0 / 0 below.
    if (profile.deck.empty())
        return 1;
    int sum = 0;
    for (const std::string& name : profile.deck)
        sum += profile.GetOrCreateCardProgress(name).level;
    // Levels 1, 2 and 2 sum to 5, and 5 / 3 = 1.67 rounds to 2. The lower bound keeps the level
    // sent at 1 or more.
    return std::max(1, RoundToInt(static_cast<float>(sum) / static_cast<float>(profile.deck.size())));
}

std::string QueueBody(PlayerProfile& profile) {
    return Json::Write(QueuePayload{.session = AccountService::Session(),
                                    .elo = profile.rank,
                                    .deck = Strings::Join(profile.deck, ","),
                                    .levels = AverageDeckLevel(profile)});
}

void SetContext(const QueueResponse& opponent) {
    MatchContext::IsRanked = true;
    MatchContext::OpponentName = opponent.name;
    MatchContext::OpponentElo = opponent.elo;
    MatchContext::OpponentIsBot = opponent.isBot;
    MatchContext::OpponentDeckCsv = opponent.deck;
    // A missing level is worked out as for a bot of that rating: 1200 gives 1 + 300 / 150 = 3.
    MatchContext::OpponentCardLevel =
        opponent.levels > 0 ? opponent.levels : Data::EloSystem::BotCardLevel(opponent.elo);
    // Overwritten even when the new token is empty, since `ResultReport::Send` takes an empty one
    // as the sign to rate the match on the device.
    MatchContext::MatchToken = opponent.matchToken;
}

// A bot has no token, so its result is never reported under that of a match that was cancelled.
void SetContext(const Bot& bot) {
    SetContext(QueueResponse{.name = bot.Name, .elo = bot.Elo, .isBot = true, .deck = bot.Deck, .levels = bot.Levels});
}

} // namespace

// One search's claim on `searching`. It is given up however the search's routine ends, also with its host.
class RankedService::Search {
public:
    // Taking a new number ends the claim of every earlier search, even one whose routine has yet
    // to wake.
    Search() : generation(++searchGeneration) { searching = true; }
    Search(const Search&) = delete;
    ~Search() {
        // Only the current claim may clear the flag. If search 1 is cancelled, the count goes to 2
        // and the next search takes 3; when the routine of search 1 ends later, 1 differs from 3
        // and the running search keeps its flag.
        if (Live())
            searching = false;
    }

    // The flag alone would not do, as a later search sets it again; nor would the number, which
    // `Forget` leaves as it is.
    bool Live() const { return searching && generation == searchGeneration; }

private:
    int generation;
};

void RankedService::FindMatch(Host host, PlayerProfile& profile, std::function<void()> onMatched,
                              TextHandler onStatus) {
    // With no host or with a search under way the request is dropped, and neither handler is
    // called.
    if (host && !searching)
        host->StartRoutine(FindMatchRoutine(profile, std::move(onMatched), std::move(onStatus)));
}

void RankedService::CancelSearch() {
    searching = false;
    // The routine itself is not stopped here: it finds its claim gone when it next wakes, and
    // returns before `onMatched`.
    ++searchGeneration;
}

Routine RankedService::FindMatchRoutine(PlayerProfile& profile, std::function<void()> onMatched, TextHandler onStatus) {
    const Search search;
    // Read before the waits, so a bot is generated for the rating at which the search began.
    const int myElo = profile.rank;
    if (onStatus)
        onStatus("FINDING AN OPPONENT…");

    std::optional<QueueResponse> answer;
    if (const auto url = Backend::ApiUrl("queue.php"); url && AccountService::IsSignedIn()) {
        const std::string body = QueueBody(profile);
        const HttpResponse response = co_await Backend::Post(*url, body);
        // After a failed request `answer` stays empty, which leads to a bot below.
        if (response.IsSuccess())
            answer = Json::Read<QueueResponse>(response.body);
    } else {
        co_await RealSeconds{OfflineSearchTime};
    }
    if (!search.Live())
        co_return;

    if (answer && answer->ok && answer->matched) {
        SetContext(*answer);
        co_await RealSeconds{MatchedPause};
        if (!search.Live())
            co_return;
    } else {
        SetContext(GenerateBot(myElo));
    }
    // Given up before the callback, so that `onMatched` sees no search running and may start
    // another. The destructor then finds this claim gone and leaves the flag of the new search
    // alone.
    searching = false;
    if (onMatched)
        onMatched();
}

void RankedService::ReportResult(Host host, PlayerProfile& profile, float score, TextHandler onText) {
    ResultReport::Send(host, profile, score, std::move(onText));
}

} // namespace Tavrin::Core
