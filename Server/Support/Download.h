#pragma once

#include <string>

namespace Tavrin::Server {

// Fetches a small document over HTTP or HTTPS, blocking for a few seconds at most. Throws when that fails.
std::string Download(const std::string& url);

} // namespace Tavrin::Server
