#include "Server/Support/Address.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

namespace Tavrin::Server::Address {
namespace {

// The bits of an IPv6 address that one subscriber is given.
constexpr std::size_t NetworkBytes = 8;

// The first twelve bytes of an IPv4 address written as IPv6.
constexpr std::array<unsigned char, 12> MappedPrefix{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};

bool IsPort(std::string_view digits) {
    std::uint16_t port = 0;
    const auto [end, error] = std::from_chars(digits.begin(), digits.end(), port);
    return !digits.empty() && error == std::errc{} && end == digits.end();
}

std::optional<std::string> ParseV4(const std::string& text) {
    in_addr address{};
    if (inet_pton(AF_INET, text.c_str(), &address) != 1)
        return std::nullopt;
    std::array<char, INET_ADDRSTRLEN> written{};
    return inet_ntop(AF_INET, &address, written.data(), written.size());
}

std::string WriteV6(const in6_addr& address) {
    if (std::equal(MappedPrefix.begin(), MappedPrefix.end(), address.s6_addr)) {
        in_addr v4{};
        std::copy_n(address.s6_addr + MappedPrefix.size(), sizeof v4, reinterpret_cast<unsigned char*>(&v4));
        std::array<char, INET_ADDRSTRLEN> written{};
        return inet_ntop(AF_INET, &v4, written.data(), written.size());
    }
    std::array<char, INET6_ADDRSTRLEN> written{};
    return inet_ntop(AF_INET6, &address, written.data(), written.size());
}

std::optional<in6_addr> ReadV6(const std::string& text) {
    in6_addr address{};
    if (inet_pton(AF_INET6, text.c_str(), &address) != 1)
        return std::nullopt;
    return address;
}

} // namespace

std::optional<std::string> Parse(std::string_view text) {
    if (text.starts_with('[')) {
        const std::size_t close = text.find(']');
        const std::string_view rest = close == std::string_view::npos ? "" : text.substr(close + 1);
        if (close == std::string_view::npos || (!rest.empty() && !(rest.starts_with(':') && IsPort(rest.substr(1)))))
            return std::nullopt;
        const std::optional<in6_addr> address = ReadV6(std::string(text.substr(1, close - 1)));
        return address ? std::optional(WriteV6(*address)) : std::nullopt;
    }
    if (const std::optional<in6_addr> address = ReadV6(std::string(text)))
        return WriteV6(*address);

    // A single colon can only be the start of a port, as IPv6 addresses with a port are written in brackets.
    const std::size_t colon = text.find(':');
    if (colon != std::string_view::npos && !IsPort(text.substr(colon + 1)))
        return std::nullopt;
    return ParseV4(std::string(text.substr(0, colon)));
}

std::string ClientKey(std::string_view address) {
    std::optional<in6_addr> v6 = ReadV6(std::string(address));
    if (!v6)
        return std::string(address);
    if (!std::equal(MappedPrefix.begin(), MappedPrefix.end(), v6->s6_addr))
        std::fill(std::begin(v6->s6_addr) + NetworkBytes, std::end(v6->s6_addr), 0);
    return WriteV6(*v6);
}

} // namespace Tavrin::Server::Address
