#pragma once

#include "Server/Http/Connection.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>

#include <unordered_map>
#include <vector>

namespace Tavrin::Server {

// Accepts connections and spreads them over a few network threads, each of which runs its own connections from start
// to end. No connection ever blocks its thread, so one that stalls costs only its socket. One address can hold only so
// many sockets, and when descriptors run short the connection that has been idle longest makes room for the next.
class HttpServer {
public:
    struct Settings {
        // "HOST:PORT", where port 0 means any free one.
        std::string address;
        std::size_t connectionsPerAddress = 0;
        // Addresses of proxies of ours. Their connections are not capped, and they name the client they forward for.
        std::vector<std::string> trustedProxies;
    };

    // Throws when the address cannot be listened on, or a proxy is not an address.
    explicit HttpServer(const Settings& settings);

    // Returns after SIGTERM or SIGINT, once the requests that had begun are answered. The handler is called on any of
    // the network threads.
    void Run(Handler requestHandler);

private:
    using Context = boost::asio::io_context;
    using WorkGuard = boost::asio::executor_work_guard<Context::executor_type>;

    static std::vector<std::unique_ptr<Context>> MakeContexts();

    struct Entry {
        std::shared_ptr<Connection> connection;
        std::string address;
    };

    void Accept();
    void Admit(Connection::Socket socket);
    void MakeRoomIfShort();
    void CloseLongestIdle();
    void Forget(Connection* closed);
    void Stop();
    void EndIfDone();

    // The first also accepts, catches the signals and keeps the list of connections; it runs on the caller's thread.
    std::vector<std::unique_ptr<Context>> contexts = MakeContexts();
    std::size_t nextContext = 0;
    boost::asio::ip::tcp::acceptor acceptor{*contexts.front()};
    boost::asio::signal_set signals{*contexts.front(), SIGTERM, SIGINT};
    boost::asio::steady_timer timer{*contexts.front()};
    Handler handler;
    std::size_t connectionsPerAddress;
    std::vector<std::string> trustedProxies; // as connections write their peers' addresses
    std::unordered_map<Connection*, Entry> connections;
    std::unordered_map<std::string, std::size_t> connectionsFrom;
};

} // namespace Tavrin::Server
