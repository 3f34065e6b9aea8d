/*
 * Makes a folder with a unique name, reads and writes files under it, and removes it with all its
 * content on destruction.
 */
#include "Tests/ServerProcess/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Tavrin::Tests {

TempFolder::TempFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "tavrin-XXXXXX").string();
    // Puts the unique letters in place of the X's in `name` itself.
    if (!mkdtemp(name.data()))
        throw std::system_error(errno, std::generic_category(), name);
    path = name;
}

TempFolder::~TempFolder() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

void TempFolder::Write(const std::filesystem::path& name, std::string_view bytes) const {
    std::filesystem::create_directories((path / name).parent_path());
    // Flushed here so that a full disk shows up as a failed write, not unnoticed at closing.
    if (!(std::ofstream(path / name, std::ios::binary) << bytes << std::flush))
        throw std::runtime_error("could not write " + name.string());
}

std::string TempFolder::Read(const std::filesystem::path& name) const {
    std::ostringstream bytes;
    // A file that cannot be opened reads as empty.
    bytes << std::ifstream(path / name, std::ios::binary).rdbuf();
    return bytes.str();
}

} // namespace Tavrin::Tests
