#include "Scripts/Data/CopyRevision.h"

#include <cstddef>
#include <cstdint>

namespace Tavrin::Data {
namespace {

// 64-bit FNV-1a: the copies of one account are a few thousand at most, and only its owner can send them.
constexpr std::uint64_t OffsetBasis = 14695981039346656037ULL;
constexpr std::uint64_t Prime = 1099511628211ULL;
constexpr int BitsPerDigit = 4;
constexpr int Digits = 16;
constexpr std::uint64_t DigitMask = 0xF;
constexpr std::string_view HexDigits = "0123456789abcdef";

} // namespace

std::string CopyRevision::Of(std::string_view text) {
    std::uint64_t hash = OffsetBasis;
    for (const char byte : text) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= Prime;
    }
    std::string hex(Digits, '0');
    for (int digit = Digits - 1; digit >= 0; --digit, hash >>= BitsPerDigit)
        hex[static_cast<std::size_t>(digit)] = HexDigits[hash & DigitMask];
    return hex;
}

} // namespace Tavrin::Data
