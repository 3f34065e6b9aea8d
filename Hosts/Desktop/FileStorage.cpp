#include "Hosts/Desktop/FileStorage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace Tavrin::Hosts {
namespace {

constexpr std::size_t DraftSuffixLength = 6;

// Passes on what a system call returned, or throws why it failed.
template <class Result>
Result Checked(Result result, const std::string& path) {
    if (result < 0)
        throw std::system_error(errno, std::generic_category(), path);
    return result;
}

class OpenFile {
public:
    OpenFile(int opened, std::string filePath) : descriptor(Checked(opened, filePath)), path(std::move(filePath)) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() { close(descriptor); }

    std::string ReadAll() const {
        std::string text;
        std::array<char, 4096> chunk{};
        while (const ssize_t count = Checked(read(descriptor, chunk.data(), chunk.size()), path))
            text.append(chunk.data(), static_cast<std::size_t>(count));
        return text;
    }

    void WriteAll(std::string_view text) const {
        while (!text.empty())
            text.remove_prefix(static_cast<std::size_t>(Checked(write(descriptor, text.data(), text.size()), path)));
    }

    void FlushToDisk() const { Checked(fsync(descriptor), path); }

private:
    int descriptor;
    std::string path;
};

// Tells apart the refusals that the player can mend.
Engine::Storage::Refusal Refused(const std::system_error& failure) {
    using Fault = Engine::Storage::Fault;
    switch (failure.code().value()) {
    case ENOSPC:
    case EDQUOT:
        return {Fault::Full, failure.what()};
    case EACCES:
    case EPERM:
        return {Fault::NotAllowed, failure.what()};
    case EROFS:
        return {Fault::ReadOnly, failure.what()};
    default:
        return {Fault::Other, failure.what()};
    }
}

void MakePrivateFolder(const std::filesystem::path& folder) {
    if (std::filesystem::exists(folder))
        return;
    MakePrivateFolder(folder.parent_path());
    if (mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST)
        Checked(-1, folder);
}

} // namespace

FileStorage::FileStorage(const std::filesystem::path& dataFolder, Sharing sharing)
    : folder(std::filesystem::absolute(dataFolder)) {
    if (sharing == Sharing::TakingTurns) {
        TryToMakeFolder();
        lease.emplace(folder);
    }
}

// A folder that cannot be made yet is shared with nobody, as every write fails too, and says why; the lease is taken
// in it as soon as it can be made.
void FileStorage::TryToMakeFolder() {
    if (folderMade)
        return;
    try {
        MakePrivateFolder(folder);
        folderMade = true;
    } catch (const std::system_error&) {
    }
}

Engine::Storage::Lease FileStorage::CheckLease() {
    // The writes made as this copy lets go are this copy's last, and still its own.
    if (LettingGo())
        return Lease::Held;
    if (lease)
        TryToMakeFolder();
    const Lease state = lease ? lease->Check([this] { AboutToLetGo(); }) : Lease::Held;
    if (state == Lease::Held && !std::exchange(draftsRemoved, true))
        RemoveDrafts();
    return state;
}

// A draft is named as its file with a dot and six letters or digits after it (`Write`).
void FileStorage::RemoveDrafts() const {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        const std::size_t dot = name.rfind('.');
        const bool isDraft = dot != std::string::npos && name.size() - dot == DraftSuffixLength + 1 &&
                             name.substr(0, dot).ends_with(".json") &&
                             std::all_of(name.begin() + static_cast<std::ptrdiff_t>(dot) + 1, name.end(),
                                         [](unsigned char c) { return std::isalnum(c) != 0; });
        if (isDraft && entry.is_regular_file(error))
            unlink(entry.path().c_str());
    }
}

bool FileStorage::Exists(const std::string& name) const {
    return std::filesystem::exists(folder / name);
}

std::optional<std::string> FileStorage::Read(const std::string& name) const {
    if (!Exists(name))
        return std::nullopt;
    const std::string path = PathOf(name);
    return OpenFile(open(path.c_str(), O_RDONLY | O_CLOEXEC), path).ReadAll();
}

void FileStorage::Write(const std::string& name, std::string_view text) {
    FailUnlessHeld();
    try {
        MakePrivateFolder(folder);
        const std::string path = PathOf(name);

        // `mkostemp` picks a name that no other running copy of the game uses, and gives the file to its owner alone.
        std::string draftPath = path + ".XXXXXX";
        const OpenFile draft(mkostemp(draftPath.data(), O_CLOEXEC), path);
        try {
            draft.WriteAll(text);
            draft.FlushToDisk();
            Rename(draftPath, name);
        } catch (...) {
            unlink(draftPath.c_str());
            throw;
        }
    } catch (const std::system_error& failure) {
        throw Refused(failure);
    }
}

void FileStorage::Rename(const std::string& from, const std::string& to) {
    FailUnlessHeld();
    try {
        const std::string source = PathOf(from);
        const std::string target = PathOf(to);
        Checked(rename(source.c_str(), target.c_str()), target);
        // A new name is not on the disk until its folder is.
        OpenFile(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), folder).FlushToDisk();
    } catch (const std::system_error& failure) {
        throw Refused(failure);
    }
}

// Asked before each write, so that no write follows the request of another copy that is about to read.
void FileStorage::FailUnlessHeld() {
    const Lease state = CheckLease();
    if (state == Lease::Unusable)
        throw std::runtime_error("no copy of the game can be sure to hold " + folder.string() + ": " + LeaseProblem());
    if (state != Lease::Held)
        throw std::runtime_error("another copy of the game holds " + folder.string());
}

} // namespace Tavrin::Hosts
