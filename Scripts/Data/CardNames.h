#pragma once

#include <array>
#include <string_view>

namespace Tavrin::Data {

// Every card's name, in catalogue order. Decks, stored progress and the backend refer to cards by these.
inline constexpr auto CardNames = std::to_array<std::string_view>({
    "Cannon Tower", "Gun Tower",   "Shotgun Tower", "Scout",         "Warrior",      "Sniper Tower", "Sentry Tower",
    "Tank",         "Raider",      "Interceptor",   "Swarmling",     "Juggernaut",   "Watch Tower",  "Hornet Tower",
    "Flak Tower",   "Burst Tower", "Railgun Tower", "Bastion Tower", "Volley Tower", "Mortar Tower", "Wisp",
    "Sprinter",     "Berserker",   "Bulwark",       "Phantom",       "Assassin",     "Guardian",     "Colossus",
});

} // namespace Tavrin::Data
