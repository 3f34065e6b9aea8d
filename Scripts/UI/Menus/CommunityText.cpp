/*
 * Formats names and errors for display, putting names and backend messages in capitals but leaving
 * guild tags as they are.
 */
#include "Scripts/UI/Menus/CommunityText.h"

#include "Engine/Foundation/Strings.h"

#include <fmt/core.h>

namespace Tavrin::UI::CommunityText {

using Engine::Strings::ToUpper;

std::string Guild(std::string_view name, std::string_view tag) {
    return fmt::format("{}  [{}]", ToUpper(name), tag);
}

std::string Player(std::string_view name, std::string_view guildTag) {
    return guildTag.empty() ? ToUpper(name) : Guild(name, guildTag);
}

std::string Error(const Outcome& outcome, std::string_view fallback) {
    // No response at all and a response with an empty error text both end in the fallback.
    return outcome && !outcome->error.empty() ? ToUpper(outcome->error) : std::string(fallback);
}

} // namespace Tavrin::UI::CommunityText
