#pragma once

#include <string_view>

namespace Tavrin::Server {

// Writes one time-stamped line to standard error, from any thread. Bytes that are not printable ASCII become '?',
// so that nothing a client sends can forge a line.
void Log(std::string_view message);

} // namespace Tavrin::Server
