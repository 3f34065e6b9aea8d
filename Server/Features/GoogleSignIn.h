#pragma once

#include "Server/Features/Call.h"
#include "Server/Features/GoogleKeys.h"
#include "Server/Storage/Store.h"
#include "Server/Support/Allowance.h"

namespace Tavrin::Server {

// Signs a player in by a Google identity token, and creates the account on first sight, as far as the sender's
// allowance of new accounts goes. An account is found by the
// token's subject and never by its address: anybody can register an address here without owning it.
class GoogleSignIn {
public:
    GoogleSignIn(Store& store, Clock clock, Clock steady, std::string clientId, std::string keysUrl,
                 Allowance& newAccounts);

    // Blocks for the provider's keys and for the disk, so it belongs on a worker. One at a time. `sender` names the
    // network that the request came from.
    Answer SignIn(const JsonRecord& body, const std::string& sender);

private:
    bool IsMeantForUs(const JsonRecord& claims) const;
    Answer Admit(const JsonRecord& claims, const std::string& sender);

    Store& store;
    Allowance& newAccounts;
    Clock clock;
    Clock steady;
    std::string clientId;
    GoogleKeys keys;
};

} // namespace Tavrin::Server
