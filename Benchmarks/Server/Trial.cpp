#include "Benchmarks/Server/Trial.h"

#include "Benchmarks/Server/Population.h"
#include "Server/Storage/Database.h"
#include "Server/Support/Json.h"
#include "Server/Support/JsonRecord.h"
#include "Tests/ServerProcess/AccountHold.h"
#include "Tests/ServerProcess/HttpClient.h"
#include "Tests/ServerProcess/SignInFlood.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <fstream>
#include <thread>

namespace Tavrin::Server::Bench {
namespace {

using Population::Session;

constexpr std::size_t RepeatableRequests = 10'000;
constexpr std::size_t SingleCommits = 2'000;
constexpr std::size_t CrowdSize = 900;
constexpr std::size_t PasswordSignIns = 8;

// Hostile players signing in to an account of their own over and over, from addresses above all those of the loads.
constexpr int FirstFloodingHost = 1 << 23;
constexpr const char* FloodingEmail = "flood@bench.example";
constexpr std::chrono::seconds FloodFills{1};
constexpr std::size_t GoogleSignIns = 256;

// Strangers holding one account's places for sign-ins by password beside that flood, from addresses above it, and
// the account's owner signing in from the address that it signed in from before. The account is made for this, so that
// no load draws it while its allowance of wrong passwords is spent.
constexpr int OwnerHost = FirstFloodingHost + 512;
constexpr int FirstHoldingHost = FirstFloodingHost + 1024;
constexpr const char* OwnerEmail = "owner@bench.example";
constexpr int OwnerSignIns = 4;

// A hostile player's queue with a deck of nothing but commas, as often as would hold up every write if the writing
// thread had to split it.
constexpr std::size_t CommaDeckLength = 130'900;
constexpr auto CommaDeckPause = std::chrono::microseconds(1'000'000 / 120);

// A hostile player whose stored copy makes the longest answer to a refused save, sending saves that can never match
// it on as many connections as the load has.
constexpr std::size_t PaddedCopyNewlines = 65'438;
constexpr int RefusedSaveConnections = 8;
constexpr const char* NeverTheBase = "0000000000000000";

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values.at(static_cast<std::size_t>(fraction * static_cast<double>(values.size())));
}

std::string Body(std::initializer_list<Json::Member> members) {
    return Json::Object(members).Text();
}

auto Action(const char* action) {
    return [action](int player) { return Body({{"session", Session(player)}, {"action", action}}); };
}

auto Action(const char* action, const char* argument, std::function<std::string(int)> valueFor) {
    return [=](int player) {
        return Body({{"session", Session(player)}, {"action", action}, {argument, valueFor(player)}});
    };
}

} // namespace

Trial::Trial(int players, Tests::IdentityProvider& provider)
    : players(players), provider(provider), server(provider.ServerFlags()) {
    server.Stop();
    Population::Create(server.DatabaseFile(), players);
    server.Start();
}

void Trial::RunRound() {
    Population::Rewind(server.DatabaseFile());
    RunReads();

    // Each kind of write leaves the copying of its pages from the log into the file behind it, for whatever comes
    // next. The kinds take turns at going first, so that this falls on a different one in each round and the medians
    // leave it out, as they would if each ran long enough to pay for its own.
    constexpr std::array writes{&Trial::RunSaves,   &Trial::RunSavesBesideCommaDeck, &Trial::RunSavesBesideRefusedSaves,
                                &Trial::RunMatches, &Trial::RunMemberships,          &Trial::RunFriendships};
    for (std::size_t turn = 0; turn < writes.size(); ++turn)
        (this->*writes.at((turn + rounds) % writes.size()))();
    ++rounds;
}

void Trial::RunSaves() {
    const Load saves = MeasureSaves(Saves);
    saveMilliseconds.insert(saveMilliseconds.end(), saves.milliseconds.begin(), saves.milliseconds.end());
}

Load Trial::MeasureSaves(const std::string& measure) {
    return Measure(measure, "profile.php", Anybody(RepeatableRequests), [this](int player) {
        return Body({{"session", Session(player)}, {"profile", Population::Profile(++serial)}});
    });
}

void Trial::RunSavesBesideCommaDeck() {
    std::atomic<bool> saving = true;
    std::thread hostile([this, &saving] {
        Tests::HttpClient client(server.Port());
        const std::string body = Body({{"session", Session(1)}, {"deck", std::string(CommaDeckLength, ',')}});
        for (auto next = std::chrono::steady_clock::now(); saving; next += CommaDeckPause) {
            client.Post("/api/queue.php", body);
            std::this_thread::sleep_until(next + CommaDeckPause);
        }
    });
    MeasureSaves(SavesBesideCommaDeck);
    saving = false;
    hostile.join();
}

void Trial::RunSavesBesideRefusedSaves() {
    const std::string hostile = Session(2);
    Tests::HttpClient(server.Port())
        .Post("/api/profile.php",
              Body({{"session", hostile}, {"profile", "{}" + std::string(PaddedCopyNewlines, '\n')}}));
    const std::string refused = Body({{"session", hostile}, {"profile", "{}"}, {"base", NeverTheBase}});
    std::atomic<bool> saving = true;
    std::vector<std::thread> connections;
    for (int i = 0; i < RefusedSaveConnections; ++i) {
        connections.emplace_back([this, &saving, &refused] {
            Tests::HttpClient client(server.Port());
            while (saving)
                client.Post("/api/profile.php", refused);
        });
    }
    MeasureSaves(SavesBesideRefusedSaves);
    saving = false;
    for (std::thread& connection : connections)
        connection.join();
}

void Trial::RunReads() {
    const std::vector<int> senders = Anybody(RepeatableRequests);
    const auto nothing = [](int) { return std::string(); };
    Measure(NotFound, "none", senders, nothing, 404);
    Measure(WrongBody, "leaderboard.php", senders, nothing, 400);
    Measure(Leaderboard, "leaderboard.php", senders, [](int player) { return Body({{"session", Session(player)}}); });
    Measure("guild browse", "guild.php", senders, Action("browse"));
    Measure("guild info", "guild.php", senders, Action("info"));
    Measure("social friends", "social.php", senders, Action("friends"));
    Measure("social lookup", "social.php", senders,
            Action("lookup", "query", [](int player) { return Population::Name(player).substr(0, 2); }));
}

void Trial::RunMatches() {
    const std::vector<int> crowd = Crowd();
    const Load queued = Measure("queue", "queue.php", crowd, [](int player) {
        return Body({{"session", Session(player)}, {"deck", Population::Deck}, {"levels", 3}});
    });
    auto match = queued.answers.begin();
    Measure("report", "report.php", crowd, [&match](int player) {
        const std::string token = JsonRecord::Parse(*match++).value().Text("matchToken");
        return Body({{"session", Session(player)}, {"matchToken", token}, {"score", player % 2}});
    });
    Population::RenewWeek(server.DatabaseFile());
    Measure("guild claim", "guild.php", crowd, Action("claim"));
}

void Trial::RunMemberships() {
    const std::vector<int> crowd = Crowd();
    Measure("guild leave", "guild.php", crowd, Action("leave"));
    Measure("guild create", "guild.php", crowd, [index = 0](int player) mutable {
        return Body({{"session", Session(player)},
                     {"action", "create"},
                     {"name", Population::Name(player)},
                     {"tag", fmt::format("T{:03}", index++)}});
    });
    Measure("guild leave, as the last", "guild.php", crowd, Action("leave"));
    Measure("guild join", "guild.php", crowd, Action("join", "guildId", Population::GuildIdOf));
}

void Trial::RunFriendships() {
    const std::vector<int> crowd = Crowd();
    const auto neighbour = [this](int player) { return Population::Sub(1 + player % players); };
    Measure("social add", "social.php", crowd, Action("add", "sub", neighbour));
    Measure("social remove", "social.php", crowd, Action("remove", "sub", neighbour));
}

void Trial::RunSignInRound() {
    Measure("auth", "auth.php", Anybody(GoogleSignIns), [this](int player) {
        return Body(
            {{"idToken", provider.Sign({.subject = std::to_string(++serial), .givenName = Population::Name(player)})}});
    });
    MeasureSignIns(SignIns);
    OwnerSignsIn();
    const Tests::SignInFlood flood({.port = server.Port(),
                                    .firstHost = FirstFloodingHost,
                                    .email = FloodingEmail,
                                    .password = Population::Password});
    std::this_thread::sleep_for(FloodFills);
    MeasureSignIns(SignInsBesideFlood);
    MeasureSaves(SavesBesideFlood);

    const Tests::AccountHold hold({.port = server.Port(), .firstHost = FirstHoldingHost, .email = OwnerEmail});
    std::this_thread::sleep_for(FloodFills);
    for (int signIn = 0; signIn < OwnerSignIns; ++signIn)
        ownerSignInMilliseconds.push_back(OwnerSignsIn());
}

double Trial::OwnerSignsIn() {
    const auto start = std::chrono::steady_clock::now();
    const int status =
        Tests::HttpClient(server.Port(), Tests::HttpClient::Loopback(OwnerHost))
            .Post("/api/email-auth.php", Body({{"email", OwnerEmail}, {"password", Population::Password}}))
            .status;
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    if (status != 200)
        throw std::runtime_error(fmt::format("the owner's sign-in got {}", status));
    return took.count();
}

void Trial::MeasureSignIns(const std::string& measure) {
    Measure(measure, "email-auth.php", Anybody(PasswordSignIns), [](int player) {
        return Body({{"email", Population::Email(player)}, {"password", Population::Password}});
    });
}

void Trial::RunSingleCommitRound() {
    std::vector<std::pair<int, std::string>> saves;
    for (const int player : Anybody(SingleCommits))
        saves.emplace_back(player, Population::Profile(++serial));

    Database db(server.DatabaseFile());
    const auto start = std::chrono::steady_clock::now();
    for (const auto& [player, profile] : saves)
        db.Execute("UPDATE profiles SET profile = ? WHERE player = ?", profile, player);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    singleCommitRates.push_back(SingleCommits / took.count());
}

double Trial::MedianRate(const std::string& measure) const {
    return Percentile(rates.at(measure), 0.5);
}

double Trial::MedianSingleCommitRate() const {
    return Percentile(singleCommitRates, 0.5);
}

double Trial::SaveMilliseconds99() const {
    return Percentile(saveMilliseconds, 0.99);
}

double Trial::LongestOwnerSignInMilliseconds() const {
    return *std::max_element(ownerSignInMilliseconds.begin(), ownerSignInMilliseconds.end());
}

double Trial::PeakResidentMegabytes() const {
    std::ifstream status(fmt::format("/proc/{}/status", server.Pid()));
    for (std::string word; status >> word;) {
        if (double kibibytes = 0; word == "VmHWM:" && status >> kibibytes)
            return kibibytes * 1024 / 1e6;
    }
    throw std::runtime_error("could not read the server's use of memory");
}

Load Trial::Measure(const std::string& measure, const std::string& endpoint, const std::vector<int>& senders,
                    const BodyFor& bodyFor, int expectedStatus) {
    std::vector<std::string> bodies;
    bodies.reserve(senders.size());
    for (const int player : senders)
        bodies.push_back(bodyFor(player));

    Load load = RunLoad(server.Port(), "/api/" + endpoint, bodies, expectedStatus);
    if (!rates.contains(measure))
        measures.push_back(measure);
    rates[measure].push_back(load.perSecond);
    return load;
}

std::vector<int> Trial::Anybody(std::size_t count) {
    std::vector<int> drawn(count);
    std::generate(drawn.begin(), drawn.end(), [this] { return std::uniform_int_distribution(1, players)(random); });
    return drawn;
}

std::vector<int> Trial::Crowd() {
    std::vector<int> crowd;
    for (int player = 1; player <= players; ++player) {
        if (player % Population::GuildSize != 1)
            crowd.push_back(player);
    }
    std::shuffle(crowd.begin(), crowd.end(), random);
    crowd.resize(std::min(crowd.size(), CrowdSize));
    return crowd;
}

} // namespace Tavrin::Server::Bench
