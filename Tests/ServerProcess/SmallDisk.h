#pragma once

#include "Tests/ServerProcess/TempFolder.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace Tavrin::Tests {

// A file system of a few megabytes in memory, for a server that runs out of room. It is mounted in a mount namespace
// of this thread's own, which the processes started from it afterwards share and nobody else sees, and goes with this
// object. Mounting takes the rights of root; without them, Refusal says why and Folder is an ordinary folder.
class SmallDisk {
public:
    explicit SmallDisk(std::uintmax_t bytes);
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    ~SmallDisk();

    // Empty once mounted.
    const std::string& Refusal() const { return refusal; }
    const std::filesystem::path& Folder() const { return folder; }

    // Room left for an ordinary user's files.
    std::uintmax_t Available() const;

    // Appends to the file `name` until the disk refuses, however little is left, then gives back `leaving` bytes
    // of it, and returns how much it took.
    std::uintmax_t Fill(const std::filesystem::path& name, std::uintmax_t leaving = 0) const;

private:
    TempFolder parent;
    std::filesystem::path folder;
    std::string refusal;
};

} // namespace Tavrin::Tests
