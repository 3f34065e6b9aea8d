#include "Server/Http/CrossSiteGuard.h"

#include <algorithm>
#include <cctype>

namespace Tavrin::Server {
namespace {

constexpr std::string_view JsonType = "application/json";
constexpr std::string_view SchemeEnd = "://";

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Parameters such as a charset may follow the media type, which is compared without case.
bool IsJson(std::string_view contentType) {
    return Lower(TrimBlanks(contentType.substr(0, contentType.find(';')))) == JsonType;
}

struct Authority {
    std::string host;
    std::string port; // empty where none is written
};

// "HOST[:PORT]", where the host may be an IPv6 address in brackets.
Authority SplitAuthority(std::string_view text) {
    const std::size_t hostEnd = text.starts_with('[') ? text.find(']') + 1 : text.find(':');
    if (hostEnd == 0 || hostEnd >= text.size())
        return {Lower(text), ""};
    const std::string_view rest = text.substr(hostEnd);
    return {Lower(text.substr(0, hostEnd)), std::string(rest.starts_with(':') ? rest.substr(1) : rest)};
}

std::string DefaultPort(std::string_view scheme) {
    if (scheme == "http")
        return "80";
    return scheme == "https" ? "443" : "";
}

// The page's scheme is not known here, since a proxy may have taken off its TLS, so an origin matches a `Host` with
// the same name and the same port, where a port that is not written is the usual one of the origin's scheme.
bool NamesHost(std::string_view origin, std::string_view host) {
    const std::size_t schemeEnd = origin.find(SchemeEnd);
    if (schemeEnd == std::string_view::npos || host.empty())
        return false;
    const std::string scheme = Lower(origin.substr(0, schemeEnd));
    const std::string_view authority = origin.substr(schemeEnd + SchemeEnd.size());
    if (authority.find_first_of("/?#@") != std::string_view::npos)
        return false;

    Authority sender = SplitAuthority(authority);
    Authority receiver = SplitAuthority(host);
    for (Authority* side : {&sender, &receiver}) {
        if (side->port.empty())
            side->port = DefaultPort(scheme);
    }
    return !sender.host.empty() && sender.host == receiver.host && sender.port == receiver.port;
}

} // namespace

CrossSiteGuard::CrossSiteGuard(std::vector<std::string> origins) : allowedOrigins(std::move(origins)) {
    for (std::string& origin : allowedOrigins) {
        origin = Lower(TrimBlanks(origin));
        if (origin.ends_with('/'))
            origin.pop_back();
    }
}

std::optional<Answer> CrossSiteGuard::Refusal(const Request& request) const {
    if (!request.origin.empty() && !IsAllowed(request.origin, request.host))
        return Answer::Refusal(Status::Forbidden, "calls from another site are not accepted");
    if (!IsJson(request.contentType))
        return Answer::Refusal(Status::UnsupportedMediaType, "the body must be sent as application/json");
    return std::nullopt;
}

std::optional<std::string> CrossSiteGuard::NamedOrigin(const Request& request) const {
    const std::string_view origin = TrimBlanks(request.origin);
    if (origin.empty() ||
        std::find(allowedOrigins.begin(), allowedOrigins.end(), Lower(origin)) == allowedOrigins.end())
        return std::nullopt;
    return std::string(origin);
}

bool CrossSiteGuard::IsAllowed(std::string_view origin, std::string_view host) const {
    const std::string_view trimmed = TrimBlanks(origin);
    return NamesHost(trimmed, TrimBlanks(host)) ||
           std::find(allowedOrigins.begin(), allowedOrigins.end(), Lower(trimmed)) != allowedOrigins.end();
}

} // namespace Tavrin::Server
