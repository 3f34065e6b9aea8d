#pragma once

#include <filesystem>
#include <string>

namespace Tavrin::Hosts::Folders {

// "../share/tavrin-arena" from the program, whatever the working directory.
std::filesystem::path Resources();

// The game's place in the user's data folder. Throws when the user has none.
std::filesystem::path UserData();

// The "file://" address of an absolute path.
std::string AddressOf(const std::filesystem::path& path);

} // namespace Tavrin::Hosts::Folders
