#include "Server/Features/Matchmaker.h"

#include "Scripts/Data/CardNames.h"
#include "Scripts/Data/EloSystem.h"
#include "Server/Features/Matches.h"
#include "Server/Support/Text.h"

#include <fmt/format.h>

#include <algorithm>

namespace Tavrin::Server {
namespace {

using Data::CardNames;
using Data::EloSystem;

constexpr int PlayerRange = 200;
constexpr int BotRange = 120;
constexpr std::size_t DeckSize = 8;
constexpr std::ptrdiff_t BotTowers = 4;
constexpr std::int64_t MinLevel = 1;
constexpr std::int64_t MaxLevel = 10;

// A bot's name has a blank in it, which no player's has.
constexpr auto BotFirstNames = std::to_array<std::string_view>(
    {"Amber", "Azure", "Copper", "Indigo", "Ivory", "Jade", "Ochre", "Onyx", "Scarlet", "Sienna", "Teal", "Violet"});
constexpr auto BotLastNames = std::to_array<std::string_view>(
    {"Badger", "Brush", "Comet", "Dauber", "Easel", "Lancer", "Marshal", "Roller", "Stencil", "Viper"});

std::string JoinCards(const std::vector<std::string_view>& cards) {
    return fmt::to_string(fmt::join(cards, ","));
}

// Other players will be dealt this deck, so only distinct cards of the catalogue get through.
std::string CleanDeck(std::string_view sent) {
    std::vector<std::string_view> deck;
    for (const std::string& name : Text::Split(sent, ',')) {
        const auto* card = std::find(CardNames.begin(), CardNames.end(), name);
        if (card != CardNames.end() && deck.size() < DeckSize &&
            std::find(deck.begin(), deck.end(), name) == deck.end())
            deck.push_back(*card);
    }
    return JoinCards(deck);
}

void RecordDeck(Call& call, int myElo) {
    const std::string deck = CleanDeck(call.body.Text("deck"));
    const std::int64_t level = std::clamp(call.body.Integer("levels"), MinLevel, MaxLevel);
    if (!deck.empty())
        call.db.Execute("INSERT INTO decks (player, elo, cards, level) VALUES (?1, ?2, ?3, ?4) "
                        "ON CONFLICT DO UPDATE SET cards = ?3, level = ?4",
                        call.player, myElo, deck, level);
}

} // namespace

Answer Matchmaker::Queue(Call& call) {
    const auto myElo = static_cast<int>(call.db.Number("SELECT elo FROM players WHERE id = ?", call.player).value());
    RecordDeck(call, myElo);

    const std::optional<int> rating = DrawRating(call, myElo);
    const Opponent opponent = rating ? DrawPlayer(call, *rating) : MakeBot(myElo);
    return Answer::Ok({{"ok", true},
                       {"matched", true},
                       {"name", opponent.name},
                       {"elo", opponent.elo},
                       {"isBot", opponent.isBot},
                       {"deck", opponent.deck},
                       {"levels", opponent.level},
                       {"matchToken", Matches::Open(call, opponent.elo)}});
}

// Both draws jump to a random point of an index and take the next entry, wrapping round at the end. That costs the
// same however many candidates there are.
std::optional<int> Matchmaker::DrawRating(Call& call, int myElo) {
    const int low = myElo - PlayerRange;
    const int high = myElo + PlayerRange;
    for (const int start : {Between(low, high), low}) {
        Rows row = call.db.Query("SELECT elo FROM decks WHERE elo BETWEEN ? AND ? AND player <> ? ORDER BY elo LIMIT 1",
                                 start, high, call.player);
        if (row.Next())
            return row.Int(0);
    }
    return std::nullopt;
}

Matchmaker::Opponent Matchmaker::DrawPlayer(Call& call, int elo) {
    const PlayerId newest = call.db.Number("SELECT max(player) FROM decks").value();
    for (const PlayerId start : {Between(PlayerId{1}, newest), PlayerId{1}}) {
        Rows row = call.db.Query("SELECT name, cards, level FROM decks JOIN players ON id = player "
                                 "WHERE decks.elo = ? AND player >= ? AND player <> ? ORDER BY player LIMIT 1",
                                 elo, start, call.player);
        if (row.Next())
            return {.name = row.Text(0), .elo = elo, .isBot = false, .deck = row.Text(1), .level = row.Int(2)};
    }
    throw std::logic_error("a rating was drawn that nobody has");
}

Matchmaker::Opponent Matchmaker::MakeBot(int myElo) {
    auto cards = CardNames;
    std::shuffle(cards.begin(), cards.end(), random);
    auto* const troops =
        std::partition(cards.begin(), cards.end(), [](std::string_view name) { return name.ends_with(" Tower"); });
    std::vector<std::string_view> deck(cards.begin(), cards.begin() + BotTowers);
    deck.insert(deck.end(), troops, troops + (DeckSize - BotTowers));

    const auto pick = [this](const auto& names) { return names[Between(std::size_t{0}, names.size() - 1)]; };
    const std::string_view firstName = pick(BotFirstNames);
    const int elo = std::max(myElo + Between(-BotRange, BotRange), EloSystem::MinRating);
    return {.name = fmt::format("{} {}", firstName, pick(BotLastNames)),
            .elo = elo,
            .isBot = true,
            .deck = JoinCards(deck),
            .level = EloSystem::BotCardLevel(elo)};
}

} // namespace Tavrin::Server
