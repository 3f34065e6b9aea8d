// Whatever the backend answers, and however, each request that the game makes ends with its handler called exactly
// once, so that no screen waits for ever; a failed sign-in changes nothing, and the progress that the game keeps is the
// progress that it saved. An input is a byte that picks the request, a byte that picks how it ends (a status, or a
// lost connection) and the body of the answer, which is also the answer to any request that follows from it.

#include "Engine/Foundation/Json.h"
#include "Engine/Scene/Scene.h"
#include "Scripts/Core/Match/MatchContext.h"
#include "Scripts/Core/Services/AccountService.h"
#include "Scripts/Core/Services/CommunityService.h"
#include "Scripts/Core/Services/LeaderboardService.h"
#include "Scripts/Core/Services/RankedService.h"
#include "Scripts/Data/ProfileService.h"
#include "Tests/Support/BackendScript.h"

#include <cstdio>
#include <cstdlib>

using namespace Tavrin;
using Core::AccountService;
using Core::CommunityService;
using Core::RankedService;
using Data::ProfileService;

namespace {

constexpr int Statuses[] = {0, 200, 200, 200, 400, 401, 404, 409, 429, 500, 503};
// A report asks again after a refusal for as long as the backend says, up to three times.
constexpr float LongestWait = 3e9f;
constexpr int MostFollowingRequests = 4;

int handled = 0;
bool signedIn = false;

const auto Handled = [](const auto&) { ++handled; };

enum Request : std::uint8_t { SignIn = 10, Queue, Report, Kinds };

struct Signature {
    std::string mode = AccountService::Mode();
    std::string session = AccountService::Session();
    std::string name = AccountService::DisplayName();

    bool operator==(const Signature&) const = default;
};

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
    std::abort();
}

struct Game {
    Hosts::HeadlessHost host;
    Tests::BackendScript backend{host};
    Engine::Handle<Engine::Component> screen;

    Game() {
        host.Start([] {});
        screen = Engine::Scene::Create("Screen").Add<Engine::Component>();
        AccountService::OnSignInFinished.Subscribe([](bool ok, const std::string&) {
            ++handled;
            signedIn = ok;
        });
    }

    void Ask(std::uint8_t which) const {
        switch (which % Kinds) {
        case 0:
            return Core::LeaderboardService::Fetch(screen, Handled);
        case 1:
            return CommunityService::Browse(screen, Handled);
        case 2:
            return CommunityService::GuildStatus(screen, Handled);
        case 3:
            return CommunityService::CreateGuild(screen, "Painters", "PNT", Handled);
        case 4:
            return CommunityService::JoinGuild(screen, "g1", Handled);
        case 5:
            return CommunityService::LeaveGuild(screen, Handled);
        case 6:
            return CommunityService::ClaimContest(screen, which % 3, Handled);
        case 7:
            return CommunityService::Lookup(screen, "an", Handled);
        case 8:
            return CommunityService::AddFriend(screen, "sub", Handled);
        case 9:
            return CommunityService::Friends(screen, Handled);
        case SignIn:
            return AccountService::SignInWithEmail("ada@example.com", "secret-word");
        case Queue:
            return RankedService::FindMatch(screen, ProfileService::Load(), [] { ++handled; }, {});
        default:
            Core::MatchContext::MatchToken = "match";
            return RankedService::ReportResult(screen, ProfileService::Load(), 1.0f, Handled);
        }
    }

    // Answers whatever the first answer leads to the same way, such as the upload of a cloud copy or a report's
    // second attempt.
    void AnswerAll(int status, const std::string& body) {
        auto& exchanges = host.http.exchanges;
        for (int request = 0; request <= MostFollowingRequests; ++request) {
            if (exchanges.empty() || !exchanges.back().IsOpen())
                host.Stall(LongestWait);
            if (exchanges.empty() || !exchanges.back().IsOpen())
                return;
            backend.Answer(status, body);
            host.Step();
        }
        Fail("the requests did not stop", body);
    }

    // A card's progress that is only looked up reads as a new card's, whether or not it is saved.
    static std::string Progress(std::optional<Data::PlayerProfile> profile) {
        if (!profile)
            return "unreadable";
        std::erase_if(profile->cardProgress, [](const auto& card) { return card.level == 1 && card.experience == 0; });
        return Engine::Json::Write(*profile);
    }

    std::string StoredProgress() const {
        return Progress(Engine::Json::Read<Data::PlayerProfile>(host.storage.files.at("profile.json")));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Game game;
    if (size < 2)
        return 0;
    Tests::BackendScript::StoreSession();
    ProfileService::Save(ProfileService::Load());
    const Signature before;
    handled = 0;
    game.Ask(data[0]);
    if (game.host.http.exchanges.empty() || !game.host.http.exchanges.back().IsOpen())
        Fail("a request was never sent", "");

    const int status = Statuses[data[1] % std::size(Statuses)];
    const std::string body(reinterpret_cast<const char*>(data) + 2, size - 2);
    game.AnswerAll(status, body);
    if (handled != 1)
        Fail("an answer did not end its request once", fmt::format("{} calls: {}", handled, body));
    if (RankedService::Searching())
        Fail("a search went on after its answer", body);
    if (data[0] % Kinds == SignIn && !signedIn && Signature() != before)
        Fail("a failed sign-in changed the account", body);
    if (const std::string kept = Game::Progress(ProfileService::Load()); game.StoredProgress() != kept)
        Fail("the progress kept is not the progress saved", kept + '\n' + game.StoredProgress());
    game.host.http.exchanges.clear();
    return 0;
}
