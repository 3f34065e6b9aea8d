/*
 * Mounts a tmpfs of limited size over a folder, in a mount namespace that the calling thread
 * enters, and can fill it up. The folder is made first, so it remains as an ordinary one when a
 * step fails. The reason for the failure is kept as text, which also decides whether the
 * destructor unmounts. The thread stays in its new namespace afterwards.
 */
#include "Tests/ServerProcess/SmallDisk.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace Tavrin::Tests {
namespace {

// Large pieces fill most of the disk quickly; the smallest that the file system hands out takes the rest.
constexpr std::array<std::size_t, 2> FillPieces{1 << 20, 4096};

std::string Failed(const char* step) {
    return std::string(step) + ": " + std::strerror(errno);
}

} // namespace

SmallDisk::SmallDisk(std::uintmax_t bytes) : folder(parent.Path() / "disk") {
    std::filesystem::create_directory(folder);
    // Private from the root down, so that the mount below stays in this namespace.
    if (unshare(CLONE_NEWNS) != 0) {
        refusal = Failed("a mount namespace of its own");
        return;
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        refusal = Failed("private mounts");
        return;
    }
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    if (mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
        refusal = Failed("a tmpfs");
}

SmallDisk::~SmallDisk() {
    // Detaching works even while files on the disk are open. It comes before `parent` is
    // destroyed, which removes the folder underneath.
    if (refusal.empty())
        umount2(folder.c_str(), MNT_DETACH);
}

std::uintmax_t SmallDisk::Available() const {
    struct statvfs disk {};
    if (statvfs(folder.c_str(), &disk) != 0)
        throw std::runtime_error(Failed("the room on the disk"));
    // Blocks are counted in units of f_frsize: 256 of 4096 bytes are 1048576.
    return std::uintmax_t{disk.f_bavail} * disk.f_frsize;
}

std::uintmax_t SmallDisk::Fill(const std::filesystem::path& name, std::uintmax_t leaving) const {
    const int file = open((folder / name).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (file < 0)
        throw std::runtime_error(Failed("a file to fill the disk with"));
    const std::vector<char> zeros(FillPieces.front());
    std::uintmax_t taken = 0;
    for (const std::size_t piece : FillPieces) {
        // A write may take only part of a piece, so what it returns is counted; the next one then
        // fails and the smaller pieces follow.
        for (ssize_t written = 0; (written = write(file, zeros.data(), piece)) > 0;)
            taken += static_cast<std::uintmax_t>(written);
    }
    // Kept from the last write, before the calls below can overwrite it.
    const int stopped = errno;
    const off_t end = lseek(file, 0, SEEK_END);
    // The file may have had content before, so the cut is measured from its end and is never more
    // than this call added: 3 MiB taken with 1 MiB to leave returns 2 MiB.
    const bool givenBack = leaving == 0 || ftruncate(file, end - static_cast<off_t>(std::min(leaving, taken))) == 0;
    close(file);
    if (stopped != ENOSPC)
        throw std::runtime_error("filling the disk stopped short: " + std::string(std::strerror(stopped)));
    if (!givenBack)
        throw std::runtime_error(Failed("room given back"));
    return taken - std::min(leaving, taken);
}

} // namespace Tavrin::Tests
