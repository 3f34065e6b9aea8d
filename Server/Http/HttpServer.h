#pragma once

#include "Server/Http/Connection.h"

#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>

#include <unordered_map>

namespace Tavrin::Server {

// Accepts connections and runs them all on the calling thread. No connection ever blocks it, so one that stalls costs
// only its socket.
class HttpServer {
public:
    // `address` is "HOST:PORT", where port 0 means any free one. Throws when it cannot be listened on.
    explicit HttpServer(const std::string& address);

    // Returns after SIGTERM or SIGINT, once the requests that had begun are answered.
    void Run(Handler requestHandler);

private:
    void Accept();
    void Stop();
    void EndIfDone();

    boost::asio::io_context context;
    boost::asio::ip::tcp::acceptor acceptor{context};
    boost::asio::signal_set signals{context, SIGTERM, SIGINT};
    boost::asio::steady_timer timer{context};
    Handler handler;
    std::unordered_map<Connection*, std::shared_ptr<Connection>> connections;
};

} // namespace Tavrin::Server
