#include "Server/Http/HttpServer.h"

#include "Server/Support/Log.h"

#include <charconv>
#include <sstream>

namespace Tavrin::Server {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using boost::system::error_code;

// Accepting fails when the process is out of descriptors, and would fail again at once.
constexpr std::chrono::milliseconds AcceptRetryPause{100};

// How long a stopping server waits for clients that are still sending or receiving.
constexpr std::chrono::seconds StopGrace{5};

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

HttpServer::HttpServer(const std::string& address) {
    try {
        acceptor = tcp::acceptor(context, Resolve(context, address));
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

    // While every request is with a worker, the context has nothing of its own to wait for.
    const auto keepRunning = asio::make_work_guard(context);
    context.run();
}

void HttpServer::Accept() {
    acceptor.async_accept(context, [this](error_code error, Connection::Socket socket) {
        if (!acceptor.is_open())
            return;
        if (error) {
            Log("could not accept a connection: " + error.message());
            timer.expires_after(AcceptRetryPause);
            timer.async_wait([this](error_code) { Accept(); });
            return;
        }

        const auto connection = Connection::Open(std::move(socket), handler, [this](Connection* closed) {
            connections.erase(closed);
            EndIfDone();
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
    if (!acceptor.is_open() && connections.empty())
        context.stop();
}

} // namespace Tavrin::Server
