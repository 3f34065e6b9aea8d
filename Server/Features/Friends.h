#pragma once

#include "Server/Features/Call.h"

// Finding other players and keeping a list of them. Friendship is one-way: the other is neither asked nor told.
namespace Tavrin::Server::Friends {

Answer Lookup(Call& call);
Answer List(Call& call);
Answer Add(Call& call);
Answer Remove(Call& call);

} // namespace Tavrin::Server::Friends
