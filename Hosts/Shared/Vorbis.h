#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace Tavrin::Hosts {

// A sound as 16-bit samples, its one or two channels interleaved.
struct Samples {
    int channels = 0;
    int rate = 0;
    std::vector<std::int16_t> values;
};

// Nothing when the data is damaged. For the game's own resources only: the decoder trusts what it reads.
std::optional<Samples> DecodeVorbis(std::string_view ogg);

} // namespace Tavrin::Hosts
