/*
 * Runs a small TCP server on a thread of its own. The constructor binds and listens before it
 * starts the thread, so a client can connect to Url as soon as the object exists. Serve takes one
 * connection at a time and either lets Answer send the fixed bytes and close it, or keeps it open
 * in `held`. HungUp reads that list from the test's thread, so both sides lock `holding`, while
 * the destructor joins the thread first and needs no lock.
 */
#include "Tests/Online/FakeServer.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace Tavrin::Tests {

namespace {

constexpr int Backlog = 64;
// Serve looks at `stopping` between polls, so this bounds how long the destructor waits for an
// idle server.
constexpr int PollMilliseconds = 20;
constexpr int ReadMilliseconds = 1000;

} // namespace

FakeServer::FakeServer(std::optional<std::string> bytes)
    : listener(socket(AF_INET, SOCK_STREAM, 0)), reply(std::move(bytes)) {
    // Port 0 lets the system choose a free port, and getsockname then reads back which one it was.
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
    socklen_t size = sizeof address;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(listener, Backlog) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("no port for the fake server");
    port = ntohs(address.sin_port);
    answering = std::thread(&FakeServer::Serve, this);
}

FakeServer::~FakeServer() {
    stopping = true;
    answering.join();
    for (const int connection : held)
        close(connection);
    close(listener);
}

// Reads away what each client sent, to see whether the end follows.
int FakeServer::HungUp() {
    const std::lock_guard lock(holding);
    int closed = 0;
    for (const int connection : held) {
        char bytes[4096];
        ssize_t count = 0;
        while ((count = recv(connection, bytes, sizeof bytes, MSG_DONTWAIT)) > 0) {
        }
        // Zero means that the client has closed its side, and later calls see it again. With
        // nothing to read from an open connection, recv gives -1, which does not count.
        closed += count == 0 ? 1 : 0;
    }
    return closed;
}

std::string FakeServer::Url() const {
    return "http://127.0.0.1:" + std::to_string(port) + "/";
}

void FakeServer::Serve() {
    while (!stopping) {
        pollfd waiting{.fd = listener, .events = POLLIN, .revents = 0};
        if (poll(&waiting, 1, PollMilliseconds) <= 0)
            continue;
        const int connection = accept(listener, nullptr, nullptr);
        if (connection < 0)
            continue;
        ++requests;
        if (reply) {
            Answer(connection);
        } else {
            const std::lock_guard lock(holding);
            held.push_back(connection);
        }
    }
}

// Reads until the client has sent its head, then answers and hangs up.
void FakeServer::Answer(int connection) const {
    std::string request;
    char bytes[4096];
    pollfd reading{.fd = connection, .events = POLLIN, .revents = 0};
    // The blank line that ends the head may be split between two reads, so the search covers
    // everything gathered so far.
    while (request.find("\r\n\r\n") == std::string::npos && poll(&reading, 1, ReadMilliseconds) > 0) {
        const ssize_t count = recv(connection, bytes, sizeof bytes, 0);
        if (count <= 0)
            break;
        request.append(bytes, static_cast<std::size_t>(count));
    }
    // Without MSG_NOSIGNAL, a client that has already gone would raise SIGPIPE and end the whole
    // test process.
    send(connection, reply->data(), reply->size(), MSG_NOSIGNAL);
    shutdown(connection, SHUT_RDWR);
    close(connection);
}

} // namespace Tavrin::Tests
