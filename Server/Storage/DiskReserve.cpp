/*
 * Holds disk space in a file of real blocks that can be deleted when the disk fills up. Release
 * gives the file up, and TryTake, meant to be called repeatedly, makes it again once there is
 * room. A flag keeps a run of failures to one log line.
 */
#include "Server/Storage/DiskReserve.h"

#include "Server/Support/Log.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

namespace Tavrin::Server {
namespace {

constexpr int MegabyteShift = 20;

} // namespace

DiskReserve::DiskReserve(std::filesystem::path reserveFile) : file(std::move(reserveFile)) {
    std::error_code ignored;
    // A file left by an earlier run goes first, so its room counts as free until TryTake claims
    // it.
    std::filesystem::remove(file, ignored);
}

bool DiskReserve::Release() {
    if (!held)
        return false;
    std::error_code failure;
    std::filesystem::remove(file, failure);
    // Cleared even if the removal failed, so that TryTake tries again.
    held = false;
    absenceLogged = true;
    Log(fmt::format("the disk is full: gave up the {} MB held in {}{}", Bytes >> MegabyteShift, file.string(),
                    failure ? ", which could not be removed: " + failure.message() : ""));
    return !failure;
}

void DiskReserve::TryTake() {
    if (held)
        return;
    // The margin must be free on top, so that taking the reserve does not itself fill the disk. An
    // empty string means success.
    const std::string refusal = FreeBytes() < Bytes + Margin ? fmt::format("the disk has less than {} MB free",
                                                                           (Bytes + Margin) >> MegabyteShift)
                                                             : Take();
    held = refusal.empty();
    if (held && absenceLogged)
        Log(fmt::format("the disk has room again: holding {} MB in {}", Bytes >> MegabyteShift, file.string()));
    else if (!held && !absenceLogged)
        Log(fmt::format("could not hold {} MB in {} ({}); trying again as the server writes", Bytes >> MegabyteShift,
                        file.string(), refusal));
    absenceLogged = !held;
}

std::string DiskReserve::Take() const {
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor < 0)
        return std::generic_category().message(errno);
    // Unlike a file of the same length with nothing written, this sets the disk's blocks aside at once.
    const int result = posix_fallocate(descriptor, 0, static_cast<off_t>(Bytes));
    ::close(descriptor);
    if (result == 0)
        return {};
    // A partly allocated file must not keep its room. The error is in the result, as
    // posix_fallocate does not set errno.
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return std::generic_category().message(result);
}

std::uintmax_t DiskReserve::FreeBytes() const {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    struct statvfs disk {};
    // A failed query counts as no room, so TryTake then takes nothing.
    if (statvfs(folder.c_str(), &disk) != 0)
        return 0;
    return std::uintmax_t{disk.f_bavail} * disk.f_frsize;
}

} // namespace Tavrin::Server
