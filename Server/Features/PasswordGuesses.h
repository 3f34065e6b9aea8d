#pragma once

#include "Server/Features/Call.h"

#include <map>
#include <mutex>
#include <variant>

namespace Tavrin::Server {

// Keeps wrong passwords from being a way to guess an account's, or to lock its owner out. Wrong passwords slow down
// the address that sends them, for that account alone, longer each time. An account also has an allowance of wrong
// guesses an hour from all addresses together; once it is spent, an address that has guessed wrong more than once in
// that hour is not heard again until it ends, while any other one, the owner's after a mistyped password among them,
// still has its password checked. Kept in memory, since it only needs to outlast an attack: each address is forgotten
// an hour after its last wrong guess, and the tables hold at most `MostEntries` each, forgetting the quietest first.
// Safe to use from any thread.
class PasswordGuesses {
public:
    static constexpr std::size_t MostEntries = 65'536;

    // Leave to check one password. Settled with the outcome; one that ends unsettled, as when the check fails on our
    // side, counts as no guess at all.
    class Ticket {
    public:
        Ticket(Ticket&& other) noexcept;
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;
        Ticket& operator=(Ticket&&) = delete;
        ~Ticket();

        void Settle(bool correct, Time now);

    private:
        friend class PasswordGuesses;
        Ticket(PasswordGuesses& guesses, PlayerId player, std::string sender);

        PasswordGuesses* guesses;
        PlayerId player;
        std::string sender;
    };

    // Before a password is checked: leave to check it, or how long the sender has to wait.
    std::variant<Ticket, std::chrono::milliseconds> Admit(PlayerId player, const std::string& sender, Time now);

    // How long the sender would have to wait, if Admit were called now; remembers nothing new.
    std::optional<std::chrono::milliseconds> Peek(PlayerId player, const std::string& sender, Time now);

    // The accounts and senders remembered, for watching the tables' size.
    std::size_t Entries();

private:
    struct Sender {
        int failures = 0; // in a row, since its last lock
        int locks = 0;
        Time lockedUntil;
        Time lastFailure;
        int failuresThisHour = 0; // of its account's hour
        int checking = 0;
    };

    struct Account {
        int failures = 0; // this hour, from all senders
        Time hourEnds;
        Time lastFailure;
        int checking = 0;
    };

    using SenderKey = std::pair<PlayerId, std::string>;
    using Senders = std::map<SenderKey, Sender>;

    // For a sender or an account that is not remembered, give its record as it would be made.
    static std::optional<std::chrono::milliseconds> Refusal(const Account& account, const Sender& sender, Time now);
    Account& AccountOf(PlayerId player, Time now);
    Sender& SenderOf(PlayerId player, const std::string& name);
    Senders::iterator SendersOf(PlayerId player);
    void Settle(PlayerId player, const std::string& name, bool correct, Time now);
    void Release(PlayerId player, const std::string& name);
    void Forget(Time now);

    std::mutex mutex;
    std::map<PlayerId, Account> accounts;
    Senders senders; // by account, so that an account's senders lie together
    Time lastForgetting;
};

} // namespace Tavrin::Server
