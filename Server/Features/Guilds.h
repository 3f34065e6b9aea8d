#pragma once

#include "Server/Features/Call.h"

// Founding, finding, joining and leaving guilds. A guild has no leader, and lasts as long as it has a member.
namespace Tavrin::Server::Guilds {

Answer Browse(Call& call);
Answer Info(Call& call);
Answer Create(Call& call);
Answer Join(Call& call);
Answer Leave(Call& call);

} // namespace Tavrin::Server::Guilds
