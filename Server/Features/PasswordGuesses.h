#pragma once

#include "Server/Features/Call.h"

#include <map>
#include <mutex>

namespace Tavrin::Server {

// Keeps wrong passwords from being a way to guess an account's, or to lock its owner out. Wrong passwords slow down
// the address that sends them, for that account alone, longer each time. An account also has an allowance of wrong
// guesses an hour from all addresses together; once it is spent, an address that has guessed wrong in that hour is
// not heard again until it ends, while any other one, the owner's among them, still has its password checked. Kept
// in memory, since it only needs to outlast an attack; safe to use from any thread.
class PasswordGuesses {
public:
    // Before a password is checked: nothing if it may be, or how long the sender has to wait. A yes is to be followed
    // by Settle.
    std::optional<std::chrono::milliseconds> Admit(PlayerId player, const std::string& sender, Time now);
    void Settle(PlayerId player, const std::string& sender, bool correct, Time now);

private:
    struct Sender {
        int failures = 0; // in a row, since its last lock
        int locks = 0;
        Time lockedUntil;
        int checking = 0;
        bool failedThisHour = false;
    };

    struct Account {
        int failures = 0; // this hour, from all senders
        Time hourEnds;
        int checking = 0;
        std::map<std::string, Sender, std::less<>> senders;
    };

    void Forget(Time now);

    std::mutex mutex;
    std::map<PlayerId, Account> accounts;
    Time lastForgetting;
};

} // namespace Tavrin::Server
