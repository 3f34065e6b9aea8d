#pragma once

#include "Server/Storage/Database.h"

namespace Tavrin::Server {

// Brings an empty or older database up to date. Throws, leaving it untouched, if a later version of the server made it.
void Migrate(Database& db);

} // namespace Tavrin::Server
