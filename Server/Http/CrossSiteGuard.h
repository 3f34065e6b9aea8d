#pragma once

#include "Server/Http/Messages.h"

#include <optional>

namespace Tavrin::Server {

// Keeps pages on other sites from making their visitors' browsers call the API. A browser names the page's site in
// `Origin` and lets any page post a form or a plain text body without asking first, but never lets it send JSON
// elsewhere unasked. So a call is read only when its body is declared as JSON and it comes from no other site: from
// the site it was sent to, from one of the sites named in the settings, or from a program that sends no `Origin`. A
// browser asks first whether a named site may send JSON, and lets its page read the answer only when the answer names
// that site.
class CrossSiteGuard {
public:
    // Such as "https://arena.example", as a browser writes it.
    explicit CrossSiteGuard(std::vector<std::string> allowedOrigins);

    // Nothing where the call may go ahead.
    std::optional<Answer> Refusal(const Request& request) const;

    // The request's `Origin` where it is one of the sites named in the settings, as the answer has to repeat it.
    std::optional<std::string> NamedOrigin(const Request& request) const;

private:
    bool IsAllowed(std::string_view origin, std::string_view host) const;

    std::vector<std::string> allowedOrigins; // in lower case, without a final slash
};

} // namespace Tavrin::Server
