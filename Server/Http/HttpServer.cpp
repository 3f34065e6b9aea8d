#include "Server/Http/HttpServer.h"

#include "Server/Support/Log.h"

#include <boost/asio/post.hpp>

#include <algorithm>
#include <charconv>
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

HttpServer::HttpServer(const std::string& address) {
    try {
        acceptor = tcp::acceptor(*contexts.front(), Resolve(*contexts.front(), address));
    } catch (const std::exception& error) {
        throw std::runtime_error("cannot listen on " + address + ": " + error.what());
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
            timer.expires_after(AcceptRetryPause);
            timer.async_wait([this](error_code) { Accept(); });
            return;
        }

        const auto connection = Connection::Open(std::move(socket), handler, [this](Connection* closed) {
            asio::post(*contexts.front(), [this, closed] {
                connections.erase(closed);
                EndIfDone();
            });
        });
        connections.emplace(connection.get(), connection);
        Accept();
    });
}

void HttpServer::Stop() {
    acceptor.close();
    Log("stopping");
    for (const auto& [key, connection] : connections)
        connection->Finish();

    timer.expires_after(StopGrace);
    timer.async_wait([this](error_code) {
        for (const auto& [key, connection] : connections)
            connection->GiveUp();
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
