/*
 * Decodes a whole Ogg Vorbis file from memory into interleaved 16-bit samples.
 */
#include "Hosts/Shared/Vorbis.h"

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>

#include <cstdlib>
#include <memory>

namespace Tavrin::Hosts {

std::optional<Samples> DecodeVorbis(std::string_view ogg) {
    Samples samples;
    short* decoded = nullptr;
    const int length =
        stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(ogg.data()), static_cast<int>(ogg.size()),
                                 &samples.channels, &samples.rate, &decoded);
    // The decoder allocates with malloc, so free must release it, on the early return too.
    const std::unique_ptr<short, decltype(&std::free)> owner(decoded, std::free);
    if (length <= 0 || samples.channels > 2)
        return std::nullopt;
    // The length counts samples per channel: 1000 in stereo give 2000 values.
    samples.values.assign(decoded, decoded + std::ptrdiff_t{length} * samples.channels);
    return samples;
}

} // namespace Tavrin::Hosts
