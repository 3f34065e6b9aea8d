#pragma once

#include "Server/Storage/DiskReserve.h"

#include <atomic>
#include <cstdint>
#include <filesystem>

namespace Tavrin::Server {

// Keeps what the database gains from taking the room that its other writes need. A write that only rewrites what is
// there, such as a player saving a copy no larger than the stored one, needs little more than the log's own file; one
// that adds rows or bytes, such as a new account, takes room for good. So while the room left on the disk, apart from
// its reserve, is short of `Headroom`, writes that would make the database larger are refused and the others go on:
// many new accounts can then fill the disk no further than that, and the players who have one keep saving.
//
// The room counted is what the disk has free, less the reserve where it has been given up, less the log's pages, each
// of which the database may still gain once it is copied, and less what the writes of the group being written have
// been let grow by. A line in the log says when the room falls to twice the headroom, when growth is refused, and
// when there is room again, `Margin` beyond where the line before it was said, so that room that comes and goes by a
// little says nothing more.
//
// Safe to use from any thread.
class GrowthGate {
public:
    static constexpr std::uintmax_t Headroom = 16 << 20;
    static constexpr std::uintmax_t Margin = 4 << 20;

    GrowthGate(std::filesystem::path file, const DiskReserve& reserve);

    // Whether the database may grow at the moment. For refusing growth before it waits for the writing thread.
    bool IsOpen();

    // For a change on the writing thread that makes the database about `bytes` larger. False, with nothing counted,
    // where that would leave less than the headroom; otherwise the bytes count against the room until the change's
    // group has been committed.
    bool Admit(std::uintmax_t bytes);

    // For the writing thread before each group, with the length of the log in bytes: measures the room that the
    // group's changes are let grow into.
    void Begin(std::uintmax_t loggedBytes);

private:
    enum class Level { Roomy, Low, Shut };

    // What the disk has free, the reserve aside.
    std::uintmax_t Free() const;
    std::uintmax_t Room(std::uintmax_t free) const;

    // Sets the level for `room`, and says so where it changes. Returns whether growth is refused.
    bool Judge(std::uintmax_t room, std::uintmax_t wanted);
    void Tell(Level from, Level to, std::uintmax_t room) const;

    const std::filesystem::path file;
    const DiskReserve& reserve;
    std::uintmax_t freeAtBegin = 0; // the writing thread's alone
    std::atomic<std::uintmax_t> logged{0};
    std::atomic<std::uintmax_t> admitted{0};
    std::atomic<Level> level{Level::Roomy};
};

} // namespace Tavrin::Server
