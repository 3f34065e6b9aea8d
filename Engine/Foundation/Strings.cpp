/*
 * Handles UTF-8 text by decoding it to one 32-bit value per character, working on those and
 * encoding the result again. `TakeFirst` is the step beneath this: it takes valid and invalid
 * bytes alike, and `Length`, `Left`, `ToUpper` and `Trim` reach it through `Decode`. Splitting and
 * joining work on the bytes directly.
 */
#include "Engine/Foundation/Strings.h"

#include <fmt/format.h>
#include <utf8cpp/utf8.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cwctype>
#include <iterator>

namespace Tavrin::Engine::Strings {
namespace {

// The C library knows the case and class of non-ASCII characters only in a UTF-8 locale.
void UseUnicodeTables() {
    // Set once, on first use, and for character types only, so the decimal point that `strtod`
    // reads in `Fixed` is not affected.
    [[maybe_unused]] static const char* const locale = std::setlocale(LC_CTYPE, "C.UTF-8");
}

bool IsSpace(char32_t character) {
    constexpr char32_t NoBreakSpace = 0xA0;
    UseUnicodeTables();
    return character == NoBreakSpace || std::iswspace(static_cast<std::wint_t>(character));
}

} // namespace

char32_t TakeFirst(std::string_view& text) {
    constexpr char32_t Replacement = 0xFFFD;
    constexpr std::size_t LongestSequence = 4;
    const std::string_view front = text.substr(0, LongestSequence);
    // A later character cut off by the four-byte window is reported past the start, so only a bad
    // first one counts here.
    if (utf8::find_invalid(front.begin(), front.end()) == front.begin()) {
        text.remove_prefix(1);
        return Replacement;
    }
    const char* next = text.data();
    const char32_t character = utf8::unchecked::next(next);
    text.remove_prefix(static_cast<std::size_t>(next - text.data()));
    return character;
}

std::u32string Decode(std::string_view text) {
    std::u32string characters;
    while (!text.empty())
        characters.push_back(TakeFirst(text));
    return characters;
}

std::string Encode(std::u32string_view characters) {
    std::string text;
    utf8::unchecked::utf32to8(characters.begin(), characters.end(), std::back_inserter(text));
    return text;
}

std::size_t Length(std::string_view text) {
    return Decode(text).size();
}

std::string Left(std::string_view text, std::size_t count) {
    return Encode(Decode(text).substr(0, count));
}

std::string ToUpper(std::string_view text) {
    UseUnicodeTables();
    std::u32string characters = Decode(text);
    for (char32_t& character : characters)
        character = static_cast<char32_t>(std::towupper(static_cast<std::wint_t>(character)));
    return Encode(characters);
}

std::string Trim(std::string_view text) {
    std::u32string characters = Decode(text);
    // The end is cut first; for a text of nothing but spaces that leaves nothing for the second
    // cut.
    characters.erase(std::find_if_not(characters.rbegin(), characters.rend(), IsSpace).base(), characters.end());
    characters.erase(characters.begin(), std::find_if_not(characters.begin(), characters.end(), IsSpace));
    return Encode(characters);
}

// Comparing bytes cannot cut a character in two when the separator is ASCII, since longer UTF-8
// sequences hold no ASCII bytes. An empty text gives one empty piece.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces(1);
    for (const char byte : text) {
        if (byte == separator)
            pieces.emplace_back();
        else
            pieces.back().push_back(byte);
    }
    return pieces;
}

std::string Join(const std::vector<std::string>& pieces, std::string_view separator) {
    return fmt::format("{}", fmt::join(pieces, separator));
}

std::string Fixed(float value, int decimals) {
    // For 0.25 and one decimal, 0.25 * 10 = 2.5 rounds to 3, and 3 / 10 is written as "0.3".
    const double scale = std::pow(10.0, decimals);
    // Scaling first keeps a decimal half exact once it has been read back.
    const double scaled = std::strtod(fmt::format("{:.6e}", value * scale).c_str(), nullptr);
    // Adding zero turns a negative zero into a plain one.
    return fmt::format("{:.{}f}", std::round(scaled) / scale + 0.0, decimals);
}

std::string UpToOneDecimal(float value) {
    std::string text = Fixed(value, 1);
    // 2.96 becomes "3.0" and then "3".
    if (text.ends_with(".0"))
        text.resize(text.size() - 2);
    return text;
}

} // namespace Tavrin::Engine::Strings
