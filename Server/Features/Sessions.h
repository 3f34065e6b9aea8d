#pragma once

#include "Server/Features/Call.h"
#include "Server/Storage/Store.h"

// Sign-in tokens. Each sign-in gets its own, only its hash is stored, and it lapses when it goes unused or when its
// account has signed in on too many devices since it was last used.
namespace Tavrin::Server::Sessions {

// Returns the new token. `now` is the wall clock, and sessions lapse by `reached` (see Reached).
std::string Open(Database& db, PlayerId player, Time now, Time reached);

// The token's owner, or Guest if it is unknown or has lapsed. Counts as a use, which is recorded through `store`.
PlayerId Identify(Database& db, Store& store, std::string_view token, Time now, Time reached);

} // namespace Tavrin::Server::Sessions
