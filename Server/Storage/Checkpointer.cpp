#include "Server/Storage/Checkpointer.h"

namespace Tavrin::Server {
namespace {

// In pages of 4 KiB, as SQLite makes them. A megabyte copied in the background at a time leaves the writer little
// to copy itself, as it does from 4 MB on; from 6 MB on it lets nothing but its own copying delay that.
constexpr int PagesPerCopy = 256;
constexpr int PagesBeforeRestart = 1'024;
constexpr int PagesAtMost = 1'536;

} // namespace

Checkpointer::Checkpointer(Database& writer, const std::filesystem::path& file, DiskReserve& reserve)
    : db(file), reserve(reserve) {
    writer.TakeOverCheckpoints();
    writer.TrimLogFileTo(std::int64_t{PagesAtMost} * writer.PageSize());
}

void Checkpointer::Advance(Database& writer) {
    const int pages = writer.LoggedPages();
    if (pages < pagesHandedOver)
        pagesHandedOver = 0;

    if (pages >= PagesAtMost)
        WaitForBackground();
    if (pages >= PagesBeforeRestart)
        CopyHere(writer);
    else if (pages >= pagesHandedOver + PagesPerCopy)
        HandOver(pages);
    reserve.TryTake();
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
    if (writer.Checkpoint() == Database::Copy::OutOfRoom && reserve.Release())
        writer.Checkpoint();
}

void Checkpointer::WaitForBackground() {
    std::unique_lock lock(copiesMutex);
    copyEnded.wait(lock, [this] { return copies == 0; });
}

} // namespace Tavrin::Server
