#pragma once

#include "Engine/Foundation/Event.h"
#include "Engine/Foundation/Routine.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Tavrin::Core {

// Asks the update host, once in a run of the game, whether a newer version has been published. A scene reload neither
// repeats the check nor cuts it off.
class UpdateService {
public:
    struct Info {
        int versionCode = 0;
        std::string versionName;
        std::string url; // Absolute.
        std::string notes;
        std::int64_t size = 0; // In bytes; unknown unless it is positive.
        bool required = false;
    };

    // A deployment setting, without a trailing "/". No check is made while it is empty.
    static std::string Host();
    // 0 when it cannot be told, which skips the check.
    static int InstalledVersionCode();

    static void Check();
    // A check of an earlier run of the game in this process ended with it.
    static void Forget() {
        checkStarted = false;
        available.reset();
    }
    // What the update host's `document` announces to version `installed`: nothing unless it can be read and names a
    // newer version. A relative address is taken to lie under `host`.
    static std::optional<Info> Read(const std::string& host, int installed, const std::string& document);
    static const std::optional<Info>& Available() { return available; }
    // Opens the announced address, if there is one.
    static void Download();

    static inline Engine::Event<const Info&> OnUpdateAvailable;

private:
    static Engine::Routine CheckRoutine(std::string host, int installed);

    static bool checkStarted;
    static std::optional<Info> available;
};

} // namespace Tavrin::Core
