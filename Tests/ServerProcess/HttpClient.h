#pragma once

#include <chrono>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Tavrin::Tests {

struct HttpReply {
    int status = 0;
    std::map<std::string, std::string> headers; // by their names in lower case
    std::string body;
};

// One blocking connection to a port on loopback, 127.0.0.1 or, from an IPv6 source, ::1. It sends exactly the bytes it
// is given, however wrong, and understands only answers that state their length.
class HttpClient {
public:
    // Thrown when the connection is refused, lost, or silent for a minute.
    struct Failure : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    static constexpr std::chrono::seconds DefaultPatience{60};

    explicit HttpClient(int port);

    // From another host: `sourceAddress` is an address of this machine, such as "127.0.0.2" or "::1", or empty for the
    // usual IPv4 one.
    // Silence lasting `patience` counts as a failure. A `receiveBuffer` in bytes keeps the window that the server may
    // fill small, as a slow reader's is; 0 leaves it to the system.
    HttpClient(int port, const std::string& sourceAddress, std::chrono::seconds patience = DefaultPatience,
               int receiveBuffer = 0);

    // The `host`th address of loopback, from 1 for 127.0.0.1 up through the whole 127.0.0.0/8 range.
    static std::string Loopback(int host);
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    ~HttpClient();

    HttpReply Post(std::string_view path, std::string_view body);

    // `headers` are whole lines, each ending in "\r\n".
    HttpReply Get(std::string_view path, std::string_view headers = {});

    static std::string PostRequest(std::string_view path, std::string_view body);
    void Send(std::string_view bytes);
    HttpReply ReceiveHead();
    HttpReply Receive();

    // For waiting on many connections at once.
    int Descriptor() const { return descriptor; }

    // Does not wait.
    bool IsOpenAndSilent() const;

    // Waits for the server to hang up, and returns what it sent first.
    std::string ReceiveUntilClosed();

private:
    // False at the end of the stream.
    bool ReadMore();

    int descriptor;
    std::string received;
};

} // namespace Tavrin::Tests
