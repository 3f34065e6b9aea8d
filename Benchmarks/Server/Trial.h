#pragma once

#include "Benchmarks/Server/Load.h"
#include "Tests/ServerProcess/IdentityProvider.h"

#include <functional>
#include <random>

namespace Tavrin::Server::Bench {

// A real server with a population of one size, and what has been measured on it. Each round adds one rate to every
// measure, so that two trials can take turns and share whatever else the machine is doing.
class Trial {
public:
    static constexpr const char* NotFound = "unknown path (404)";
    static constexpr const char* WrongBody = "empty body (400)";
    static constexpr const char* Leaderboard = "leaderboard";
    static constexpr const char* Saves = "profile";
    static constexpr const char* SavesBesideCommaDeck = "profile, beside a comma deck";
    static constexpr const char* SavesBesideRefusedSaves = "profile, beside refused saves";
    static constexpr const char* SignIns = "email-auth";
    static constexpr const char* SignInsBesideFlood = "email-auth, beside a flood";
    static constexpr const char* SavesBesideFlood = "profile, beside a sign-in flood";

    Trial(int players, Tests::IdentityProvider& provider);

    void RunRound();

    // Apart from the rest, because password hashes would hide the server's own use of memory.
    void RunSignInRound();

    // What the same saves cost without a server, on the same database, with a commit each.
    void RunSingleCommitRound();

    // In the order in which they were first run.
    const std::vector<std::string>& Measures() const { return measures; }

    double MedianRate(const std::string& measure) const;
    double MedianSingleCommitRate() const;
    double SaveMilliseconds99() const;
    // Of the sign-ins of an account's owner beside strangers holding the account and a flood.
    double LongestOwnerSignInMilliseconds() const;
    double PeakResidentMegabytes() const;

private:
    using BodyFor = std::function<std::string(int player)>;

    void RunReads();
    void RunSaves();
    void RunSavesBesideCommaDeck();
    void RunSavesBesideRefusedSaves();
    void RunMatches();
    void RunMemberships();
    void RunFriendships();
    Load MeasureSaves(const std::string& measure);
    void MeasureSignIns(const std::string& measure);
    // How long it took.
    double OwnerSignsIn();
    Load Measure(const std::string& measure, const std::string& endpoint, const std::vector<int>& senders,
                 const BodyFor& bodyFor, int expectedStatus = 200);

    std::vector<int> Anybody(std::size_t count);

    // Distinct players, leaving one in each guild to keep it alive.
    std::vector<int> Crowd();

    int players;
    Tests::IdentityProvider& provider;
    Tests::ServerProcess server;
    std::mt19937 random{1};
    int serial = 0;
    std::size_t rounds = 0;

    std::vector<std::string> measures;
    std::map<std::string, std::vector<double>> rates;
    std::vector<double> singleCommitRates;
    std::vector<double> saveMilliseconds;
    std::vector<double> ownerSignInMilliseconds;
};

} // namespace Tavrin::Server::Bench
