#include "Hosts/Desktop/FolderLease.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <system_error>

namespace Tavrin::Hosts {

using Lease = Engine::Storage::Lease;

FolderLease::FolderLease(const std::filesystem::path& folder)
    : descriptor(open((folder / LockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR)),
      marker(folder / MarkerName) {
    if (descriptor < 0)
        throw std::system_error(errno, std::generic_category(), folder / LockName);
    if (TryLock())
        Hold();
}

FolderLease::~FolderLease() {
    if (state == Lease::Asked)
        unlink(marker.c_str());
    close(descriptor);
}

Lease FolderLease::Check() {
    if (state == Lease::Held && access(marker.c_str(), F_OK) == 0) {
        flock(descriptor, LOCK_UN);
        state = Lease::HeldElsewhere;
    } else if (state == Lease::Asked) {
        // Another copy that asked at the same time may have taken the lock, and the marker with it.
        LeaveMarker();
        if (TryLock())
            Hold();
    }
    return state;
}

void FolderLease::Take() {
    if (state != Lease::HeldElsewhere)
        return;
    state = Lease::Asked;
    Check();
}

// A file system without locks has no other copies to tell apart, so there the folder is always held.
bool FolderLease::TryLock() const {
    return flock(descriptor, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

// A marker left by a copy that ended while it waited asks for nothing any more.
void FolderLease::Hold() {
    unlink(marker.c_str());
    state = Lease::Held;
}

void FolderLease::LeaveMarker() const {
    if (access(marker.c_str(), F_OK) == 0)
        return;
    if (const int made = open(marker.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR); made >= 0)
        close(made);
}

} // namespace Tavrin::Hosts
