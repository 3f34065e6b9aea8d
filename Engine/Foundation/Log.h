/*
 * Gives the engine static logging calls with one severity each. They gather their arguments and
 * pass them to a single Write, which formats the line and forwards it to the sink of the current
 * Log.
 */
#pragma once

#include "Engine/Foundation/Service.h"

#include <fmt/core.h>

#include <string_view>

namespace Tavrin::Engine {

enum class LogLevel { Info, Warning, Error };

// Where a host puts log lines.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

// Formats a line and hands it to the host at once.
class Log : public Service<Log> {
public:
    explicit Log(LogSink& logSink) : sink(logSink) {}

    // The format string is checked against the argument types at compile time.
    template <class... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... values) {
        Write(LogLevel::Info, format, fmt::make_format_args(values...));
    }

    template <class... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... values) {
        Write(LogLevel::Warning, format, fmt::make_format_args(values...));
    }

    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... values) {
        Write(LogLevel::Error, format, fmt::make_format_args(values...));
    }

private:
    // Takes type-erased arguments, so the formatting code is not repeated for every combination of
    // types.
    static void Write(LogLevel level, fmt::string_view format, fmt::format_args values);

    // Not owned: the sink must outlive this Log.
    LogSink& sink;
};

} // namespace Tavrin::Engine
