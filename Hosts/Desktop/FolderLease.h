#pragma once

#include "Engine/Platform/Storage.h"

#include <filesystem>

namespace Tavrin::Hosts {

// Lets copies of the game that run at once on one data folder take turns with it. The copy that holds the folder has a
// lock on a file in it, which the system lets go of when the process ends, however it ends, so that a copy that crashed
// never locks the player out. A copy that wants the folder leaves a marker file beside the lock until it has the lock;
// the holder lets go as soon as it sees the marker, and the copy that takes the lock removes the marker.
class FolderLease {
public:
    static constexpr const char* LockName = "owner.lock";
    static constexpr const char* MarkerName = "owner.wanted";

    // Holds the folder at once when no other copy does. Throws when the lock file cannot be made.
    explicit FolderLease(const std::filesystem::path& folder);
    FolderLease(const FolderLease&) = delete;
    FolderLease& operator=(const FolderLease&) = delete;
    ~FolderLease();

    Engine::Storage::Lease Check();
    void Take();

private:
    bool TryLock() const;
    void Hold();
    void LeaveMarker() const;

    int descriptor;
    std::filesystem::path marker;
    Engine::Storage::Lease state = Engine::Storage::Lease::HeldElsewhere;
};

} // namespace Tavrin::Hosts
