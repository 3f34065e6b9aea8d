#include "Server/Storage/Checkpointer.h"

#include <algorithm>
#include <bit>

namespace Tavrin::Server {
namespace {

// The log starts again at a sixteenth of the room left on the disk, rounded down to a power of two, and between 4 MB
// and 256 MB of 4 KiB pages. Far from full, it is long, so that most pages of a copy carry several changes, and copies
// can wait for a pause in the writing; as the disk fills up, it gets shorter.
constexpr std::uintmax_t ShareOfRoom = 16;
constexpr std::uintmax_t ShortestRestart = 1 << 10;
constexpr std::uintmax_t LongestRestart = 1 << 16;

// Grown by a quarter of that, the log is handed to the copying thread; the writer waits for that thread from half as
// much again, rather than let the log grow on.
constexpr int CopiesBeforeRestart = 4;
constexpr int HalfAgain = 2;

} // namespace

Checkpointer::Checkpointer(Database& writer, const std::filesystem::path& file, DiskReserve& reserve)
    : db(file), reserve(reserve), pageSize(writer.PageSize()) {
    writer.TakeOverCheckpoints();
    FitToRoom(writer);
}

void Checkpointer::Advance(Database& writer) {
    FitToRoom(writer);
    const int pages = writer.LoggedPages();
    if (pages < pagesHandedOver)
        pagesHandedOver = 0;

    if (pages >= limits.atMost)
        WaitForBackground();
    if (pages >= limits.beforeRestart)
        CopyHere(writer);
    else if (pages >= pagesHandedOver + limits.perCopy)
        HandOver(pages);
    reserve.TryTake();
}

void Checkpointer::FitToRoom(Database& writer) {
    const std::uintmax_t roomInPages = reserve.FreeBytes() / ShareOfRoom / static_cast<std::uintmax_t>(pageSize);
    const auto restart = static_cast<int>(std::clamp(std::bit_floor(roomInPages), ShortestRestart, LongestRestart));
    if (restart == limits.beforeRestart)
        return;
    limits = {
        .perCopy = restart / CopiesBeforeRestart, .beforeRestart = restart, .atMost = restart + restart / HalfAgain};
    writer.TrimLogFileTo(std::int64_t{limits.atMost} * pageSize);
}

void Checkpointer::Rest(Database& writer) {
    if (const int pages = writer.LoggedPages(); pages > pagesHandedOver)
        HandOver(pages);
    reserve.TryTake();
}

void Checkpointer::OutOfRoom(Database& writer) {
    // Even when the copy itself fits, the log may have to grow past the end of its file before it can start again.
    reserve.Release();
    WaitForBackground();
    CopyHere(writer);
}

void Checkpointer::HandOver(int pages) {
    {
        const std::scoped_lock lock(copiesMutex);
        const bool posted = worker.TryPost([this] {
            db.Checkpoint();
            const std::scoped_lock ended(copiesMutex);
            --copies;
            copyEnded.notify_all();
        });
        if (!posted)
            return;
        ++copies;
    }
    pagesHandedOver = pages;
}

void Checkpointer::CopyHere(Database& writer) {
    if (writer.Checkpoint() == Database::CheckpointOutcome::OutOfRoom && reserve.Release())
        writer.Checkpoint();
}

void Checkpointer::WaitForBackground() {
    std::unique_lock lock(copiesMutex);
    copyEnded.wait(lock, [this] { return copies == 0; });
}

} // namespace Tavrin::Server
