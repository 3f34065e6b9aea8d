#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

namespace Tavrin::Server {

// Room on the database's disk, held in a file beside the database for the moment the disk fills up. Copying the log
// into the database needs room for the pages that the database gains, and until the log has been copied it cannot
// start again from its beginning: on a full disk every write would go on failing, however long the server rested.
// Giving the room back lets that copy run, after which the log reuses its own file and writes are answered again;
// and it gives a start on a disk that filled while the server was stopped the room for its checks.
// The room is taken again once the disk has it to spare. Used by one thread at a time, but for Held and FreeBytes,
// which any thread may ask.
class DiskReserve {
public:
    static constexpr std::uintmax_t Bytes = 8 << 20;

    // What has to be left over once the room is taken, so that taking it does not fill the disk by itself.
    static constexpr std::uintmax_t Margin = 4 << 20;

    // Gives back whatever an earlier run held in `file`.
    explicit DiskReserve(std::filesystem::path file);

    bool Held() const { return held; }

    // True if there was room to give back.
    bool Release();

    // Takes the room if the disk has it and the margin to spare. Cheap to call while it has not.
    void TryTake();

    // The room left on the disk for files such as the database's.
    std::uintmax_t FreeBytes() const;

private:
    // Empty once the file holds the room, else why it does not.
    std::string Take() const;

    std::filesystem::path file;
    std::atomic<bool> held = false;
    bool absenceLogged = false;
};

} // namespace Tavrin::Server
