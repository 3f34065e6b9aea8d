#pragma once

#include "Server/Features/Call.h"
#include "Server/Features/GoogleKeys.h"
#include "Server/Storage/Store.h"

namespace Tavrin::Server {

// Signs a player in by a Google identity token, and creates the account on first sight. An account is found by the
// token's subject and never by its address: anybody can register an address here without owning it.
class GoogleSignIn {
public:
    GoogleSignIn(Store& store, Clock clock, std::string clientId, std::string keysUrl);

    // Blocks for the provider's keys and for the disk, so it belongs on a worker. One at a time.
    Answer SignIn(const JsonRecord& body);

private:
    bool IsMeantForUs(const JsonRecord& claims) const;
    Answer Admit(const JsonRecord& claims);

    Store& store;
    Clock clock;
    std::string clientId;
    GoogleKeys keys;
};

} // namespace Tavrin::Server
