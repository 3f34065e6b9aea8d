#pragma once

#include "Engine/Foundation/Math.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Tavrin::Hosts {

// What the command line can set. What is left empty, the host chooses.
struct Options {
    std::string dataDir;
    std::optional<Engine::Vec2i> windowSize;
    std::string documentUrl;
    std::string updateHost;
    std::string privacySite;
    std::optional<std::uint64_t> seed;

    // Nothing after printing the help. Throws with a one-line reason when a flag is wrong.
    static std::optional<Options> Parse(int argc, const char* const* argv);
};

} // namespace Tavrin::Hosts
