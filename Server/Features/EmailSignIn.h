#pragma once

#include "Server/Features/Call.h"
#include "Server/Features/PasswordGuesses.h"
#include "Server/Storage/Store.h"
#include "Server/Support/Allowance.h"

#include <unordered_map>

namespace Tavrin::Server {

// Signs a player in by address and password, and creates the account if the address is new, as far as the sender's
// allowance of new accounts goes. Wrong passwords hold up the sender that sends them (see PasswordGuesses).
class EmailSignIn {
public:
    // Wrong guesses and new accounts are counted on `steady` (Api::Settings).
    EmailSignIn(Store& store, Clock clock, Clock steady, Crypto::PasswordCost cost, Allowance& newAccounts);

    // Blocks for the password hash and for the disk, so it belongs on a worker. Several may run at once. `sender`
    // names the network that the request came from.
    Answer SignIn(const JsonRecord& body, const std::string& sender);

    // The account that a sign-in is for, as far as its body tells without a lookup.
    static std::string AccountOf(const JsonRecord& body);

    struct Screening {
        std::optional<Answer> refusal;
        // The account has been signed in to from this sender before, since the server started.
        bool knownSender = false;
    };

    // Before a sign-in waits for a worker: the refusal of a sign-in that cannot succeed, or of a sender held off the
    // account for its wrong passwords, so that such refusals take no worker's time nor any of the account's places.
    // Reads, but never hashes.
    Screening Screen(const JsonRecord& body, const std::string& sender);

private:
    // Nothing if another request took the address while the password was being hashed.
    std::optional<Answer> TryRegister(const std::string& email, const std::string& password, const std::string& sender);

    Answer CheckPassword(const std::string& emailKey, const std::string& password, const std::string& sender);

    // The senders that each account has been signed in to from lately, a few for each, for as many accounts as the
    // password guesses remember.
    class KnownSenders {
    public:
        static constexpr std::size_t PerAccount = 4;

        void Remember(PlayerId player, const std::string& sender);
        bool Knows(PlayerId player, const std::string& sender);

    private:
        struct Senders {
            std::vector<std::string> latest; // the last one signed in from last
            std::uint64_t lastUse = 0;
        };

        std::mutex mutex;
        std::unordered_map<PlayerId, Senders> accounts;
        std::uint64_t uses = 0;
    };

    Store& store;
    Clock clock;
    Clock steady;
    Crypto::PasswordCost cost;
    Allowance& newAccounts;
    PasswordGuesses guesses;
    KnownSenders known;
};

} // namespace Tavrin::Server
