// Whatever the preferences file holds, the game starts with what it can read of it, and what it then saves is read
// back the same, with the game's own changes kept.

#include "Engine/Platform/Preferences.h"
#include "Engine/Foundation/Log.h"
#include "Engine/Platform/PendingSaves.h"
#include "Hosts/Headless/MemoryStorage.h"

#include <cstdio>
#include <cstdlib>

using namespace Tavrin;

namespace {

class Quiet final : public Engine::LogSink {
public:
    void Write(Engine::LogLevel, std::string_view) override {}
};

[[noreturn]] void Fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "%s:\n%s\n", what, text.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Quiet quiet;
    static Engine::Log log(quiet);
    Hosts::MemoryStorage storage;
    storage.Write(Engine::Preferences::FileName, {reinterpret_cast<const char*>(data), size});

    // Refused writes of the preferences wait here, as they do beside a running app.
    Engine::PendingSaves pending(storage);
    std::string saved;
    {
        const Engine::Preferences preferences(storage);
        Engine::Preferences::SetInt("sound", Engine::Preferences::GetInt("sound") + 1);
        Engine::Preferences::SetString("session", "token");
        Engine::Preferences::Flush();
        saved = storage.Read(Engine::Preferences::FileName).value();
    }
    const Engine::Preferences again(storage);
    if (Engine::Preferences::GetString("session") != "token")
        Fail("a preference that was set and saved was lost", saved);
    Engine::Preferences::Flush();
    if (storage.Read(Engine::Preferences::FileName).value() != saved)
        Fail("saved preferences changed when they were read back and saved", saved);
    return 0;
}
