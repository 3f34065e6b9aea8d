#include "Server/Http/Framing.h"
#include "Server/Support/Address.h"

#include <gtest/gtest.h>

namespace Tavrin::Server {
namespace {

TEST(ClientAddress, IsReadWithOrWithoutAPortAndWrittenOneWay) {
    const std::pair<std::string_view, std::optional<std::string>> cases[] = {
        {"192.0.2.1", "192.0.2.1"},
        {"192.0.2.1:443", "192.0.2.1"},
        {"2001:db8::1", "2001:db8::1"},
        {"2001:DB8:0:0::1", "2001:db8::1"},
        {"[2001:db8::1]", "2001:db8::1"},
        {"[2001:db8::1]:443", "2001:db8::1"},
        {"::ffff:192.0.2.1", "192.0.2.1"},
        {"[::ffff:192.0.2.1]:80", "192.0.2.1"},
        {"", std::nullopt},
        {"unknown", std::nullopt},
        {"_hidden", std::nullopt},
        {"192.0.2.1:", std::nullopt},
        {"192.0.2.1:65536", std::nullopt},
        {"192.0.2.1:80:80", std::nullopt},
        {"192.0.2", std::nullopt},
        {"[2001:db8::1]443", std::nullopt},
        {"[2001:db8::1", std::nullopt},
        {"[192.0.2.1]", std::nullopt},
        {"fe80::1%1", std::nullopt},
        {"[fe80::1%lo]:80", std::nullopt},
    };
    for (const auto& [text, address] : cases)
        EXPECT_EQ(Address::Parse(text), address) << text;
    // As a socket that listens on IPv6 sees an IPv4 client.
    EXPECT_EQ(Address::Write(boost::asio::ip::make_address("::ffff:192.0.2.1")), "192.0.2.1");
    EXPECT_EQ(Address::Write(boost::asio::ip::make_address("2001:db8::1")), "2001:db8::1");
}

// A subscriber is given a /64 and can change the rest of its address at will, so the limits count the /64.
TEST(ClientAddress, KeysAnIpv6ClientByItsFirst64BitsAndAnIpv4OneByAllOfIt) {
    EXPECT_EQ(Address::ClientKey("2001:db8:1:2:aaaa::1"), Address::ClientKey("2001:db8:1:2:bbbb:cccc:dddd:eeee"));
    EXPECT_EQ(Address::ClientKey("2001:db8:1:2:aaaa::1"), "2001:db8:1:2::");
    EXPECT_NE(Address::ClientKey("2001:db8:1:2::1"), Address::ClientKey("2001:db8:1:3::1"));
    EXPECT_EQ(Address::ClientKey("192.0.2.1"), "192.0.2.1");
    EXPECT_NE(Address::ClientKey("192.0.2.1"), Address::ClientKey("192.0.2.2"));
    EXPECT_NE(Address::ClientKey("::ffff:192.0.2.1"), Address::ClientKey("::ffff:192.0.2.2"));
    EXPECT_EQ(Address::ClientKey("::ffff:192.0.2.1"), "192.0.2.1");
    EXPECT_EQ(Address::ClientKey(Address::ClientKey("2001:db8:1:2:aaaa::1")), "2001:db8:1:2::");
}

// The proxy appends the address that it saw to whatever the client sent, so only the last hop of the last field is its.
TEST(ClientAddress, BehindAProxyIsTheLastHopThatTheProxyWrote) {
    using Hops = std::vector<std::string_view>;
    const std::pair<Hops, std::optional<std::string>> cases[] = {
        {{}, std::nullopt},
        {{"198.51.100.7"}, "198.51.100.7"},
        {{"198.51.100.7:40001"}, "198.51.100.7"},
        {{"10.0.0.1, 198.51.100.7"}, "198.51.100.7"},
        {{"10.0.0.1,198.51.100.7:1"}, "198.51.100.7"},
        {{"198.51.100.1", "10.0.0.1, [2001:db8::8]:443 "}, "2001:db8::8"},
        {{"198.51.100.1", "unknown"}, std::nullopt},
        {{"198.51.100.1", ""}, std::nullopt},
        {{"198.51.100.1, "}, std::nullopt},
    };
    for (const auto& [hops, client] : cases)
        EXPECT_EQ(Framing::LastForwardedHop(hops), client) << (hops.empty() ? "" : hops.back());
}

} // namespace
} // namespace Tavrin::Server
