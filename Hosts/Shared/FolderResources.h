#pragma once

#include "Engine/Platform/ResourceFiles.h"

#include <filesystem>

namespace Tavrin::Hosts {

// Reads the resources from the folder that the build made.
class FolderResources final : public Engine::ResourceFiles {
public:
    explicit FolderResources(std::filesystem::path resourceFolder) : folder(std::move(resourceFolder)) {}

    std::optional<std::string> Read(const std::string& path) override;

private:
    std::filesystem::path folder;
};

} // namespace Tavrin::Hosts
