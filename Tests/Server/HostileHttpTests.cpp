/*
 * Sends raw HTTP to a server on the loopback interface and checks which requests and connections
 * it turns away. Clients on different hosts are played by binding to different 127.0.0.x
 * addresses, since the connection cap counts by address. The fixture starts the server with one
 * allowed origin, a small cap and one trusted proxy, and the tests lean on those settings. A
 * single exchange uses a connection of its own, while connections that must stay open live in a
 * list owned by the test.
 */
#include "Tests/Server/ServerTest.h"

#include <fmt/core.h>
#include <sys/resource.h>

#include <filesystem>
#include <list>
#include <thread>

namespace Tavrin::Server {
namespace {

using Tests::HttpClient;
using Tests::HttpReply;

// Both the server's option and the tests' loop bounds, so the two agree. The descriptor test needs
// 50 hosts times this to exceed 300, so a cap of 6 would fail its ASSERT_GT.
constexpr int ConnectionCap = 8;
constexpr const char* OtherSite = "https://play.example";

std::string Host(int n) {
    return fmt::format("127.0.0.{}", n);
}

// A request of the server's own, whatever its headers say: `headers` are whole lines.
std::string RawPost(const std::string& path, const std::string& headers, const std::string& body) {
    // Content-Length follows `headers` directly, so the last of them must end in its own CRLF. No
    // Host is added: a caller that leaves it out sends none.
    return fmt::format("POST {} HTTP/1.1\r\n{}Content-Length: {}\r\n\r\n{}", path, headers, body.size(), body);
}

class HostileHttp : public ProgramTest {
protected:
    HostileHttp()
        : ProgramTest({{"--allowed-origin", OtherSite},
                       {"--connections-per-address", std::to_string(ConnectionCap)},
                       {"--trusted-proxy", Host(9)}}) {}

    // Throws HttpClient::Failure where the server cuts the connection without an answer, which the
    // cap test relies on.
    HttpReply Exchange(const std::string& request, const std::string& source = "") {
        HttpClient client(server.Port(), source, ClientPatience);
        client.Send(request);
        return client.Receive();
    }

    // On a connection that stays open, from `source`.
    HttpClient& Open(std::list<HttpClient>& held, const std::string& source) {
        // A std::list leaves its elements in place as it grows, so references to earlier clients
        // stay valid.
        return HoldOpen(held, server.Port(), source);
    }

    // The test's own process holds the client end of some 400 connections. A process may raise its
    // soft limit as far as the hard one without privileges, and the change lasts for the rest of
    // its life.
    static void AllowManyDescriptors() {
        rlimit files{};
        getrlimit(RLIMIT_NOFILE, &files);
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
};

// A page on another site can make its visitors' browsers post a form or plain text here, but not JSON.
TEST_F(HostileHttp, ACrossSiteFormIsRefusedBeforeItCountsAsAGuess) {
    NewPlayer("ann");
    const std::string guess = json{{"email", "ann@example.com"}, {"password", "wrong guess"}}.dump();
    // The first row breaks both rules and gets 403, so the origin is judged before the content
    // type. An origin must match Host in full: localhost.example isn't localhost, and a missing
    // port isn't 8080. The content type must match as a whole too, so jsonp is refused.
    const std::pair<std::string, int> refused[] = {
        {"Host: localhost\r\nContent-Type: text/plain\r\nOrigin: https://elsewhere.example\r\n", 403},
        {"Host: localhost\r\nContent-Type: application/json\r\nOrigin: https://elsewhere.example\r\n", 403},
        {"Host: localhost\r\nContent-Type: application/json\r\nOrigin: http://localhost.example\r\n", 403},
        {"Host: localhost:8080\r\nContent-Type: application/json\r\nOrigin: http://localhost\r\n", 403},
        {"Host: localhost\r\nContent-Type: application/json\r\nOrigin: null\r\n", 403},
        {"Host: localhost\r\nContent-Type: text/plain\r\n", 415},
        {"Host: localhost\r\nContent-Type: application/x-www-form-urlencoded\r\n", 415},
        {"Host: localhost\r\nContent-Type: application/jsonp\r\n", 415},
        {"Host: localhost\r\n", 415},
    };
    for (const auto& [headers, status] : refused) {
        // Five wrong passwords lock their sender out with 429. Six attempts for each of nine rows
        // make 54 refusals, so if they counted as guesses, the right password would be refused
        // below.
        for (int attempt = 0; attempt < 6; ++attempt) {
            const HttpReply reply = Exchange(RawPost("/api/email-auth.php", headers, guess));
            ASSERT_EQ(reply.status, status) << headers;
            EXPECT_EQ(json::parse(reply.body)["ok"], false);
        }
    }

    // The game on the desktop sends no Origin, and the browser build is served by the server it calls.
    const std::string signIn = json{{"email", "ann@example.com"}, {"password", Password}}.dump();
    // Case is ignored in the content type and in the origin's host, and a charset may follow the
    // type. The last origin differs from its Host and passes only because it was given as
    // --allowed-origin.
    const std::string accepted[] = {
        "Host: localhost\r\nContent-Type: application/json\r\n",
        "Host: localhost\r\nContent-Type: Application/JSON; charset=utf-8\r\n",
        "Host: localhost:8080\r\nContent-Type: application/json\r\nOrigin: http://LOCALHOST:8080\r\n",
        "Host: arena.example\r\nContent-Type: application/json\r\nOrigin: https://arena.example\r\n",
        "Host: [::1]:8080\r\nContent-Type: application/json\r\nOrigin: http://[::1]:8080\r\n",
        fmt::format("Host: 127.0.0.1:9\r\nContent-Type: application/json\r\nOrigin: {}\r\n", OtherSite),
    };
    for (const std::string& headers : accepted)
        EXPECT_EQ(Exchange(RawPost("/api/email-auth.php", headers, signIn)).status, 200) << headers;
}

TEST_F(HostileHttp, AHostAtItsConnectionCapKeepsNobodyElseOut) {
    std::list<HttpClient> held;
    for (int i = 0; i < ConnectionCap; ++i)
        Open(held, Host(2));

    const std::string request = HttpClient::PostRequest("/api/leaderboard.php", "{}");
    // The ninth connection gets no HTTP status, it is simply cut, so the client throws.
    EXPECT_THROW(Exchange(request, Host(2)), HttpClient::Failure) << "one connection more than the cap was served";
    EXPECT_EQ(Exchange(request, Host(3)).status, 200);
    for (HttpClient& client : held) {
        client.Send(request);
        EXPECT_EQ(client.Receive().status, 200) << "a connection within the cap was cut";
    }

    // The proxy in front of the server carries everybody's connections.
    std::list<HttpClient> proxied;
    // Sixteen connections, twice what any other address may hold.
    for (int i = 0; i < 2 * ConnectionCap; ++i)
        Open(proxied, Host(9));

    // A connection that has ended makes room for another from the same address, once the server has seen it end.
    held.pop_front();
    // The server learns of the closed connection a little later, so an attempt made at once may
    // still be cut. Each cut is caught and tried again after 10 ms, and status stays 0 if none is
    // served in time.
    const auto deadline = std::chrono::steady_clock::now() + ClientPatience;
    int status = 0;
    while (status != 200 && std::chrono::steady_clock::now() < deadline) {
        try {
            status = Exchange(request, Host(2)).status;
        } catch (const HttpClient::Failure&) {
            std::this_thread::sleep_for(10ms);
        }
    }
    EXPECT_EQ(status, 200);
}

// Descriptors are counted for the whole process, so the server is given few of them instead of having to run out of
// many: idle connections from many hosts then crowd it, each host within its cap.
TEST_F(HostileHttp, WhenDescriptorsRunShortTheLongestIdleConnectionsMakeRoom) {
    // 50 hosts with 8 connections each make 400, against room for 300, so about a hundred have to
    // go although no host exceeds its cap.
    constexpr int CrowdingHosts = 50;
    constexpr rlim_t Room = 300;
    AllowManyDescriptors();
    ASSERT_TRUE(server.LeaveDescriptors(Room));

    std::list<HttpClient> idle;
    for (int host = 0; host < CrowdingHosts; ++host) {
        // Nothing is sent on these connections, and the list keeps the order of opening: its front
        // has been idle the longest, its back the shortest.
        for (int i = 0; i < ConnectionCap; ++i)
            idle.emplace_back(server.Port(), Host(10 + host), ClientPatience);
    }
    // If the idle connections fitted into the room, nothing would have to give way and the checks
    // below would prove nothing.
    ASSERT_GT(idle.size(), Room);

    // Host 200 lies outside the crowd's 10 to 59, so its own cap plays no part.
    EXPECT_EQ(Exchange(HttpClient::PostRequest("/api/leaderboard.php", "{}"), Host(200)).status, 200);
    EXPECT_EQ(idle.front().ReceiveUntilClosed(), "");
    EXPECT_TRUE(idle.back().IsOpenAndSilent()) << "the newest idle connection went before older ones";
}

TEST_F(HostileHttp, FramingThatAProxyMightReadOtherwiseIsRefused) {
    // Leaves out Host, so that each row can give none, one or two.
    const std::string start = "POST /api/leaderboard.php HTTP/1.1\r\nContent-Type: application/json\r\n";
    const std::string host = "Host: localhost\r\n";
    const std::string chunkedBody = "2\r\n{}\r\n0\r\n\r\n";
    // Each body ends in a second request, which must not be answered where the first is refused.
    const std::string smuggled = HttpClient::PostRequest("/api/leaderboard.php", "{}");
    // Only a lone "chunked" passes as a transfer coding; others get 501, even beside a valid
    // Content-Length. Folded lines and anything but one plain Host get 400, while HTTP/1.0 may
    // omit Host.
    const std::pair<std::string, int> cases[] = {
        {start + host + "Transfer-Encoding: chunked\r\n\r\n" + chunkedBody, 200},
        {start + host + "Transfer-Encoding: Chunked\r\n\r\n" + chunkedBody, 200},
        {start + host + "Transfer-Encoding: gzip, chunked\r\n\r\n" + chunkedBody, 501},
        {start + host + "Transfer-Encoding: chunked, chunked\r\n\r\n" + chunkedBody, 501},
        {start + host + "Transfer-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n" + chunkedBody, 501},
        {start + host + "Transfer-Encoding: gzip\r\nContent-Length: 2\r\n\r\n{}", 501},
        {start + host + "X-Note: one\r\n two\r\nContent-Length: 2\r\n\r\n{}", 400},
        {start + host + "X-Note: one\r\n\ttwo\r\nContent-Length: 2\r\n\r\n{}", 400},
        {start + " X-Note: one\r\n" + host + "Content-Length: 2\r\n\r\n{}", 400},
        {start + "Content-Length: 2\r\n\r\n{}", 400},
        {start + host + host + "Content-Length: 2\r\n\r\n{}", 400},
        {start + "Host: a, b\r\nContent-Length: 2\r\n\r\n{}", 400},
        {start + "Host:\r\nContent-Length: 2\r\n\r\n{}", 400},
        {"POST /api/leaderboard.php HTTP/1.0\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}", 200},
    };
    for (const auto& [request, status] : cases) {
        HttpClient client(server.Port());
        // Both requests go out in one send, so the second may already be waiting when the first is
        // judged.
        client.Send(request + smuggled);
        const HttpReply reply = client.Receive();
        EXPECT_EQ(reply.status, status) << request;
        EXPECT_EQ(json::parse(reply.body)["ok"], status == 200) << request;
        // After a refusal the end of the body is in doubt, so the connection must close with not a
        // byte more: an answer to the second request would show up here.
        if (status != 200) {
            EXPECT_EQ(reply.headers.at("connection"), "close") << request;
            EXPECT_EQ(client.ReceiveUntilClosed(), "") << request;
        }
    }
}

} // namespace
} // namespace Tavrin::Server
