/*
 * Measures the room left on the database's disk and turns it into one of three levels that decide
 * whether the database may grow. The writing thread calls Begin before each group and Admit for
 * changes that grow the database, which count against that one measurement, while IsOpen measures
 * the disk anew. Both end in Judge, which moves the shared level and has Tell log the change.
 */
#include "Server/Storage/GrowthGate.h"

#include "Server/Support/Log.h"

#include <fmt/core.h>

#include <utility>

namespace Tavrin::Server {
namespace {

constexpr int MegabyteShift = 20;

// Where the line that warns of the headroom is said.
constexpr std::uintmax_t LowRoom = 2 * GrowthGate::Headroom;

// Stops at zero, since unsigned subtraction would wrap round: 5 MB free with the 8 MB reserve
// given up must read as no room, not as a huge amount.
std::uintmax_t Less(std::uintmax_t room, std::uintmax_t taken) {
    return room > taken ? room - taken : 0;
}

} // namespace

GrowthGate::GrowthGate(std::filesystem::path file, const DiskReserve& reserve)
    : file(std::move(file)), reserve(reserve) {}

bool GrowthGate::IsOpen() {
    return !Judge(Room(Free()), 0);
}

bool GrowthGate::Admit(std::uintmax_t bytes) {
    if (Judge(Room(freeAtBegin), bytes))
        return false;
    admitted += bytes;
    return true;
}

void GrowthGate::Begin(std::uintmax_t loggedBytes) {
    freeAtBegin = Free();
    logged = loggedBytes;
    admitted = 0;
}

std::uintmax_t GrowthGate::Free() const {
    return Less(reserve.FreeBytes(), reserve.Held() ? 0 : DiskReserve::Bytes);
}

std::uintmax_t GrowthGate::Room(std::uintmax_t free) const {
    return Less(Less(free, logged), admitted);
}

// Each level is left at another point than it is entered. With nothing wanted, growth stops below
// 16 MB and resumes at 20 MB, so at 18 MB the level stays Shut or Low, whichever it was.
bool GrowthGate::Judge(std::uintmax_t room, std::uintmax_t wanted) {
    Level now = level.load();
    while (true) {
        Level next = now;
        if (now != Level::Shut && room < Headroom + wanted)
            next = Level::Shut;
        else if (now == Level::Shut && room >= Headroom + Margin)
            next = room >= LowRoom + Margin ? Level::Roomy : Level::Low;
        else if (now == Level::Roomy && room < LowRoom)
            next = Level::Low;
        else if (now == Level::Low && room >= LowRoom + Margin)
            next = Level::Roomy;
        // A failed exchange loads the current level into `now` and the choice is made again; only
        // the thread whose exchange succeeds logs the change.
        if (next == now || level.compare_exchange_weak(now, next)) {
            if (next != now)
                Tell(now, next, room);
            return next == Level::Shut;
        }
    }
}

void GrowthGate::Tell(Level from, Level to, std::uintmax_t room) const {
    const std::uintmax_t megabytes = room >> MegabyteShift;
    if (to == Level::Shut)
        Log(fmt::format(
            "the disk of {} has {} MB free beside its reserve: refusing new accounts and larger cloud saves "
            "until it has {} MB",
            file.string(), megabytes, (Headroom + Margin) >> MegabyteShift));
    else if (from == Level::Shut)
        Log(fmt::format("the disk of {} has {} MB free beside its reserve again: taking new accounts and larger cloud "
                        "saves",
                        file.string(), megabytes));
    else if (to == Level::Low)
        Log(fmt::format("the disk of {} has {} MB free beside its reserve: at {} MB the server stops taking new "
                        "accounts and larger cloud saves",
                        file.string(), megabytes, Headroom >> MegabyteShift));
}

} // namespace Tavrin::Server
