/*
 * Formats each line into a local buffer and hands the sink a view that lasts only for that call.
 */
#include "Engine/Foundation/Log.h"

#include <fmt/format.h>

namespace Tavrin::Engine {

void Log::Write(LogLevel level, fmt::string_view format, fmt::format_args values) {
    fmt::memory_buffer line;
    fmt::vformat_to(fmt::appender(line), format, values);
    Get().sink.Write(level, {line.data(), line.size()});
}

} // namespace Tavrin::Engine
