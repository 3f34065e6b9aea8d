#pragma once

#include "Engine/Platform/Storage.h"
#include "Hosts/Desktop/FolderLease.h"

#include <filesystem>
#include <optional>

namespace Tavrin::Hosts {

// Keeps the app's files in a folder on disk, where only their owner can read them. The folder is made by the first
// write. A crash or a power cut at any moment leaves each file whole, with either its old text or its new one.
// Storage that takes turns makes its folder at once, and writes only while it holds the folder (`FolderLease`).
class FileStorage final : public Engine::Storage {
public:
    enum class Sharing { Alone, TakingTurns };

    explicit FileStorage(const std::filesystem::path& dataFolder, Sharing sharing = Sharing::Alone);

    // The first time that this copy holds the folder, it removes the drafts that a copy stopped in the middle of a
    // write left behind: no other copy writes while this one holds the folder.
    Lease CheckLease() override;
    void TakeLease() override {
        if (lease)
            lease->Take();
    }
    std::string LeaseProblem() const override { return lease ? lease->Problem() : std::string(); }

    bool Exists(const std::string& name) const override;
    std::optional<std::string> Read(const std::string& name) const override;
    void Write(const std::string& name, std::string_view text) override;
    void Rename(const std::string& from, const std::string& to) override;
    std::string PathOf(const std::string& name) const override { return folder / name; }

private:
    void TryToMakeFolder();
    void FailUnlessHeld();
    void RemoveDrafts() const;

    std::filesystem::path folder;
    std::optional<FolderLease> lease;
    bool folderMade = false;
    bool draftsRemoved = false;
};

} // namespace Tavrin::Hosts
