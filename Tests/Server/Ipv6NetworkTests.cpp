#include "Tests/Server/ServerTest.h"
#include "Tests/ServerProcess/PrivateNetwork.h"

#include <list>
#include <optional>
#include <thread>

namespace Tavrin::Server {
namespace {

using Tests::HttpClient;
using Tests::HttpReply;

constexpr int ConnectionCap = 4;
constexpr const char* Password = "correct horse";

// The accounts that one client may open at once, as the backend's guide says.
constexpr int NewAccountsAtOnce = 30;

// One more host than the cap, all of one subscriber's network and each differing from the others in another part of
// what the subscriber may change, from its first bit to its last.
const std::vector<std::string> OneNetwork{"fd00:0:0:1::1", "fd00:0:0:1::2",
                                          "fd00:0:0:1:0:1::", "fd00:0:0:1:1::", "fd00:0:0:1:8000::"};

// The neighbouring network, differing from the first in the last bit of the part that the subscriber is given.
constexpr const char* OtherNetwork = "fd00:0:0:2::1";

std::vector<std::string> AllAddresses() {
    std::vector<std::string> all = OneNetwork;
    all.emplace_back(OtherNetwork);
    return all;
}

// The real program on the IPv6 address of loopback, in a network of the test's own where the hosts above are
// addresses of this machine. Without the rights to make that network, the tests are skipped.
class Ipv6Clients : public testing::Test {
protected:
    void SetUp() override {
        if (!network.Refusal().empty())
            GTEST_SKIP() << "needs a network of its own with IPv6 addresses of several networks, which this machine "
                            "refuses: "
                         << network.Refusal();
        server.emplace(Tests::ServerProcess::Flags{{"--connections-per-address", std::to_string(ConnectionCap)}},
                       Tests::ServerProcess::Ipv6Loopback);
    }

    void TearDown() override {
        if (server && server->IsRunning()) {
            EXPECT_EQ(server->Stop(), 0) << server->Log();
        }
    }

    HttpReply Exchange(const std::string& source) {
        HttpClient client(server->Port(), source, ClientPatience);
        client.Send(HttpClient::PostRequest("/api/leaderboard.php", "{}"));
        return client.Receive();
    }

    // On a connection that stays open.
    void Open(std::list<HttpClient>& held, const std::string& source) { HoldOpen(held, server->Port(), source); }

    int SignInFrom(const std::string& source, const std::string& email) {
        const std::string body = json{{"email", email}, {"password", Password}}.dump();
        return HttpClient(server->Port(), source, ClientPatience).Post("/api/email-auth.php", body).status;
    }

    Tests::PrivateNetwork network{AllAddresses()};
    std::optional<Tests::ServerProcess> server;
};

TEST_F(Ipv6Clients, HostsOfOneNetworkShareOneConnectionCapAndLeaveTheNextNetworkServed) {
    std::list<HttpClient> held;
    for (int i = 0; i < ConnectionCap; ++i)
        Open(held, OneNetwork[i]);

    EXPECT_THROW(Exchange(OneNetwork[ConnectionCap]), HttpClient::Failure)
        << "a fresh address of a network at its cap was served";
    EXPECT_EQ(Exchange(OtherNetwork).status, 200);
    for (HttpClient& client : held) {
        client.Send(HttpClient::PostRequest("/api/leaderboard.php", "{}"));
        EXPECT_EQ(client.Receive().status, 200) << "a connection within the cap was cut";
    }

    // A connection that has ended makes room for any host of its network, once the server has seen it end.
    held.pop_front();
    const auto deadline = std::chrono::steady_clock::now() + ClientPatience;
    int status = 0;
    while (status != 200 && std::chrono::steady_clock::now() < deadline) {
        try {
            status = Exchange(OneNetwork[ConnectionCap]).status;
        } catch (const HttpClient::Failure&) {
            std::this_thread::sleep_for(10ms);
        }
    }
    EXPECT_EQ(status, 200);
}

// Each new account costs a password hash at the server's real cost, so this takes a few seconds.
TEST_F(Ipv6Clients, HostsOfOneNetworkShareOneAllowanceOfNewAccounts) {
    for (int i = 0; i < NewAccountsAtOnce; ++i) {
        const std::string& host = OneNetwork[i % OneNetwork.size()];
        ASSERT_EQ(SignInFrom(host, "new" + std::to_string(i) + "@example.com"), 200)
            << "account " << i << " from " << host;
    }
    for (const std::string& host : OneNetwork)
        EXPECT_EQ(SignInFrom(host, "one.too.many@example.com"), 429) << host;
    EXPECT_EQ(SignInFrom(OtherNetwork, "neighbour@example.com"), 200);
}

} // namespace
} // namespace Tavrin::Server
