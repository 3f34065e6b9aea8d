#pragma once

#include "Engine/Foundation/Log.h"

#include <cstdio>

namespace Tavrin::Hosts {

// Writes each log line to standard error as it happens.
class TerminalLog final : public Engine::LogSink {
public:
    void Write(Engine::LogLevel level, std::string_view line) override {
        using enum Engine::LogLevel;
        const char* prefix = level == Error ? "error: " : level == Warning ? "warning: " : "";
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    }
};

} // namespace Tavrin::Hosts
