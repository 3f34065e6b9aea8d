#pragma once

#include "Engine/Foundation/Event.h"
#include "Engine/Platform/Storage.h"
#include "Scripts/Data/PlayerProfile.h"

#include <optional>
#include <string>
#include <string_view>

namespace Tavrin::Data {

// Keeps the one profile of a run of the game and its file. The profile never moves, so a reference to it stays good for
// as long as the game runs. A failure is logged and never reaches the caller; a write that the device refuses is tried
// again until it succeeds (`Engine::PendingSaves`), and a file that cannot be read is moved aside before anything is
// written in its place.
//
// Copies of the game that run at once on one device share the file, and only the copy that holds the device's storage
// saves: in the others a save changes nothing stored and sends nothing to the cloud, so two copies never pay one
// reward twice or save over each other's progress. A copy that takes the storage over reloads the profile. Which copy
// holds the storage is the storage's to say (`Engine::Storage::CheckLease`).
class ProfileService {
public:
    static constexpr const char* FileName = "profile.json";

    // Reads the file on the first call only.
    static PlayerProfile& Load();
    // Any other object than the shared profile is first copied into it.
    static void Save(const PlayerProfile& profile);
    // Adopts a cloud copy, without raising `OnSaved`. A text that is not a profile leaves the local one as it is.
    static PlayerProfile& ReplaceFromJson(std::string_view json);
    // Reads the file again into the shared profile: what another copy of the game stored while it held the storage.
    // No file gives a fresh profile.
    static PlayerProfile& Reload();

    // Lets the next call of `Load` read the file again, as at the start of a run of the game.
    static void Forget();

    static std::string FilePath();
    // There was a file when the game started, but the player got a fresh profile in its place.
    static bool WasUnreadable();

    // Raised after a failed write too.
    static inline Engine::Event<const PlayerProfile&> OnSaved;

private:
    static void ReadFile();
    static void Write();

    static inline std::optional<PlayerProfile> cached;
    static inline bool wasUnreadable = false;
    static inline bool mustMoveFileAside = false;
};

} // namespace Tavrin::Data
