#include "Tests/Server/ServerTest.h"

#include <fmt/core.h>

namespace Tavrin::Server {
namespace {

using Tests::HttpClient;
using Tests::HttpReply;

constexpr const char* Named = "https://play.example";

class NamedSite : public ProgramTest {
protected:
    NamedSite() : ProgramTest({{"--allowed-origin", Named}}) {}

    HttpReply Exchange(const std::string& request) {
        HttpClient client(server.Port());
        client.Send(request);
        return client.Receive();
    }

    static std::string Preflight(const std::string& origin) {
        return fmt::format(
            "OPTIONS /api/leaderboard.php HTTP/1.1\r\nHost: localhost\r\nOrigin: {}\r\n"
            "Access-Control-Request-Method: POST\r\nAccess-Control-Request-Headers: content-type\r\n\r\n",
            origin);
    }
};

// A browser asks before a page on another site may send JSON, and shows the page the answer only where it names the
// page's site.
TEST_F(NamedSite, IsAnsweredWhenItsBrowserAsksAndMayReadWhatTheApiSays) {
    const HttpReply allowed = Exchange(Preflight(Named));
    EXPECT_EQ(allowed.status, 204);
    EXPECT_EQ(allowed.headers.at("access-control-allow-origin"), Named);
    EXPECT_EQ(allowed.headers.at("access-control-allow-methods"), "POST");
    EXPECT_EQ(allowed.headers.at("access-control-allow-headers"), "Content-Type");

    const std::string call = fmt::format("POST /api/leaderboard.php HTTP/1.1\r\nHost: localhost\r\nOrigin: {}\r\n"
                                         "Content-Type: application/json\r\nContent-Length: 2\r\n\r\n{{}}",
                                         Named);
    const HttpReply answered = Exchange(call);
    EXPECT_EQ(answered.status, 200);
    EXPECT_EQ(answered.headers.at("access-control-allow-origin"), Named);
    EXPECT_EQ(answered.headers.at("vary"), "Origin");

    for (const std::string origin : {"https://elsewhere.example", "http://play.example", "null"}) {
        const HttpReply refused = Exchange(Preflight(origin));
        EXPECT_EQ(refused.status, 405) << origin;
        EXPECT_FALSE(refused.headers.contains("access-control-allow-origin")) << origin;
    }
    // The server's own pages and programs never ask, and are told nothing about other sites.
    EXPECT_FALSE(Exchange(HttpClient::PostRequest("/api/leaderboard.php", "{}"))
                     .headers.contains("access-control-allow-origin"));
}

} // namespace
} // namespace Tavrin::Server
