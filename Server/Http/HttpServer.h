#pragma once

#include "Server/Http/Connection.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>

#include <unordered_map>
#include <vector>

namespace Tavrin::Server {

// Accepts connections and spreads them over a few network threads, each of which runs its own connections from start
// to end. No connection ever blocks its thread, so one that stalls costs only its socket and what it has sent. One
// client can hold only so many sockets; when descriptors run short, the connections that make the least progress make
// room for the next, and heads and bodies that wait for their last bytes share budgets of memory, which is given back
// once a crowd has gone.
class HttpServer {
public:
    // Enough for a household or an office behind one address, too few to run the server out of descriptors.
    static constexpr std::size_t DefaultConnectionsPerAddress = 256;

    struct Settings {
        // "HOST:PORT", where port 0 means any free one.
        std::string address;
        std::size_t connectionsPerAddress = DefaultConnectionsPerAddress;
        // Addresses of proxies of ours. Their connections are not capped, and they name the client they forward for.
        std::vector<std::string> trustedProxies;
    };

    // Throws when the address cannot be listened on, a proxy is not an address, or the limit of open files leaves too
    // few for clients.
    explicit HttpServer(const Settings& settings);

    // The port that it listens on.
    std::uint16_t Port() const { return acceptor.local_endpoint().port(); }

    // Returns after SIGTERM or SIGINT, once the requests that had begun are answered. The handler is called on any of
    // the network threads.
    void Run(Handler requestHandler);

private:
    using Context = boost::asio::io_context;
    using WorkGuard = boost::asio::executor_work_guard<Context::executor_type>;

    static std::vector<std::unique_ptr<Context>> MakeContexts();

    struct Entry {
        std::shared_ptr<Connection> connection;
        std::string client; // the key that the cap counts it by
    };

    void Accept();
    void Admit(Connection::Socket socket);
    void AcceptWhenRoom();
    void PauseAccepting(std::chrono::milliseconds pause);
    void CloseFurthestBehind(std::size_t needed, std::size_t batch);
    // How many connections clients may hold: the limit of open files, less those kept for the server's own use.
    static std::size_t ClientRoom();
    void Forget(Connection* closed);
    void GiveBackWhenManyHaveClosed();
    void Stop();
    void EndIfDone();

    // The first also accepts, catches the signals and keeps the list of connections; it runs on the caller's thread.
    std::vector<std::unique_ptr<Context>> contexts = MakeContexts();
    std::size_t nextContext = 0;
    boost::asio::ip::tcp::acceptor acceptor{*contexts.front()};
    boost::asio::signal_set signals{*contexts.front(), SIGTERM, SIGINT};
    boost::asio::steady_timer timer{*contexts.front()};
    boost::asio::steady_timer givingBack{*contexts.front()};
    std::size_t closedSinceGivingBack = 0;
    Handler handler;
    std::size_t connectionsPerAddress;
    std::vector<std::string> trustedProxies; // as `Address::Write` writes peers' addresses
    // Before the connections, which give their shares back to them as they go.
    BodyBudget heads;
    BodyBudget bodies;
    std::unordered_map<Connection*, Entry> connections;
    std::unordered_map<std::string, std::size_t> connectionsFrom;
};

} // namespace Tavrin::Server
