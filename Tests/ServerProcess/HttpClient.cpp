#include "Tests/ServerProcess/HttpClient.h"

#include <arpa/inet.h>
#include <fmt/core.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <utility>

namespace Tavrin::Tests {
namespace {

constexpr std::string_view LineEnd = "\r\n";
constexpr std::string_view HeadEnd = "\r\n\r\n";

HttpReply ParseHead(std::string_view head) {
    HttpReply reply{.status = std::stoi(std::string(head.substr(head.find(' ') + 1, 3)))};
    for (std::size_t end = head.find(LineEnd); end != std::string_view::npos;) {
        const std::size_t start = end + LineEnd.size();
        end = head.find(LineEnd, start);
        const std::string_view line = head.substr(start, end - start);
        std::string name(line.substr(0, line.find(": ")));
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        reply.headers[name] = line.substr(name.size() + 2);
    }
    return reply;
}

// Where a connection from `source` goes, and what it is bound to first.
struct Route {
    sockaddr_storage source{};
    sockaddr_storage destination{};
    socklen_t length = 0;
};

// An IPv6 source talks to the IPv6 address of loopback, any other to the IPv4 one. Nothing where the source is no
// address.
std::optional<Route> RouteFrom(const std::string& source, int port) {
    const std::uint16_t destinationPort = htons(static_cast<std::uint16_t>(port));
    Route route;
    if (source.find(':') != std::string::npos) {
        auto& from = reinterpret_cast<sockaddr_in6&>(route.source);
        auto& to = reinterpret_cast<sockaddr_in6&>(route.destination);
        from.sin6_family = to.sin6_family = AF_INET6;
        to.sin6_port = destinationPort;
        to.sin6_addr = in6addr_loopback;
        route.length = sizeof(sockaddr_in6);
        return inet_pton(AF_INET6, source.c_str(), &from.sin6_addr) == 1 ? std::optional(route) : std::nullopt;
    }
    auto& from = reinterpret_cast<sockaddr_in&>(route.source);
    auto& to = reinterpret_cast<sockaddr_in&>(route.destination);
    from.sin_family = to.sin_family = AF_INET;
    to.sin_port = destinationPort;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    route.length = sizeof(sockaddr_in);
    const bool readable = source.empty() || inet_pton(AF_INET, source.c_str(), &from.sin_addr) == 1;
    return readable ? std::optional(route) : std::nullopt;
}

} // namespace

HttpClient::HttpClient(int port) : HttpClient(port, "") {}

std::string HttpClient::Loopback(int host) {
    in_addr address{htonl(INADDR_LOOPBACK + static_cast<std::uint32_t>(host) - 1)};
    std::array<char, INET_ADDRSTRLEN> text{};
    return inet_ntop(AF_INET, &address, text.data(), text.size());
}

HttpClient::HttpClient(int port, const std::string& sourceAddress, std::chrono::seconds patience, int receiveBuffer)
    : descriptor(-1) {
    const std::optional<Route> route = RouteFrom(sourceAddress, port);
    if (route)
        descriptor = socket(route->destination.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        throw Failure(fmt::format("could not make a connection to port {} from {}", port, sourceAddress));
    const timeval wait{.tv_sec = patience.count()};
    setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    // Before the connect, since the window is offered in the handshake.
    if (receiveBuffer > 0)
        setsockopt(descriptor, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);

    // A port bound before connecting is held against every connection of the machine until its time-wait ends, so
    // a test that opens thousands from other addresses of loopback would leave none for anyone else. Deferred to the
    // connect, the port only has to be free for this one destination.
    const int deferPort = 1;
    setsockopt(descriptor, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &deferPort, sizeof deferPort);

    const auto* source = reinterpret_cast<const sockaddr*>(&route->source);
    const bool bound = sourceAddress.empty() || bind(descriptor, source, route->length) == 0;
    if (!bound || connect(descriptor, reinterpret_cast<const sockaddr*>(&route->destination), route->length) != 0) {
        close(descriptor);
        throw Failure(fmt::format("could not connect to port {} from {}", port, sourceAddress));
    }
}

HttpClient::~HttpClient() {
    close(descriptor);
}

HttpReply HttpClient::Post(std::string_view path, std::string_view body) {
    Send(PostRequest(path, body));
    return Receive();
}

HttpReply HttpClient::Get(std::string_view path, std::string_view headers) {
    Send(fmt::format("GET {} HTTP/1.1\r\nHost: localhost\r\n{}\r\n", path, headers));
    return Receive();
}

std::string HttpClient::PostRequest(std::string_view path, std::string_view body) {
    return fmt::format("POST {} HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/json\r\n"
                       "Content-Length: {}\r\n\r\n{}",
                       path, body.size(), body);
}

void HttpClient::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = send(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0)
            throw Failure("the connection was lost while sending");
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
}

HttpReply HttpClient::ReceiveHead() {
    while (received.find(HeadEnd) == std::string::npos) {
        if (!ReadMore())
            throw Failure("the connection was closed without an answer");
    }
    const std::size_t length = received.find(HeadEnd);
    HttpReply reply = ParseHead(std::string_view(received).substr(0, length));
    received.erase(0, length + HeadEnd.size());
    return reply;
}

HttpReply HttpClient::Receive() {
    HttpReply reply = ReceiveHead();
    const auto stated = reply.headers.find("content-length");
    const std::size_t length = stated == reply.headers.end() ? 0 : std::stoul(stated->second);
    while (received.size() < length) {
        if (!ReadMore())
            throw Failure("the connection was closed in the middle of an answer");
    }
    reply.body = received.substr(0, length);
    received.erase(0, length);
    return reply;
}

bool HttpClient::IsOpenAndSilent() const {
    pollfd watched{.fd = descriptor, .events = POLLIN};
    return poll(&watched, 1, 0) == 0;
}

std::string HttpClient::ReceiveUntilClosed() {
    while (ReadMore()) {
    }
    return std::exchange(received, {});
}

bool HttpClient::ReadMore() {
    std::array<char, 16384> chunk;
    const ssize_t count = recv(descriptor, chunk.data(), chunk.size(), 0);
    if (count < 0 && errno != ECONNRESET)
        throw Failure("the server stayed silent");
    if (count > 0)
        received.append(chunk.data(), static_cast<std::size_t>(count));
    return count > 0;
}

} // namespace Tavrin::Tests
