#pragma once

#include "Engine/Platform/Storage.h"

#include <filesystem>

namespace Tavrin::Hosts {

// Keeps the app's files in a folder on disk, where only their owner can read them. The folder is made by the first
// write. A crash or a power cut at any moment leaves each file whole, with either its old text or its new one.
class FileStorage final : public Engine::Storage {
public:
    explicit FileStorage(const std::filesystem::path& dataFolder) : folder(std::filesystem::absolute(dataFolder)) {}

    bool Exists(const std::string& name) const override;
    std::optional<std::string> Read(const std::string& name) const override;
    void Write(const std::string& name, std::string_view text) override;
    void Rename(const std::string& from, const std::string& to) override;
    std::string PathOf(const std::string& name) const override { return folder / name; }

private:
    std::filesystem::path folder;
};

} // namespace Tavrin::Hosts
