#include "Server/Features/RequestLimits.h"

#include "Scripts/Data/CardNames.h"
#include "Server/Support/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>

namespace Tavrin::Server::RequestLimits {
namespace {

constexpr std::size_t DeckSize = 8;

// Each comfortably above what the rules accept, so that a text near a rule's edge still gets the rule's own words.
// Tokens and ids are 64 and 24 hexadecimal digits, a build is a commit, and Google's tokens are a kilobyte or two.
struct Limit {
    std::string_view member;
    std::size_t characters;
    std::string_view what;
};
constexpr std::size_t TokenLength = 128;
constexpr auto Limits = std::to_array<Limit>({
    {"session", TokenLength, "sign-in token"},
    {"matchToken", TokenLength, "match token"},
    {"guildId", TokenLength, "guild id"},
    {"sub", TokenLength, "player id"},
    {"base", TokenLength, "revision"},
    {"idToken", 8192, "Google token"},
    {"email", 320, "email address"},
    {"password", 256, "password"},
    {"build", 128, "build"},
    {"action", 32, "action"},
    {"name", 80, "name"},
    {"tag", 16, "tag"},
    {"query", 80, "search"},
});

} // namespace

std::size_t LongestDeck() {
    std::array<std::size_t, Data::CardNames.size()> lengths{};
    std::transform(Data::CardNames.begin(), Data::CardNames.end(), lengths.begin(),
                   [](std::string_view name) { return name.size(); });
    std::sort(lengths.begin(), lengths.end(), std::greater());
    const std::size_t cards = std::min(DeckSize, lengths.size());
    return std::accumulate(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(cards), cards - 1);
}

std::optional<Answer> Check(const JsonRecord& body) {
    static const std::size_t longestDeck = LongestDeck();
    if (Text::Length(body.Text("deck")) > longestDeck)
        return Answer::Refusal(Status::BadRequest, "that deck has too many cards");
    for (const Limit& limit : Limits) {
        if (Text::Length(body.Text(limit.member)) > limit.characters)
            return Answer::Refusal(Status::BadRequest, fmt::format("that {} is too long", limit.what));
    }
    return std::nullopt;
}

} // namespace Tavrin::Server::RequestLimits
