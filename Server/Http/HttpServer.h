#pragma once

#include "Server/Http/Connection.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>

#include <unordered_map>
#include <vector>

namespace Tavrin::Server {

// Accepts connections and spreads them over a few network threads, each of which runs its own connections from start
// to end. No connection ever blocks its thread, so one that stalls costs only its socket.
class HttpServer {
public:
    // `address` is "HOST:PORT", where port 0 means any free one. Throws when it cannot be listened on.
    explicit HttpServer(const std::string& address);

    // Returns after SIGTERM or SIGINT, once the requests that had begun are answered. The handler is called on any of
    // the network threads.
    void Run(Handler requestHandler);

private:
    using Context = boost::asio::io_context;
    using WorkGuard = boost::asio::executor_work_guard<Context::executor_type>;

    static std::vector<std::unique_ptr<Context>> MakeContexts();

    void Accept();
    void Stop();
    void EndIfDone();

    // The first also accepts, catches the signals and keeps the list of connections; it runs on the caller's thread.
    std::vector<std::unique_ptr<Context>> contexts = MakeContexts();
    std::size_t nextContext = 0;
    boost::asio::ip::tcp::acceptor acceptor{*contexts.front()};
    boost::asio::signal_set signals{*contexts.front(), SIGTERM, SIGINT};
    boost::asio::steady_timer timer{*contexts.front()};
    Handler handler;
    std::unordered_map<Connection*, std::shared_ptr<Connection>> connections;
};

} // namespace Tavrin::Server
