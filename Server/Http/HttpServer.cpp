#include "Server/Http/HttpServer.h"

#include "Server/Http/MakingRoom.h"

#include "Server/Support/Address.h"
#include "Server/Support/Log.h"
#include "Server/Support/Memory.h"

#include <boost/asio/post.hpp>
#include <fmt/core.h>
#include <sys/resource.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <sstream>
#include <thread>

namespace Tavrin::Server {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using boost::system::error_code;

// Accepting fails when the process is out of descriptors, and would fail again at once.
constexpr std::chrono::milliseconds AcceptRetryPause{100};

// How long a stopping server waits for clients that are still sending or receiving.
constexpr std::chrono::seconds StopGrace{5};

// Past this, the writing thread and the locks of the database are what a request waits for.
constexpr unsigned MaxNetworkThreads = 4;

// Descriptors kept from clients for the database, the site's files on their way in, downloads and the log.
constexpr rlim_t ReservedDescriptors = 256;
// Fewer than this many for clients is no server at all: a browser alone opens several connections at once.
constexpr std::size_t LeastClientRoom = 64;

// While descriptors are short, the connections are looked over at most this often, and each time enough of them are
// closed to leave this many free, so that a flood of new ones costs one look for many.
constexpr std::chrono::milliseconds SweepPause{10};
constexpr std::size_t SweepRoom = 64;

// Bodies waiting for their last bytes: a few hundred of the largest, or thousands of the usual.
constexpr std::size_t BodyBudgetBytes = std::size_t{32} << 20;
// Heads waiting for their end, which honest clients send whole: a thousand of the largest, or thousands cut short.
constexpr std::size_t HeadBudgetBytes = std::size_t{16} << 20;

// Once this many connections have closed, what they freed is given back to the system a moment later, which also
// gathers the closings that follow.
constexpr std::size_t GiveBackAfterClosed = 256;
constexpr std::chrono::seconds GiveBackPause{1};

tcp::endpoint Resolve(asio::io_context& context, std::string_view address) {
    const std::size_t colon = address.rfind(':');
    const std::string_view digits = colon == std::string_view::npos ? "" : address.substr(colon + 1);
    std::uint16_t port = 0;
    const auto [end, error] = std::from_chars(digits.begin(), digits.end(), port);
    if (colon == 0 || error != std::errc{} || end != digits.end())
        throw std::runtime_error("expected HOST:PORT");

    std::string_view host = address.substr(0, colon);
    if (host.starts_with('[') && host.ends_with(']'))
        host = host.substr(1, host.size() - 2);
    return *tcp::resolver(context).resolve(host, digits, tcp::resolver::numeric_service).begin();
}

} // namespace

std::vector<std::unique_ptr<asio::io_context>> HttpServer::MakeContexts() {
    std::vector<std::unique_ptr<Context>> made(std::clamp(std::thread::hardware_concurrency(), 1U, MaxNetworkThreads));
    for (auto& context : made)
        context = std::make_unique<Context>();
    return made;
}

HttpServer::HttpServer(const Settings& settings)
    : connectionsPerAddress(settings.connectionsPerAddress), heads(HeadBudgetBytes), bodies(BodyBudgetBytes) {
    if (const std::size_t room = ClientRoom(); room < LeastClientRoom)
        throw std::runtime_error(fmt::format("the limit of open files leaves {} for clients, and the server needs at "
                                             "least {}: raise it to {} or more (LimitNOFILE under systemd)",
                                             room, LeastClientRoom, ReservedDescriptors + LeastClientRoom));
    for (const std::string& proxy : settings.trustedProxies) {
        std::optional<std::string> address = Address::Parse(proxy);
        if (!address)
            throw std::runtime_error("the trusted proxy " + proxy + " is not an IP address");
        trustedProxies.push_back(*std::move(address));
    }
    try {
        acceptor = tcp::acceptor(*contexts.front(), Resolve(*contexts.front(), settings.address));
    } catch (const std::exception& error) {
        throw std::runtime_error("cannot listen on " + settings.address + ": " + error.what());
    }
}

void HttpServer::Run(Handler requestHandler) {
    handler = std::move(requestHandler);
    signals.async_wait([this](error_code, int) { Stop(); });
    Accept();

    std::ostringstream address;
    address << acceptor.local_endpoint();
    Log("listening on http://" + address.str());

    // While every request is with a worker, a context has nothing of its own to wait for.
    std::vector<WorkGuard> keepRunning;
    for (const auto& context : contexts)
        keepRunning.push_back(asio::make_work_guard(*context));
    std::vector<std::jthread> threads;
    for (auto context = std::next(contexts.begin()); context != contexts.end(); ++context)
        threads.emplace_back([&context = **context] { context.run(); });
    contexts.front()->run();
}

void HttpServer::Accept() {
    Context& home = *contexts[nextContext];
    nextContext = (nextContext + 1) % contexts.size();
    acceptor.async_accept(home, [this](error_code error, Connection::Socket socket) {
        if (!acceptor.is_open())
            return;
        if (error) {
            Log("could not accept a connection: " + error.message());
            CloseFurthestBehind(1, SweepRoom);
            return PauseAccepting(AcceptRetryPause);
        }
        Admit(std::move(socket));
        AcceptWhenRoom();
    });
}

// The descriptors kept from clients stay free: while connections fill the rest, new ones wait to be accepted until
// those that make the least progress have made room.
void HttpServer::AcceptWhenRoom() {
    const std::size_t room = ClientRoom();
    if (connections.size() < room)
        return Accept();
    CloseFurthestBehind(connections.size() - room + 1, connections.size() - room + SweepRoom);
    PauseAccepting(SweepPause);
}

void HttpServer::PauseAccepting(std::chrono::milliseconds pause) {
    timer.expires_after(pause);
    timer.async_wait([this](error_code) {
        if (acceptor.is_open())
            AcceptWhenRoom();
    });
}

std::size_t HttpServer::ClientRoom() {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<std::size_t>::max();
    return files.rlim_cur - std::min(files.rlim_cur, ReservedDescriptors);
}

// A client over its share is hung up on before it costs more than the accepting.
void HttpServer::Admit(Connection::Socket socket) {
    error_code error;
    const tcp::endpoint peer = socket.remote_endpoint(error);
    if (error)
        return;
    Connection::Peer from{.address = Address::Write(peer.address())};
    from.forwards = std::find(trustedProxies.begin(), trustedProxies.end(), from.address) != trustedProxies.end();
    std::string client = Address::ClientKey(from.address);
    std::size_t& held = connectionsFrom[client];
    if (held >= connectionsPerAddress && !from.forwards)
        return;

    ++held;
    const auto connection =
        Connection::Open(std::move(socket), std::move(from), handler, heads, bodies, [this](Connection* closed) {
            asio::post(*contexts.front(), [this, closed] { Forget(closed); });
        });
    connections.emplace(connection.get(), Entry{connection, std::move(client)});
}

// Each decides on its own thread, where it may turn out to have caught up.
void HttpServer::CloseFurthestBehind(std::size_t needed, std::size_t batch) {
    std::vector<Standing> standings;
    std::vector<Connection*> standing;
    standings.reserve(connections.size());
    standing.reserve(connections.size());
    for (const auto& [key, entry] : connections) {
        standings.push_back(
            {.closed = key->HasClosed(), .awaitsHead = key->AwaitsHead(), .paidUntil = key->PaidUntil()});
        standing.push_back(key);
    }
    for (const std::size_t slowest : FurthestBehind(standings, needed, batch, std::chrono::steady_clock::now()))
        standing[slowest]->CloseIfBehind();
}

void HttpServer::Forget(Connection* closed) {
    const auto entry = connections.find(closed);
    const auto count = connectionsFrom.find(entry->second.client);
    if (--count->second == 0)
        connectionsFrom.erase(count);
    connections.erase(entry);
    GiveBackWhenManyHaveClosed();
    EndIfDone();
}

void HttpServer::GiveBackWhenManyHaveClosed() {
    if (++closedSinceGivingBack != GiveBackAfterClosed)
        return;
    givingBack.expires_after(GiveBackPause);
    givingBack.async_wait([this](error_code error) {
        closedSinceGivingBack = 0;
        if (!error)
            GiveBackFreedMemory();
    });
}

void HttpServer::Stop() {
    acceptor.close();
    Log("stopping");
    for (const auto& [key, entry] : connections)
        entry.connection->Finish();

    timer.expires_after(StopGrace);
    timer.async_wait([this](error_code) {
        for (const auto& [key, entry] : connections)
            entry.connection->GiveUp();
    });
    EndIfDone();
}

void HttpServer::EndIfDone() {
    if (!acceptor.is_open() && connections.empty()) {
        for (const auto& context : contexts)
            context->stop();
    }
}

} // namespace Tavrin::Server
