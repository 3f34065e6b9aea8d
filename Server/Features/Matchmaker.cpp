/*
 * Answers a ranked queue in two steps. PlanQueue first looks for an open match and otherwise picks
 * an opponent, a recorded player near the same rating or else a bot, without writing anything. The
 * function it returns does the writing: it looks for an open match again, records the deck, opens
 * the match and remembers the answer. `candidates` follows the database through callbacks that run
 * after a commit. The mutex guards `candidates` and the random generator, while `open` has a lock
 * of its own.
 */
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
        // Unknown cards, repeats and cards past the eighth are dropped without an error, so the
        // result may be shorter than a full deck or empty. The catalogue's own entry is kept,
        // because `name` is gone by the time the deck is joined.
        if (card != CardNames.end() && deck.size() < DeckSize &&
            std::find(deck.begin(), deck.end(), name) == deck.end())
            deck.push_back(*card);
    }
    return JoinCards(deck);
}

} // namespace

void Matchmaker::Load(Database& db) {
    candidates.Load(db.Query("SELECT id, elo FROM decks JOIN players ON id = player"));
}

void Matchmaker::OnResult(Ladder::Rung rung) {
    open.Close(rung.player);
    const std::scoped_lock lock(mutex);
    // Only players already in the ladder are updated: one without a recorded deck must not be
    // drawn, as there would be no cards to deal.
    if (candidates.PlaceOf(rung.player))
        candidates.Put(rung);
}

Plan Matchmaker::PlanQueue(Call& call) {
    if (std::optional<Answer> offered = open.Find(call.player, call.steadyNow))
        return *std::move(offered);
    const auto myElo = static_cast<int>(call.db.Number("SELECT elo FROM players WHERE id = ?", call.player).value());
    const std::optional<Opponent> player = DrawPlayer(call, myElo);
    const Opponent opponent = player ? *player : MakeBot(myElo);
    // The opponent and rating are captured by value, since PlanQueue has returned by the time this
    // runs.
    return [this, myElo, opponent](Call& queue) {
        // Another queue of the same player may have opened a match since this one looked.
        if (std::optional<Answer> offered = open.Find(queue.player, queue.steadyNow))
            return *std::move(offered);
        RecordDeck(queue, myElo);
        Answer answer = Answer::Ok({{"ok", true},
                                    {"matched", true},
                                    {"name", opponent.name},
                                    {"elo", opponent.elo},
                                    {"isBot", opponent.isBot},
                                    {"deck", opponent.deck},
                                    {"levels", opponent.level},
                                    {"matchToken", Matches::Open(queue, opponent.elo)}});
        // The answer is remembered before the change is known to be on disk. If the change is
        // undone, the same moment is passed to Close, so a match put at another moment stays.
        open.Put(queue.player, answer, queue.steadyNow);
        queue.onUndone = [this, player = queue.player, issued = queue.steadyNow] { open.Close(player, issued); };
        return answer;
    };
}

void Matchmaker::RecordDeck(Call& call, int myElo) {
    const std::string deck = CleanDeck(call.body.Text("deck"));
    const std::int64_t level = std::clamp(call.body.Integer("levels"), MinLevel, MaxLevel);
    // With no known card in the deck, an earlier one stays on record and is still dealt to others.
    if (deck.empty())
        return;
    // Most players queue with the deck that is on record already, which then stays untouched.
    call.db.Execute("INSERT INTO decks (player, cards, level) VALUES (?1, ?2, ?3) "
                    "ON CONFLICT DO UPDATE SET cards = ?2, level = ?3 WHERE cards <> ?2 OR level <> ?3",
                    call.player, deck, level);
    // Waiting for the commit keeps a player from being drawn before the deck can be read.
    call.onCommitted = [this, me = call.player, myElo] {
        const std::scoped_lock lock(mutex);
        candidates.Put({.player = me, .elo = myElo});
    };
}

std::optional<Matchmaker::Opponent> Matchmaker::DrawPlayer(Call& call, int myElo) {
    Ladder::Rung drawn{};
    {
        // `near` looks into the ladder's own storage, so it is used only under the lock; `drawn`
        // is a copy and outlives it. The query below then runs without holding up other queues.
        const std::scoped_lock lock(mutex);
        const std::span<const Ladder::Rung> near = candidates.Between(myElo - PlayerRange, myElo + PlayerRange);
        if (near.empty() || (near.size() == 1 && near.front().player == call.player))
            return std::nullopt;
        // The check above leaves somebody else in range, so drawing again until it is not the
        // caller comes to an end, and the others stay equally likely.
        do
            drawn = Pick(near);
        while (drawn.player == call.player);
    }

    Rows row =
        call.db.Query("SELECT name, cards, level FROM decks JOIN players ON id = player WHERE id = ?", drawn.player);
    row.Next();
    return Opponent{.name = row.Text(0), .elo = drawn.elo, .isBot = false, .deck = row.Text(1), .level = row.Int(2)};
}

Matchmaker::Opponent Matchmaker::MakeBot(int myElo) {
    const std::scoped_lock lock(mutex);
    auto cards = CardNames;
    std::shuffle(cards.begin(), cards.end(), random);
    // Shuffling first makes both groups random. The partition puts towers in front and `troops` at
    // the first other card, so the deck gets four towers and four others, with no card twice.
    auto* const troops =
        std::partition(cards.begin(), cards.end(), [](std::string_view name) { return name.ends_with(" Tower"); });
    std::vector<std::string_view> deck(cards.begin(), cards.begin() + BotTowers);
    deck.insert(deck.end(), troops, troops + (DeckSize - BotTowers));

    // Drawn in a statement of its own, because two draws within one call's arguments could happen
    // in either order.
    const std::string_view firstName = Pick(BotFirstNames);
    // A player at 1000 meets a bot from 880 to 1120, unless the lowest rating cuts that short. The
    // card level follows the bot's rating, not the player's.
    const int elo = std::max(myElo + std::uniform_int_distribution(-BotRange, BotRange)(random), EloSystem::MinRating);
    return {.name = fmt::format("{} {}", firstName, Pick(BotLastNames)),
            .elo = elo,
            .isBot = true,
            .deck = JoinCards(deck),
            .level = EloSystem::BotCardLevel(elo)};
}

} // namespace Tavrin::Server
