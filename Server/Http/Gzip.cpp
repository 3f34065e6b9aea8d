/*
 * Compresses a whole buffer in memory with a single call to zlib, at its highest level. The output
 * starts at the largest size it could need and is cut to what was written.
 */
#include "Server/Http/Gzip.h"

#define ZLIB_CONST
#include <zlib.h>

#include <memory>
#include <stdexcept>

namespace Tavrin::Server {
namespace {

// Adding 16 to the window size is how zlib is asked for a gzip header.
constexpr int WindowBits = MAX_WBITS + 16;

} // namespace

std::string Gzip(std::string_view bytes) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, WindowBits, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("compression could not start");
    // Set up only once the stream has started, so that zlib's state is freed on return and on the
    // throw below alike.
    const std::unique_ptr<z_stream, int (*)(z_stream*)> cleanup(&stream, deflateEnd);

    std::string packed(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<const Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    // With room for the worst case, one finishing call must reach the end of the stream, so any
    // other result is a failure.
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        throw std::runtime_error("compression failed");

    packed.resize(stream.total_out);
    packed.shrink_to_fit();
    return packed;
}

} // namespace Tavrin::Server
