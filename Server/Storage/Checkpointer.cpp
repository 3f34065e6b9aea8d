#include "Server/Storage/Checkpointer.h"

namespace Tavrin::Server {
namespace {

// In pages of 4 KiB, as SQLite makes them. A megabyte copied in the background at a time leaves the writer little
// to copy itself, as it does from 4 MB on; from 6 MB on it lets nothing but its own copying delay that.
constexpr int PagesPerCopy = 256;
constexpr int PagesBeforeRestart = 1'024;
constexpr int PagesAtMost = 1'536;

} // namespace

Checkpointer::Checkpointer(Database& writer, const std::filesystem::path& file) : db(file) {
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
        writer.Checkpoint();
    else if (pages >= pagesHandedOver + PagesPerCopy)
        HandOver(pages);
}

void Checkpointer::Rest(Database& writer) {
    if (const int pages = writer.LoggedPages(); pages > pagesHandedOver)
        HandOver(pages);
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

void Checkpointer::WaitForBackground() {
    std::unique_lock lock(copiesMutex);
    copyEnded.wait(lock, [this] { return copies == 0; });
}

} // namespace Tavrin::Server
