/*
 * Gives an address one spelling, and derives from it the key that a client is counted by. Parse
 * strips brackets and port, and ClientKey takes the address bare; both then go through Read, which
 * answers bad text with nothing instead of an exception, and Write, which folds IPv4-mapped IPv6
 * into plain IPv4. So one IPv4 client yields the same string whichever form its address came in.
 */
#include "Server/Support/Address.h"

#include <boost/asio/ip/network_v6.hpp>

#include <charconv>
#include <cstdint>

namespace Tavrin::Server::Address {
namespace {

namespace ip = boost::asio::ip;

// The bits of an IPv6 address that one subscriber is given.
constexpr unsigned short NetworkBits = 64;

// The target type bounds the range: "65535" passes and "65536" overflows into an error. The whole
// text must be used up, so "443x" fails.
bool IsPort(std::string_view digits) {
    std::uint16_t port = 0;
    const auto [end, error] = std::from_chars(digits.begin(), digits.end(), port);
    return !digits.empty() && error == std::errc{} && end == digits.end();
}

std::optional<ip::address> Read(std::string_view text) {
    boost::system::error_code error;
    const ip::address address = ip::make_address(std::string(text), error);
    if (error || (address.is_v6() && address.to_v6().scope_id() != 0))
        return std::nullopt;
    return address;
}

// The order matters here: to_v6 throws on an IPv4 address, so is_v4 must be asked first.
bool IsV4(const ip::address& address) {
    return address.is_v4() || address.to_v6().is_v4_mapped();
}

} // namespace

std::string Write(const ip::address& address) {
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        return ip::make_address_v4(ip::v4_mapped, address.to_v6()).to_string();
    return address.to_string();
}

std::optional<std::string> Parse(std::string_view text) {
    if (text.starts_with('[')) {
        const std::size_t close = text.find(']');
        const std::string_view rest = close == std::string_view::npos ? "" : text.substr(close + 1);
        // For "[2001:db8::1]:443" the bracket closes at 12, the rest is ":443" and the 11
        // characters between are the address. "[::1]443" and "[::1]:" are refused.
        if (close == std::string_view::npos || (!rest.empty() && !(rest.starts_with(':') && IsPort(rest.substr(1)))))
            return std::nullopt;
        const std::optional<ip::address> address = Read(text.substr(1, close - 1));
        return address && address->is_v6() ? std::optional(Write(*address)) : std::nullopt;
    }
    // A single colon can only be the start of a port, as IPv6 addresses with a port are written in brackets.
    if (const std::size_t colon = text.find(':');
        colon != std::string_view::npos && text.find(':', colon + 1) == std::string_view::npos) {
        if (!IsPort(text.substr(colon + 1)))
            return std::nullopt;
        text = text.substr(0, colon);
    }
    const std::optional<ip::address> address = Read(text);
    return address ? std::optional(Write(*address)) : std::nullopt;
}

std::string ClientKey(std::string_view text) {
    const std::optional<ip::address> address = Read(text);
    if (!address)
        return std::string(text);
    // Mapped addresses must leave here: their first 64 bits are all zero, so below they would all
    // share the key "::".
    if (IsV4(*address))
        return Write(*address);
    // Clears the host bits: "2001:db8:1:2:3:4:5:6" becomes "2001:db8:1:2::".
    return ip::make_network_v6(address->to_v6(), NetworkBits).network().to_string();
}

} // namespace Tavrin::Server::Address
