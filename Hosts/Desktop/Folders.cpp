#include "Hosts/Desktop/Folders.h"

#include <SDL2/SDL.h>
#include <fmt/core.h>

#include <memory>
#include <stdexcept>

namespace Tavrin::Hosts::Folders {
namespace {

constexpr const char* FolderName = "tavrin-arena";

// Owns the string that SDL allocated, so that it is freed on return and on a throw alike.
std::filesystem::path TakePath(char* found, const std::string& failure) {
    const std::unique_ptr<char, decltype(&SDL_free)> owner(found, SDL_free);
    if (!found)
        throw std::runtime_error(failure + ": " + SDL_GetError());
    return found;
}

} // namespace

std::filesystem::path Resources() {
    // The ".." is folded without touching the disk: "/opt/t/bin/" gives
    // "/opt/t/share/tavrin-arena".
    return (TakePath(SDL_GetBasePath(), "cannot find the program's folder") / "../share" / FolderName)
        .lexically_normal();
}

std::filesystem::path UserData() {
    return TakePath(SDL_GetPrefPath(nullptr, FolderName), "no folder to keep progress in; name one with --data-dir");
}

std::string AddressOf(const std::filesystem::path& path) {
    std::string address = "file://";
    for (const char byte : path.native()) {
        // A plain char may be negative, so the byte is made unsigned first: a space becomes "%20",
        // and "é" in UTF-8 "%C3%A9".
        const auto code = static_cast<unsigned char>(byte);
        const bool isPlain =
            code < 0x80 && (SDL_isalnum(code) || std::string_view("/-._~").find(byte) != std::string_view::npos);
        address += isPlain ? std::string(1, byte) : fmt::format("%{:02X}", code);
    }
    return address;
}

} // namespace Tavrin::Hosts::Folders
