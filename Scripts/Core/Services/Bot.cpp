/*
 * Makes up a ranked opponent from random draws: a rating near the requested one, card levels that
 * follow from it, a deck and a two-part name. The deck is drawn from the game's card names, split
 * into towers and troops, so a new card joins the pool without a change here.
 */
#include "Scripts/Core/Services/Bot.h"

#include "Engine/Foundation/Random.h"
#include "Engine/Foundation/Saturating.h"
#include "Engine/Foundation/Strings.h"
#include "Scripts/Data/CardNames.h"
#include "Scripts/Data/MetaGame.h"

#include <array>

namespace Tavrin::Core {

using namespace Engine;

namespace {

constexpr std::array NameFirst = {"Rookie", "Neon",  "Crimson", "Turbo",   "Pixel", "Shadow", "Cobalt",
                                  "Blaze",  "Frost", "Volt",    "Magenta", "Rogue", "Prism",  "Static"};
constexpr std::array NameLast = {"Splat",   "Rusher", "Turtle",  "Baron",  "Falcon", "Brakker",
                                 "Painter", "Knight", "Drifter", "Warden", "Spark",  "Havoc"};
// How many of the deck's cards are towers: an attacking, a defending or an even deck.
constexpr std::array<std::size_t, 3> TowerCounts = {2, 5, 4};
constexpr int RatingJitter = 120;
constexpr int LowestRating = 150;

template <class List>
auto PickFrom(const List& list) {
    return list[Random::Index(list.size())];
}

// Draws without replacement, so no entry of the pool is taken twice. It stops early when the pool
// runs dry, and `into` may then receive fewer than `count`.
void TakeRandom(std::vector<std::string>& pool, std::size_t count, std::vector<std::string>& into) {
    for (; count > 0 && !pool.empty(); --count) {
        const auto drawn = pool.begin() + static_cast<std::ptrdiff_t>(Random::Index(pool.size()));
        into.push_back(std::move(*drawn));
        pool.erase(drawn);
    }
}

std::vector<std::string> RandomDeck() {
    std::vector<std::string> towers;
    std::vector<std::string> troops;
    for (const std::string_view name : Data::CardNames)
        (name.ends_with(" Tower") ? towers : troops).emplace_back(name);

    std::vector<std::string> deck;
    TakeRandom(towers, PickFrom(TowerCounts), deck);
    // Counts what was really drawn, so troops make up for any towers that were lacking. With 5
    // towers, troops fill MaxDeckSize - 5 places. No tower count may exceed MaxDeckSize, as the
    // difference is unsigned.
    TakeRandom(troops, Data::MetaGame::MaxDeckSize - deck.size(), deck);
    return deck;
}

} // namespace

Bot GenerateBot(int nearElo) {
    Bot bot;
    // A rating of 200 with a draw of -120 gives 80, which is raised to 150. The saturating sum
    // keeps an extreme rating from overflowing.
    bot.Elo = std::max(LowestRating, SaturatingAdd(nearElo, Random::Range(-RatingJitter, RatingJitter + 1)));
    bot.Levels = Data::EloSystem::BotCardLevel(bot.Elo);
    bot.Deck = Strings::Join(RandomDeck(), ",");
    bot.Name = PickFrom(NameFirst);
    bot.Name.append(" ").append(PickFrom(NameLast));
    return bot;
}

} // namespace Tavrin::Core
