#include "Server/Http/HttpServer.h"
#include "Tests/ServerProcess/HttpClient.h"

#include <gtest/gtest.h>

#include <csignal>
#include <list>
#include <thread>

namespace Tavrin::Server {
namespace {

// A household's devices behind one address.
constexpr int ConnectionsOfOneHost = 4;

// The library on its own, as a program other than ours would set it up: its defaults have to serve.
TEST(HttpServer, ServesClientsWithItsDefaultSettings) {
    HttpServer server({.address = "127.0.0.1:0"});
    std::jthread running([&server] {
        server.Run([](const Request&, const Responder& respond) { respond(Response::From(Answer::Ok({}))); });
    });

    std::vector<int> statuses;
    {
        std::list<Tests::HttpClient> held;
        for (int i = 0; i < ConnectionsOfOneHost; ++i) {
            try {
                statuses.push_back(held.emplace_back(server.Port()).Post("/api/leaderboard.php", "{}").status);
            } catch (const Tests::HttpClient::Failure&) {
                statuses.push_back(0);
            }
        }
    }
    kill(getpid(), SIGTERM);
    EXPECT_EQ(statuses, std::vector<int>(ConnectionsOfOneHost, 200));
}

} // namespace
} // namespace Tavrin::Server
