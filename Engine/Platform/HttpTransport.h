#pragma once

#include <memory>
#include <optional>
#include <string>

namespace Tavrin::Engine {

// What the game asks a host to fetch.
struct HttpRequest {
    std::string url;
    std::optional<std::string> jsonBody; // With a body the request is a POST of "application/json", without one a GET.
    float timeoutSeconds = 0.0f;         // 0 waits for ever.
};

// How an exchange ended: an HTTP status and body, or why there was none.
struct HttpResponse {
    int status = 0; // 0 when the exchange failed below HTTP.
    std::string body;
    std::string transportError; // Why it did.

    bool IsSuccess() const { return status >= 200 && status < 300; }
    bool IsProtocolError() const { return status >= 400; }
    std::string ErrorText() const { return status == 0 ? transportError : "HTTP " + std::to_string(status); }
};

// A request under way. Destroying it abandons the request.
class HttpCall {
public:
    virtual ~HttpCall() = default;

    std::optional<HttpResponse> response; // Set by the transport when the exchange has ended.
};

// The host's HTTP client. It follows redirects and never blocks.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;

    // The response is never set before this returns.
    virtual std::unique_ptr<HttpCall> Send(const HttpRequest& request) = 0;
    // Called at the start of every frame, to move the transfers on and deliver those that have ended.
    virtual void Poll() = 0;
};

} // namespace Tavrin::Engine
