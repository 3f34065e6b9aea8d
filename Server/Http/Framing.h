#pragma once

#include "Server/Support/Answer.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rules by which a request's head frames what follows it. A request that a proxy and this server would frame
// differently could smuggle a second one past the proxy, so such heads are refused before anything else is read.
namespace Tavrin::Server::Framing {

// As much of a parsed head as the rules look at.
struct Head {
    unsigned version = 11;                         // 10 for HTTP/1.0, 11 for HTTP/1.1
    std::vector<std::string_view> transferCodings; // one for each `Transfer-Encoding` field
    std::vector<std::string_view> hosts;           // the value of each `Host` field
};

// Whether a header line of the head that `received` begins with is continued on the next, which proxies and servers
// read differently.
bool HasFoldedLine(std::string_view received);

// Nothing where the head frames the request as we read it.
std::optional<Answer> Refusal(const Head& head, bool folded);

// The client that a proxy of ours names: the last address of its last `X-Forwarded-For` field, which is the one that
// the proxy wrote itself, with any port left off. Nothing where that is not an address.
std::optional<std::string> LastForwardedHop(const std::vector<std::string_view>& forwardedFor);

} // namespace Tavrin::Server::Framing
