#pragma once

#include "Scripts/Core/Services/CommunityService.h"

#include <optional>
#include <string>
#include <string_view>

namespace Tavrin::UI::CommunityText {

// Wording that the leaderboard, guild and friends screens share.

using Outcome = std::optional<Core::CommunityService::BasicResponse>;

inline constexpr std::size_t ShortestQuery = 2;
inline constexpr const char* CouldNotAdd = "COULDN'T ADD — TRY AGAIN LATER";
inline constexpr const char* WhoCanBeFound = "(PLAYERS APPEAR AFTER THEIR FIRST RANKED MATCH)";

// The name in capitals and the tag as it came: "NIGHT OWLS  [owl]".
std::string Guild(std::string_view name, std::string_view tag);
// The same, but without the brackets for a player who has no guild.
std::string Player(std::string_view name, std::string_view guildTag);
// The backend's reason in capitals, or `fallback` when it gave none.
std::string Error(const Outcome& outcome, std::string_view fallback);

} // namespace Tavrin::UI::CommunityText
