// Whatever the backend answers, and however, each request that a screen makes ends with its handler called exactly
// once, so that no screen waits for ever. An input is a byte that picks the request, a byte that picks how it ends
// (a status, or a lost connection) and the body of the answer.

#include "Engine/Scene/Scene.h"
#include "Scripts/Core/Services/CommunityService.h"
#include "Scripts/Core/Services/LeaderboardService.h"
#include "Tests/Support/BackendScript.h"

#include <cstdio>
#include <cstdlib>

using namespace Tavrin;
using Core::CommunityService;

namespace {

constexpr int Statuses[] = {0, 200, 200, 200, 400, 401, 404, 409, 429, 500, 503};

int handled = 0;

const auto Handled = [](const auto&) { ++handled; };

struct Game {
    Hosts::HeadlessHost host;
    Tests::BackendScript backend{host};
    Engine::Handle<Engine::Component> screen;

    Game() {
        host.Start([] {});
        Tests::BackendScript::StoreSession();
        screen = Engine::Scene::Create("Screen").Add<Engine::Component>();
    }

    void Ask(std::uint8_t which) const {
        switch (which % 10) {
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
        default:
            return CommunityService::Friends(screen, Handled);
        }
    }
};

[[noreturn]] void Fail(const char* what, int calls) {
    std::fprintf(stderr, "%s: the handler was called %d times\n", what, calls);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Game game;
    if (size < 2)
        return 0;
    handled = 0;
    game.Ask(data[0]);
    if (game.host.http.exchanges.empty() || !game.host.http.exchanges.back().IsOpen())
        Fail("a request was never sent", handled);

    const int status = Statuses[data[1] % std::size(Statuses)];
    auto& exchange = game.host.http.exchanges.back();
    if (status == 0)
        exchange.Fail("no route");
    else
        exchange.Answer(status, std::string(reinterpret_cast<const char*>(data) + 2, size - 2));
    game.host.Step();
    game.host.Step();
    if (handled != 1)
        Fail("an answer did not end its request once", handled);
    game.host.http.exchanges.clear();
    return 0;
}
