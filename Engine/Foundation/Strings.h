#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Tavrin::Engine::Strings {

// Texts are UTF-8, and these work on characters rather than bytes. An invalid byte reads as U+FFFD.

// Takes the first character off a text that is not empty.
char32_t TakeFirst(std::string_view& text);
std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view characters);

std::size_t Length(std::string_view text);
// The first `count` characters.
std::string Left(std::string_view text, std::size_t count);
std::string ToUpper(std::string_view text);
// Without the white space at both ends.
std::string Trim(std::string_view text);

// Every piece between separators, empty ones included.
std::vector<std::string> Split(std::string_view text, char separator);
std::string Join(const std::vector<std::string>& pieces, std::string_view separator);

// With exactly `decimals` decimals. The value is rounded to seven significant digits first and then halves go away
// from zero, so that a float's noise never shows: 16.5 is "17", and 58.499996 is "59".
std::string Fixed(float value, int decimals);
// As `Fixed` with one decimal, but a whole number is written without it.
std::string UpToOneDecimal(float value);

} // namespace Tavrin::Engine::Strings
