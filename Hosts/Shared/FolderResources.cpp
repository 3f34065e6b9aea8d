/*
 * Reads a whole file under the folder as raw bytes.
 */
#include "Hosts/Shared/FolderResources.h"

#include <fstream>
#include <sstream>

namespace Tavrin::Hosts {

std::optional<std::string> FolderResources::Read(const std::string& path) {
    const std::ifstream file(folder / path, std::ios::binary);
    std::ostringstream bytes;
    // Inserting no characters also sets the failbit, so an empty file gives nothing, like a
    // missing one.
    if (!(bytes << file.rdbuf()))
        return std::nullopt;
    return bytes.str();
}

} // namespace Tavrin::Hosts
