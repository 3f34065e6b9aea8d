#pragma once

#include <string>
#include <vector>

namespace Tavrin::Server::Bench {

inline constexpr int Connections = 64;

struct Load {
    double perSecond = 0;
    std::vector<double> milliseconds; // for each request
    std::vector<std::string> answers;
};

// Posts each body once over kept-alive connections, each of which sends its next request when it has its answer.
// Throws on any other status than the one expected, so that a refusal cannot pass for speed.
Load RunLoad(int port, const std::string& path, const std::vector<std::string>& bodies, int expectedStatus);

} // namespace Tavrin::Server::Bench
