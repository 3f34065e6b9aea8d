#pragma once

#include "Server/Support/Answer.h"
#include "Server/Support/JsonRecord.h"

#include <optional>

// How long each text of a request may be. A request over a limit is refused before any feature sees it, so that no
// text can make a hash, a lookup or the writing thread work for longer than an honest one does.
namespace Tavrin::Server::RequestLimits {

// The longest deck that the game can send: its eight longest card names with commas between.
std::size_t LongestDeck();

std::optional<Answer> Check(const JsonRecord& body);

} // namespace Tavrin::Server::RequestLimits
