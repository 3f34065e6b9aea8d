#pragma once

#include "Server/Http/Messages.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

namespace Tavrin::Server {

// One client's socket, as the server sees it: requests are read, handled and answered one at a time until either side
// closes it or the client stalls. Lives on one network thread, but may be told from any thread to finish or give up. An
// interface, so that only one file compiles Beast.
class Connection {
public:
    using Socket = boost::asio::basic_stream_socket<boost::asio::ip::tcp, boost::asio::io_context::executor_type>;

    // The caller keeps the connection alive until `onClosed` is called, which is never before this returns.
    static std::shared_ptr<Connection> Open(Socket socket, const Handler& handler,
                                            std::function<void(Connection*)> onClosed);

    virtual ~Connection() = default;

    // Closes now if idle, otherwise after the request that has begun.
    virtual void Finish() = 0;

    // Stops waiting for the client. A request that is being handled still gets its answer.
    virtual void GiveUp() = 0;
};

} // namespace Tavrin::Server
