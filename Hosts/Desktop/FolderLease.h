#pragma once

#include "Engine/Platform/Storage.h"

#include <filesystem>
#include <functional>
#include <string>

namespace Tavrin::Hosts {

// Lets copies of the game that run at once on one data folder take turns with it. The copy that holds the folder has a
// lock on a file in it, which the system lets go of when the process ends, however it ends, so that a copy that crashed
// never locks the player out. A copy that wants the folder leaves a marker file beside the lock, and holds a lock on
// the marker, until it has the folder; the holder lets go as soon as it sees a marker that a running copy stands
// behind, and the copy that takes the lock removes the marker. A marker that no copy holds, such as one left by a copy
// that was killed while it waited, or one that is not a file, asks for nothing. A copy that waits while nobody asks
// takes the folder itself as soon as the copy that held it has ended.
//
// A lock file that is there but cannot be opened (a folder of that name, a file of another user's) leaves this copy
// unable to tell whether another one writes, so it writes nothing and says why (`Lease::Unusable`). A lock file that
// cannot be made, because nothing can be made in the folder, stops no write, as no copy can write there either; it is
// made as soon as it can be.
class FolderLease {
public:
    static constexpr const char* LockName = "owner.lock";
    static constexpr const char* MarkerName = "owner.wanted";

    // Holds the folder at once when no other copy does.
    explicit FolderLease(const std::filesystem::path& folder);
    FolderLease(const FolderLease&) = delete;
    FolderLease& operator=(const FolderLease&) = delete;
    ~FolderLease();

    // Runs `beforeLettingGo` just before this copy lets another have the folder, while this copy still holds it.
    Engine::Storage::Lease Check(const std::function<void()>& beforeLettingGo = {});
    void Take();
    // Why the folder cannot be shared or asked for; empty while nothing is wrong.
    const std::string& Problem() const { return problem; }

private:
    bool OpenLock();
    bool TryLock() const;
    void Hold();
    bool SomeoneAsks() const;
    void LeaveMarker();
    void DropMarker();

    std::filesystem::path lockFile;
    std::filesystem::path marker;
    int descriptor = -1;
    int markerDescriptor = -1;
    bool locked = false;
    Engine::Storage::Lease state = Engine::Storage::Lease::Held;
    std::string problem;
};

} // namespace Tavrin::Hosts
