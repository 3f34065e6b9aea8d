#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Operations on valid UTF-8. A character is a code point, and letters and digits are those of any script.
namespace Tavrin::Server::Text {

std::size_t Length(std::string_view text);

// The first `count` characters.
std::string_view Left(std::string_view text, std::size_t count);

// Without white space at either end.
std::string Trim(std::string_view text);

// The pieces between separators, each trimmed.
std::vector<std::string> Split(std::string_view text, char separator);

// With accents joined to their letters where Unicode has one character for the pair.
std::string Compose(std::string_view text);

// A key that is equal for texts that differ only in case or in how their accents are encoded.
std::string Fold(std::string_view text);

// Only the letters (with their combining marks), the digits and the ASCII characters in `also`.
std::string KeepLettersAndDigits(std::string_view text, std::string_view also = {});

} // namespace Tavrin::Server::Text
