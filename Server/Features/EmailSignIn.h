#pragma once

#include "Server/Features/Call.h"
#include "Server/Storage/Store.h"

namespace Tavrin::Server {

// Signs a player in by address and password, and creates the account if the address is new. Wrong passwords in a row
// lock the account for a while.
class EmailSignIn {
public:
    EmailSignIn(Store& store, Clock clock, Crypto::PasswordCost cost);

    // Blocks for the password hash and for the disk, so it belongs on a worker. Several may run at once.
    Answer SignIn(const JsonRecord& body);

private:
    // Nothing if another request took the address while the password was being hashed.
    std::optional<Answer> TryRegister(const std::string& email, const std::string& password);

    Answer CheckPassword(const std::string& emailKey, const std::string& password);

    Store& store;
    Clock clock;
    Crypto::PasswordCost cost;
};

} // namespace Tavrin::Server
