#pragma once

#include "Server/Http/BodyBudget.h"
#include "Server/Http/Messages.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <chrono>

namespace Tavrin::Server {

// One client's socket, as the server sees it: requests are read, handled and answered one at a time until either side
// closes it or the client stalls. Lives on one network thread, but may be told from any thread to finish, to give up or
// to make room. Heads and bodies that have to wait for their last bytes take their memory from budgets that all
// connections share. An interface, so that only one file compiles Beast.
class Connection {
public:
    using Socket = boost::asio::basic_stream_socket<boost::asio::ip::tcp, boost::asio::io_context::executor_type>;
    using SteadyClock = std::chrono::steady_clock;

    // Who is at the other end.
    struct Peer {
        std::string address; // as text, such as "127.0.0.1"
        // A proxy of ours, whose last hop in `X-Forwarded-For` names the client.
        bool forwards = false;
    };

    // The caller keeps the connection alive until `onClosed` is called, which is never before this returns, and keeps
    // the budgets until every connection is closed.
    static std::shared_ptr<Connection> Open(Socket socket, Peer peer, const Handler& handler, BodyBudget& heads,
                                            BodyBudget& bodies, std::function<void(Connection*)> onClosed);

    virtual ~Connection() = default;

    // Closes now if idle, otherwise after the request that has begun.
    virtual void Finish() = 0;

    // Stops waiting for the client. A request that is being handled still gets its answer.
    virtual void GiveUp() = 0;

    // The moment up to which the client's progress has paid for its socket (see `Pace`): when it began to wait for a
    // request's head, or how far a body or an answer has kept to the least rate; the end of time while the server owes
    // it an answer. May be read from any thread.
    virtual SteadyClock::time_point PaidUntil() const = 0;

    // Whether it waits for a request's head, whether or not part of it has come. May be read from any thread.
    virtual bool AwaitsHead() const = 0;

    // Whether it has closed its socket, so that its place is on its way back to the server. May be read from any
    // thread.
    virtual bool HasClosed() const = 0;

    // Makes room for another client: closes if it is still behind when its thread gets to it, otherwise carries on.
    virtual void CloseIfBehind() = 0;
};

} // namespace Tavrin::Server
