#include "Server/Features/PasswordGuesses.h"

#include "Server/Support/MakeRoom.h"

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

// Wrong guesses this hour that an address may have sent and still be heard once its account's allowance is spent: a
// guesser sends many, an owner who mistyped has sent one.
constexpr int MistakesForgiven = 1;

} // namespace

PasswordGuesses::Ticket::Ticket(PasswordGuesses& guesses, PlayerId player, std::string sender)
    : guesses(&guesses), player(player), sender(std::move(sender)) {}

PasswordGuesses::Ticket::Ticket(Ticket&& other) noexcept
    : guesses(std::exchange(other.guesses, nullptr)), player(other.player), sender(std::move(other.sender)) {}

PasswordGuesses::Ticket::~Ticket() {
    if (guesses != nullptr)
        guesses->Release(player, sender);
}

void PasswordGuesses::Ticket::Settle(bool correct, Time now) {
    if (PasswordGuesses* settling = std::exchange(guesses, nullptr))
        settling->Settle(player, sender, correct, now);
}

std::variant<PasswordGuesses::Ticket, std::chrono::milliseconds>
PasswordGuesses::Admit(PlayerId player, const std::string& name, Time now) {
    const std::scoped_lock lock(mutex);
    Forget(now);
    Account& account = AccountOf(player, now);
    Sender& sender = SenderOf(player, name);
    if (const auto wait = Refusal(account, sender, now))
        return *wait;
    ++sender.checking;
    ++account.checking;
    return Ticket(*this, player, name);
}

std::optional<std::chrono::milliseconds> PasswordGuesses::Peek(PlayerId player, const std::string& name, Time now) {
    const std::scoped_lock lock(mutex);
    const auto account = accounts.find(player);
    const auto sender = senders.find(SenderKey{player, name});
    return Refusal(account == accounts.end() ? Account{} : account->second,
                   sender == senders.end() ? Sender{} : sender->second, now);
}

std::size_t PasswordGuesses::Entries() {
    const std::scoped_lock lock(mutex);
    return accounts.size() + senders.size();
}

// Guesses sent side by side count as if they were sent in turn and all were wrong. An account's hour that is over
// counts as over, whether or not its record has been started again yet.
std::optional<std::chrono::milliseconds> PasswordGuesses::Refusal(const Account& account, const Sender& sender,
                                                                  Time now) {
    if (now < sender.lockedUntil)
        return sender.lockedUntil - now;
    if (sender.failures + sender.checking >= FailuresToLock)
        return FirstLock;
    const bool hourOver = now >= account.hourEnds && account.failures > 0;
    const int failures = hourOver ? 0 : account.failures;
    const int failuresThisHour = hourOver ? 0 : sender.failuresThisHour;
    const bool allowanceSpent = failures + account.checking >= AccountFailuresAnHour;
    if (allowanceSpent && failuresThisHour + sender.checking > MistakesForgiven)
        return std::max(account.hourEnds - now, std::chrono::milliseconds(FirstLock));
    return std::nullopt;
}

PasswordGuesses::Account& PasswordGuesses::AccountOf(PlayerId player, Time now) {
    auto found = accounts.find(player);
    const bool isNew = found == accounts.end();
    if (isNew) {
        // An account's senders are all idle when it is, so none of theirs has a ticket out.
        MakeRoom(accounts, MostEntries, [](const auto& entry) {
            return entry.second.checking > 0 ? std::nullopt : std::optional(entry.second.lastFailure);
        });
        found = accounts.emplace(player, Account{}).first;
    }
    Account& account = found->second;
    // The senders of an account that made room for others may still be remembered, from an hour that is over too.
    if (isNew || (now >= account.hourEnds && account.failures > 0)) {
        account.failures = 0;
        for (auto sender = SendersOf(player); sender != senders.end() && sender->first.first == player; ++sender)
            sender->second.failuresThisHour = 0;
    }
    return account;
}

PasswordGuesses::Sender& PasswordGuesses::SenderOf(PlayerId player, const std::string& name) {
    SenderKey key{player, name};
    if (const auto found = senders.find(key); found != senders.end())
        return found->second;
    MakeRoom(senders, MostEntries, [](const auto& entry) {
        const Sender& sender = entry.second;
        return sender.checking > 0 ? std::nullopt : std::optional(std::max(sender.lastFailure, sender.lockedUntil));
    });
    return senders.emplace(std::move(key), Sender{}).first->second;
}

PasswordGuesses::Senders::iterator PasswordGuesses::SendersOf(PlayerId player) {
    return senders.lower_bound(SenderKey{player, std::string()});
}

void PasswordGuesses::Settle(PlayerId player, const std::string& name, bool correct, Time now) {
    const std::scoped_lock lock(mutex);
    Account& account = accounts.at(player);
    const auto found = senders.find(SenderKey{player, name});
    Sender& sender = found->second;
    --sender.checking;
    --account.checking;
    if (correct) {
        if (sender.checking == 0)
            senders.erase(found);
        return;
    }

    if (account.failures++ == 0)
        account.hourEnds = now + Hour;
    account.lastFailure = now;
    ++sender.failuresThisHour;
    sender.lastFailure = now;
    if (++sender.failures >= FailuresToLock) {
        sender.failures = 0;
        sender.lockedUntil = now + std::min<std::chrono::milliseconds>(
                                       FirstLock * (1 << std::min(sender.locks, MostDoublings)), LongestLock);
        ++sender.locks;
    }
}

void PasswordGuesses::Release(PlayerId player, const std::string& name) {
    const std::scoped_lock lock(mutex);
    --accounts.at(player).checking;
    --senders.at(SenderKey{player, name}).checking;
}

// A sender an hour after its last wrong guess, and its lock an hour over, has nothing left to remember: a lock
// lengthens only for a sender that goes on guessing. Each sender goes by its own guesses, so a trickle of guesses from
// fresh addresses, which keeps its account's hour going, cannot keep the others remembered.
void PasswordGuesses::Forget(Time now) {
    if (now - lastForgetting < ForgetEvery)
        return;
    lastForgetting = now;
    std::erase_if(senders, [now](const auto& entry) {
        const Sender& sender = entry.second;
        return sender.checking == 0 && sender.lastFailure + Hour <= now && sender.lockedUntil + LongestLock <= now;
    });
    std::erase_if(accounts, [this, now](const auto& entry) {
        const auto firstSender = SendersOf(entry.first);
        const bool hasSenders = firstSender != senders.end() && firstSender->first.first == entry.first;
        return entry.second.checking == 0 && entry.second.hourEnds <= now && !hasSenders;
    });
}

} // namespace Tavrin::Server
