#pragma once

#include <string>
#include <string_view>

namespace Tavrin::Data {

// Names one copy of a profile by its text, as the game sends it and the backend stores it byte for byte, so that a
// device can tell the backend which cloud copy its progress was made from and recognise the copies that it sent
// itself. Shared with the backend, which computes the same revision of what it holds.
class CopyRevision {
public:
    // Sixteen hexadecimal digits. The empty text, an account without a copy, has a revision too.
    static std::string Of(std::string_view text);
};

} // namespace Tavrin::Data
