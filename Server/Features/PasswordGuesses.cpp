#include "Server/Features/PasswordGuesses.h"

#include <algorithm>

namespace Tavrin::Server {
namespace {

constexpr int FailuresToLock = 5;
constexpr std::chrono::minutes FirstLock{1};
constexpr std::chrono::hours LongestLock{1};
constexpr int MostDoublings = 6; // a minute doubled six times is past the longest lock

constexpr int AccountFailuresAnHour = 20;
constexpr std::chrono::hours Hour{1};
constexpr std::chrono::minutes ForgetEvery{1};

} // namespace

std::optional<std::chrono::milliseconds> PasswordGuesses::Admit(PlayerId player, const std::string& name, Time now) {
    const std::scoped_lock lock(mutex);
    Forget(now);
    Account& account = accounts[player];
    if (now >= account.hourEnds && account.failures > 0) {
        account.failures = 0;
        for (auto& [ignored, sender] : account.senders)
            sender.failedThisHour = false;
    }
    Sender& sender = account.senders[name];
    if (now < sender.lockedUntil)
        return sender.lockedUntil - now;
    // Guesses sent side by side count as if they were sent in turn and all were wrong.
    if (sender.failures + sender.checking >= FailuresToLock)
        return FirstLock;
    const bool allowanceSpent = account.failures + account.checking >= AccountFailuresAnHour;
    if (allowanceSpent && (sender.failedThisHour || sender.checking > 0))
        return std::max(account.hourEnds - now, std::chrono::milliseconds(FirstLock));

    ++sender.checking;
    ++account.checking;
    return std::nullopt;
}

void PasswordGuesses::Settle(PlayerId player, const std::string& name, bool correct, Time now) {
    const std::scoped_lock lock(mutex);
    Account& account = accounts[player];
    Sender& sender = account.senders[name];
    --sender.checking;
    --account.checking;
    if (correct) {
        if (sender.checking == 0)
            account.senders.erase(name);
        return;
    }

    if (account.failures++ == 0)
        account.hourEnds = now + Hour;
    sender.failedThisHour = true;
    if (++sender.failures >= FailuresToLock) {
        sender.failures = 0;
        sender.lockedUntil = now + std::min<std::chrono::milliseconds>(
                                       FirstLock * (1 << std::min(sender.locks, MostDoublings)), LongestLock);
        ++sender.locks;
    }
}

// Once the hour has run out, and a sender's lock an hour ago, there is nothing to remember: a lock lengthens only for
// a sender that goes on guessing.
void PasswordGuesses::Forget(Time now) {
    if (now - lastForgetting < ForgetEvery)
        return;
    lastForgetting = now;
    for (auto entry = accounts.begin(); entry != accounts.end();) {
        Account& account = entry->second;
        const bool hourOver = account.hourEnds <= now;
        std::erase_if(account.senders, [now, hourOver](const auto& sender) {
            return sender.second.checking == 0 && hourOver && sender.second.lockedUntil + LongestLock <= now;
        });
        const bool done = account.checking == 0 && hourOver && account.senders.empty();
        entry = done ? accounts.erase(entry) : std::next(entry);
    }
}

} // namespace Tavrin::Server
