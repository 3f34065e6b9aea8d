#include "Hosts/Desktop/FolderLease.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace Tavrin::Hosts {

using Lease = Engine::Storage::Lease;

namespace {

std::string Describe(int error, const std::filesystem::path& path) {
    return std::system_error(error, std::generic_category(), path.string()).what();
}

bool IsRegularFile(int descriptor) {
    struct stat status {};
    return fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

// Whether the name still leads to the open file: another copy may have removed it, or put another in its place.
bool StillNamed(int descriptor, const std::filesystem::path& path) {
    struct stat open {};
    struct stat named {};
    return fstat(descriptor, &open) == 0 && lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

} // namespace

FolderLease::FolderLease(const std::filesystem::path& folder)
    : lockFile(folder / LockName), marker(folder / MarkerName) {
    if (!OpenLock())
        return;
    if (TryLock())
        Hold();
    else
        state = Lease::HeldElsewhere;
}

FolderLease::~FolderLease() {
    DropMarker();
    if (descriptor >= 0)
        close(descriptor);
}

Lease FolderLease::Check(const std::function<void()>& beforeLettingGo) {
    if (!OpenLock())
        return state;
    if (state == Lease::Held && !locked) {
        // The lock file has only now been made.
        if (TryLock())
            Hold();
        else
            state = Lease::HeldElsewhere;
    } else if (state == Lease::Held) {
        if (SomeoneAsks()) {
            if (beforeLettingGo)
                beforeLettingGo();
            flock(descriptor, LOCK_UN);
            locked = false;
            state = Lease::HeldElsewhere;
        }
    } else if (state == Lease::Asked) {
        // Another copy that asked at the same time may have taken the lock, and the marker with it.
        LeaveMarker();
        if (TryLock())
            Hold();
    } else if (!SomeoneAsks() && TryLock()) {
        Hold();
    } else if (state == Lease::Unusable) {
        state = Lease::HeldElsewhere;
    }
    return state;
}

void FolderLease::Take() {
    if (state == Lease::HeldElsewhere && OpenLock()) {
        state = Lease::Asked;
        problem.clear();
    }
    Check();
}

// Opened once, and tried again at every check until then.
bool FolderLease::OpenLock() {
    if (descriptor >= 0)
        return true;
    const int opened = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    const int error = errno;
    if (opened >= 0 && IsRegularFile(opened)) {
        descriptor = opened;
        problem.clear();
        return true;
    }
    if (opened >= 0)
        close(opened);
    struct stat status {};
    if (opened >= 0 || lstat(lockFile.c_str(), &status) == 0) {
        state = Lease::Unusable;
        problem = Describe(opened >= 0 ? EISDIR : error, lockFile);
    } else {
        // Nothing can be made in the folder, by this copy or another.
        state = Lease::Held;
        locked = false;
        problem.clear();
    }
    return false;
}

// A file system without locks has no other copies to tell apart, so there the folder is always held.
bool FolderLease::TryLock() const {
    return flock(descriptor, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
}

// A marker left by a copy that ended while it waited asks for nothing any more.
void FolderLease::Hold() {
    locked = true;
    state = Lease::Held;
    problem.clear();
    unlink(marker.c_str());
    DropMarker();
}

// A marker asks while a copy holds a lock on it. One that nobody holds is removed; where locks are not kept, its being
// there is the question.
bool FolderLease::SomeoneAsks() const {
    struct stat status {};
    if (lstat(marker.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    const int opened = open(marker.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (opened < 0)
        return false;
    const bool asks = flock(opened, LOCK_SH | LOCK_NB) != 0;
    if (!asks)
        unlink(marker.c_str());
    close(opened);
    return asks;
}

// Left again at every check while this copy asks, in case another copy removed it meanwhile.
void FolderLease::LeaveMarker() {
    if (markerDescriptor >= 0 && StillNamed(markerDescriptor, marker))
        return;
    DropMarker();
    const int opened = open(marker.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, S_IRUSR | S_IWUSR);
    if (opened < 0 || !IsRegularFile(opened)) {
        problem = Describe(opened < 0 ? errno : EISDIR, marker);
        if (opened >= 0)
            close(opened);
        state = Lease::HeldElsewhere;
        return;
    }
    // Held for a moment by a copy that glances at it, or by another copy that asks: the next check tries again.
    if ((flock(opened, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) || !StillNamed(opened, marker)) {
        close(opened);
        return;
    }
    markerDescriptor = opened;
    problem.clear();
}

void FolderLease::DropMarker() {
    if (markerDescriptor < 0)
        return;
    if (StillNamed(markerDescriptor, marker))
        unlink(marker.c_str());
    close(markerDescriptor);
    markerDescriptor = -1;
}

} // namespace Tavrin::Hosts
