#include "Server/Features/Api.h"

#include "Server/Features/Accounts.h"
#include "Server/Features/Contest.h"
#include "Server/Features/Friends.h"
#include "Server/Features/Guilds.h"
#include "Server/Features/Matches.h"
#include "Server/Features/RequestLimits.h"
#include "Server/Features/Sessions.h"
#include "Server/Support/Address.h"
#include "Server/Support/Log.h"

#include <algorithm>
#include <future>

namespace Tavrin::Server {
namespace {

constexpr std::string_view EmailEndpoint = "email-auth.php";
constexpr std::string_view GoogleEndpoint = "auth.php";

// Each hashing thread holds Crypto::PasswordCost::bytes while it works.
constexpr std::size_t PasswordThreads = 2;
constexpr std::size_t SignInBacklog = 128;

// The answers to saves onto a copy that has been replaced: a few hundred of the largest, thousands of the usual.
constexpr std::size_t ConflictAnswerBytes = std::size_t{32} << 20;

// Sign-ins waiting or running for one network at once: a household signing in on several devices.
constexpr std::size_t SignInsPerNetwork = 4;

// Sign-ins waiting or running for one account at once, from wherever they come: a player signs in on one device at a
// time, or now and then on two.
constexpr std::size_t SignInsPerAccount = 2;

// New accounts from one network: a class creating theirs together fits, a script making hundreds does not.
constexpr int NewAccountsAtOnce = 30;
constexpr std::chrono::minutes NewAccountEvery{2};

// A member has the same type in every message that carries it.
constexpr auto TextMembers =
    std::to_array<std::string_view>({"idToken", "email", "password", "session", "profile", "deck", "matchToken",
                                     "build", "action", "name", "tag", "guildId", "query", "sub", "base"});
constexpr auto IntegerMembers =
    std::to_array<std::string_view>({"elo", "levels", "mapIndex", "gridW", "gridH", "tier"});

// Throws for a mistyped member, also one that no feature would have read.
void CheckTypes(const JsonRecord& body) {
    for (const std::string_view name : TextMembers)
        body.Text(name);
    for (const std::string_view name : IntegerMembers)
        body.Integer(name);
}

Answer AnswerFor(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const JsonRecord::Mistyped&) {
        return Answer::Malformed();
    } catch (const std::exception& fault) {
        Log(std::string("request failed: ") + fault.what());
        return Answer::Fault();
    }
}

template <typename Method>
void SignInOn(WorkerPool& workers, Method& method, JsonRecord body, std::string sender, const std::string& account,
              const Api::Respond& respond, bool kept = false) {
    const auto answer = std::make_shared<Answer>();
    WorkerPool::Job job{.run =
                            [&method, body = std::move(body), sender, answer] {
                                try {
                                    *answer = method.SignIn(body, sender);
                                } catch (const std::exception&) {
                                    *answer = AnswerFor(std::current_exception());
                                }
                            },
                        .finish = [answer, respond] { respond(std::move(*answer)); },
                        .turnAway = [respond] { respond(Answer::Busy()); }};
    if (!workers.TryPost(sender, account, std::move(job), kept))
        respond(Answer::Busy());
}

// The wall clock's reading at the start, carried on by the steady clock.
Clock SteadyFrom(const Api::Settings& settings) {
    const Time wallAtStart = settings.clock();
    const Time steadyAtStart = settings.steady();
    return [wallAtStart, steadyAtStart, steady = settings.steady] { return wallAtStart + (steady() - steadyAtStart); };
}

} // namespace

Api::Api(const Settings& settings)
    : clock(settings.clock), steady(SteadyFrom(settings)), matchmaker(settings.matchmakingSeed), routes(MakeRoutes()),
      conflicts(ConflictAnswerBytes), store(settings.database), newAccounts(NewAccountsAtOnce, NewAccountEvery),
      emailSignIn(store, clock, steady, settings.passwordCost, newAccounts),
      googleSignIn(store, clock, steady, settings.googleClientId, settings.googleKeysUrl, newAccounts),
      passwordWorkers({.threads = PasswordThreads,
                       .backlog = SignInBacklog,
                       .perSender = SignInsPerNetwork,
                       .perAccount = SignInsPerAccount}),
      googleWorker(
          {.threads = 1, .backlog = SignInBacklog, .perSender = SignInsPerNetwork, .perAccount = SignInBacklog}) {
    Crypto::Initialize();
    store.Read([this](Database& db) {
        leaderboard.Load(db);
        matchmaker.Load(db);
    });
}

std::vector<Api::Route> Api::MakeRoutes() {
    using enum Access;
    const auto onResult = [this](Ladder::Rung rung, int games) {
        leaderboard.OnResult(rung, games);
        matchmaker.OnResult(rung);
    };
    return {
        {"leaderboard.php", "", GuestRead, [this](Call& call) { return leaderboard.Show(call); }},
        {"profile.php",
         "",
         Write,
         {},
         [this](Call& call) { return Accounts::PlanSave(call, conflicts, store.Growth()); }},
        {"cloud.php", "", Read, Accounts::Check},
        {"queue.php", "", Write, {}, [this](Call& call) { return matchmaker.PlanQueue(call); }},
        {"report.php", "", Write, [onResult](Call& call) { return Matches::Report(call, onResult); }},
        {"guild.php", "browse", Read, Guilds::Browse},
        {"guild.php", "info", Read, Guilds::Info},
        {"guild.php", "create", Write, Guilds::Create},
        {"guild.php", "join", Write, Guilds::Join},
        {"guild.php", "leave", Write, Guilds::Leave},
        {"guild.php", "claim", Write, Contest::Claim},
        {"social.php", "lookup", Read, Friends::Lookup},
        {"social.php", "friends", Read, Friends::List},
        {"social.php", "add", Write, Friends::Add},
        {"social.php", "remove", Write, Friends::Remove},
    };
}

void Api::Handle(std::string_view path, std::string_view body, std::string_view client, const Respond& respond) {
    const std::string_view endpoint = path.starts_with(PathPrefix) ? path.substr(PathPrefix.size()) : "";
    const auto serves = [&](const Route& route) { return route.endpoint == endpoint; };
    if (endpoint != EmailEndpoint && endpoint != GoogleEndpoint && std::none_of(routes.begin(), routes.end(), serves))
        return respond(Answer::NotFound());

    try {
        std::optional<JsonRecord> record = JsonRecord::Parse(body);
        if (!record)
            return respond(Answer::Malformed());
        CheckTypes(*record);
        if (std::optional<Answer> overlong = RequestLimits::Check(*record))
            return respond(*std::move(overlong));
        Dispatch(endpoint, *std::move(record), client, respond);
    } catch (const std::exception&) {
        respond(AnswerFor(std::current_exception()));
    }
}

Answer Api::Handle(std::string_view path, std::string_view body, std::string_view client) {
    const auto promise = std::make_shared<std::promise<Answer>>();
    std::future<Answer> answered = promise->get_future();
    Handle(path, body, client, [promise](Answer answer) { promise->set_value(std::move(answer)); });
    return answered.get();
}

void Api::Dispatch(std::string_view endpoint, JsonRecord body, std::string_view client, const Respond& respond) {
    if (endpoint == EmailEndpoint) {
        std::string sender = Address::ClientKey(client);
        EmailSignIn::Screening screening = emailSignIn.Screen(body, sender);
        if (screening.refusal)
            return respond(*std::move(screening.refusal));
        // The senders that the account was signed in to from before share places of their own, which strangers
        // cannot take.
        return SignInOn(passwordWorkers, emailSignIn, std::move(body), std::move(sender), EmailSignIn::AccountOf(body),
                        respond, screening.knownSender);
    }
    // A Google token names its account before it is verified, and anybody can name anybody's; were the account's
    // share counted by that name, forged tokens could hold the owner's places. A verification takes little of the
    // worker's time, and the address's share and the sessions' limit bound a flood of real tokens.
    if (endpoint == GoogleEndpoint)
        return SignInOn(googleWorker, googleSignIn, std::move(body), Address::ClientKey(client), "", respond);

    const auto route = std::find_if(routes.begin(), routes.end(), [&](const Route& candidate) {
        return candidate.endpoint == endpoint && (candidate.action.empty() || candidate.action == body.Text("action"));
    });
    if (route == routes.end())
        return respond(Answer::Refusal(Status::BadRequest, "the server does not know that action"));
    if (route->access == Access::Write)
        return QueueWrite(*route, std::move(body), respond);

    respond(store.Read([&](Database& db) {
        Call call{.db = db, .body = body};
        return Run(*route, call);
    }));
}

std::optional<Answer> Api::Identify(const Route& route, Call& call) {
    call.now = clock();
    call.steadyNow = steady();
    call.player = Sessions::Identify(call.db, store, call.body.Text("session"), call.now, call.Reached());
    if (call.player == Guest && route.access != Access::GuestRead)
        return Answer::Refusal(Status::Unauthorized, "please sign in again");
    return std::nullopt;
}

Answer Api::Run(const Route& route, Call& call) {
    if (std::optional<Answer> refusal = Identify(route, call))
        return *std::move(refusal);
    return route.feature(call);
}

// Whatever a write can settle without changing anything is settled here, on the caller's thread, so that the writing
// thread, which every write waits for, does little else but change rows. A session ends only by lapsing or as its
// own account signs in on more devices, so the player known now is still the one who sent the call when the change
// runs.
void Api::QueueWrite(const Route& route, JsonRecord body, const Respond& respond) {
    PlayerId player = Guest;
    Feature change = route.feature;
    std::optional<Answer> refusal = store.Read([&](Database& db) -> std::optional<Answer> {
        Call call{.db = db, .body = body};
        if (std::optional<Answer> unknown = Identify(route, call))
            return unknown;
        player = call.player;
        if (!route.plan)
            return std::nullopt;
        Plan plan = route.plan(call);
        if (Answer* answer = std::get_if<Answer>(&plan))
            return std::move(*answer);
        change = std::get<Feature>(std::move(plan));
        return std::nullopt;
    });
    if (refusal)
        return respond(*std::move(refusal));

    struct Outcome {
        Answer answer;
        std::function<void()> onCommitted;
        std::function<void()> onUndone;
    };
    const auto outcome = std::make_shared<Outcome>();

    auto write = [this, change = std::move(change), body = std::move(body), player, outcome](Database& db) {
        Call call{.db = db, .body = body, .player = player, .now = clock(), .steadyNow = steady()};
        outcome->answer = change(call);
        outcome->onCommitted = std::move(call.onCommitted);
        outcome->onUndone = std::move(call.onUndone);
    };
    store.Write(std::move(write), [outcome, respond](std::exception_ptr error) {
        if (error && outcome->onUndone)
            outcome->onUndone();
        if (error)
            return respond(AnswerFor(error));
        if (outcome->onCommitted)
            outcome->onCommitted();
        respond(std::move(outcome->answer));
    });
}

} // namespace Tavrin::Server
