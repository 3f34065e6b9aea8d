#pragma once

#include "Server/Features/Accounts.h"
#include "Server/Features/EmailSignIn.h"
#include "Server/Features/GoogleSignIn.h"
#include "Server/Features/Leaderboard.h"
#include "Server/Features/Matchmaker.h"
#include "Server/Support/WorkerPool.h"

namespace Tavrin::Server {

// The backend without its sockets: a path and a body go in, a status and a body come out. It parses the request, finds
// out who sent it, and runs the feature on the thread that suits it. Destruction answers the requests still under way.
class Api {
public:
    struct Settings {
        std::filesystem::path database;
        std::string googleClientId;
        std::string googleKeysUrl;
        Clock clock = SystemTime;
        // Read with `clock` once at the start, and from then on in its place for whatever must not move with a step
        // of the wall clock.
        Clock steady = SteadyTime;
        Crypto::PasswordCost passwordCost;
        std::uint32_t matchmakingSeed = 0;
    };

    using Respond = std::function<void(Answer)>;

    static constexpr std::string_view PathPrefix = "/api/";

    explicit Api(const Settings& settings);

    // Never waits for the disk, the network or a hash. `respond` is called once: before this returns, or later on
    // another thread.
    void Handle(std::string_view path, std::string_view body, std::string_view client, const Respond& respond);

    // The same, waiting for the answer.
    Answer Handle(std::string_view path, std::string_view body, std::string_view client = "127.0.0.1");

private:
    // Sign-ins run on their workers, reads on the caller's thread and writes on the store's.
    enum class Access { GuestRead, Read, Write };

    struct Route {
        std::string_view endpoint;
        std::string_view action; // empty where the endpoint does only one thing
        Access access;
        Feature feature;
        // For a write that looks things up first, in place of its feature.
        std::function<Plan(Call&)> plan;
    };

    std::vector<Route> MakeRoutes();
    void Dispatch(std::string_view endpoint, JsonRecord body, std::string_view client, const Respond& respond);
    // Finds out who sent the call, and refuses a guest where the route wants a player.
    std::optional<Answer> Identify(const Route& route, Call& call);
    Answer Run(const Route& route, Call& call);
    void QueueWrite(const Route& route, JsonRecord body, const Respond& respond);

    Clock clock;
    Clock steady;
    Matchmaker matchmaker;
    std::vector<Route> routes;

    // Members go in reverse: first the workers, which need the store, then the store, whose last writes need the rest.
    Leaderboard leaderboard;
    Accounts::ConflictAnswers conflicts;
    Store store;
    Allowance newAccounts;
    EmailSignIn emailSignIn;
    GoogleSignIn googleSignIn;
    WorkerPool passwordWorkers;
    WorkerPool googleWorker;
};

} // namespace Tavrin::Server
