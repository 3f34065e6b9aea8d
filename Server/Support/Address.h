#pragma once

#include <boost/asio/ip/address.hpp>

#include <optional>
#include <string>
#include <string_view>

// Internet addresses as text, and what the server counts a client by.
namespace Tavrin::Server::Address {

// `address` written the usual way, an IPv4 address in IPv6 form, as an IPv4 client of a socket that listens on IPv6
// has, as IPv4.
std::string Write(const boost::asio::ip::address& address);

// The address in `text`, written as `Write` does, where it is one: "192.0.2.1", "192.0.2.1:443", "2001:db8::1" or
// "[2001:db8::1]:443", with any port left off. An address of one link ("fe80::1%eth0") is none.
std::optional<std::string> Parse(std::string_view text);

// What the limits on connections and sign-ins count a client by: an IPv4 address as it is, and an IPv6 one by its first
// 64 bits, the network that one subscriber is given and can change the rest of at will. Text that is no address is
// its own key.
std::string ClientKey(std::string_view address);

} // namespace Tavrin::Server::Address
