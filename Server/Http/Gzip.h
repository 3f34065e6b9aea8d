/*
 * Packs bytes into one gzip stream, throwing where zlib fails.
 */
#pragma once

#include <string>
#include <string_view>

namespace Tavrin::Server {

std::string Gzip(std::string_view bytes);

} // namespace Tavrin::Server
