#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Tavrin::Tests {

// A new, empty folder that is removed with everything in it when this goes.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const std::filesystem::path& Path() const { return path; }

    // Makes the folders on the way.
    void Write(const std::filesystem::path& name, std::string_view bytes) const;

    // Empty for a missing file.
    std::string Read(const std::filesystem::path& name) const;

private:
    std::filesystem::path path;
};

} // namespace Tavrin::Tests
