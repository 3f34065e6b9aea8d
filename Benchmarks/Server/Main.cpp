// Measures the real server on loopback, with few players and with many, and fails if it misses one of its goals.
// The goals compare figures of the same run wherever they can, so that they mean the same on any machine.

#include "Benchmarks/Server/Trial.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstdlib>

namespace Tavrin::Server::Bench {
namespace {

constexpr int FewPlayers = 1'000;
constexpr int ManyPlayers = 100'000;
constexpr int Rounds = 7;

struct Goal {
    enum Bound { AtLeast, AtMost };

    const char* name;
    double measured;
    Bound bound;
    double limit;

    bool IsMet() const { return bound == AtLeast ? measured >= limit : measured <= limit; }
};

// Returns the largest slowdown.
double PrintRates(const Trial& few, const Trial& many) {
    fmt::print("\n{:<32}{:>12}{:>12}{:>12}\n", "Requests a second; players:", FewPlayers, ManyPlayers, "slowdown");
    double worst = 0;
    for (const std::string& measure : many.Measures()) {
        const double slowdown = few.MedianRate(measure) / many.MedianRate(measure);
        fmt::print("{:<32}{:>12.0f}{:>12.0f}{:>12.2f}\n", measure, few.MedianRate(measure), many.MedianRate(measure),
                   slowdown);
        worst = std::max(worst, slowdown);
    }
    fmt::print("{:<44}{:>12.0f}\n\n", "SQLite alone, a commit for each save", many.MedianSingleCommitRate());
    return worst;
}

bool PrintGoals(const Trial& many, double slowdown, double megabytes) {
    const double cheapest = std::max(many.MedianRate(Trial::NotFound), many.MedianRate(Trial::WrongBody));
    const Goal goals[] = {
        {"leaderboard / cheapest answer", many.MedianRate(Trial::Leaderboard) / cheapest, Goal::AtLeast, 0.25},
        {"saves / a commit for each", many.MedianRate(Trial::Saves) / many.MedianSingleCommitRate(), Goal::AtLeast, 2},
        {"saves beside a comma deck / alone",
         many.MedianRate(Trial::SavesBesideCommaDeck) / many.MedianRate(Trial::Saves), Goal::AtLeast, 0.8},
        {"saves beside refused saves / alone",
         many.MedianRate(Trial::SavesBesideRefusedSaves) / many.MedianRate(Trial::Saves), Goal::AtLeast, 0.5},
        {"sign-ins beside a flood / alone",
         many.MedianRate(Trial::SignInsBesideFlood) / many.MedianRate(Trial::SignIns), Goal::AtLeast, 0.5},
        {"saves beside a sign-in flood / alone",
         many.MedianRate(Trial::SavesBesideFlood) / many.MedianRate(Trial::Saves), Goal::AtLeast, 0.8},
        {"99th percentile of saves, ms", many.SaveMilliseconds99(), Goal::AtMost, 50},
        {"owner's sign-in beside a hold, ms", many.LongestOwnerSignInMilliseconds(), Goal::AtMost, 3000},
        {"largest slowdown", slowdown, Goal::AtMost, 2},
        {"peak resident memory, MB", megabytes, Goal::AtMost, 200},
    };
    for (const Goal& goal : goals)
        fmt::print("{:<38}{:>8.2f}   at {} {:<6} {}\n", goal.name, goal.measured,
                   goal.bound == Goal::AtLeast ? "least" : "most ", goal.limit, goal.IsMet() ? "met" : "MISSED");
    return std::all_of(std::begin(goals), std::end(goals), std::mem_fn(&Goal::IsMet));
}

bool Run() {
    double loadAverage = 0;
    getloadavg(&loadAverage, 1);
    fmt::print("Server: {} connections, the median of {} rounds, load average {:.1f} at the start\n", Connections,
               Rounds, loadAverage);

    Tests::IdentityProvider provider;
    Trial few(FewPlayers, provider);
    Trial many(ManyPlayers, provider);
    for (int round = 0; round < Rounds; ++round) {
        few.RunRound();
        many.RunRound();
        many.RunSingleCommitRound();
    }
    const double megabytes = many.PeakResidentMegabytes();
    for (int round = 0; round < Rounds; ++round) {
        few.RunSignInRound();
        many.RunSignInRound();
    }
    return PrintGoals(many, PrintRates(few, many), megabytes);
}

} // namespace
} // namespace Tavrin::Server::Bench

int main() {
    try {
        return Tavrin::Server::Bench::Run() ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (const std::exception& error) {
        fmt::print(stderr, "error: {}\n", error.what());
        return EXIT_FAILURE;
    }
}
