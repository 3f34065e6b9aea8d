#pragma once

#include "Server/Storage/Database.h"
#include "Server/Storage/DiskReserve.h"
#include "Server/Support/WorkerPool.h"

#include <condition_variable>
#include <mutex>

namespace Tavrin::Server {

// Copies the write-ahead log into the database file, and keeps the log to a small share of the room left on the disk.
// Most of the copying runs in the background, since in a large database that is scattered writing and SQLite would
// make the commits wait for all of it. Copies wait until the log has grown a good deal, as most of what a copy writes
// is then the latest of several changes to the same page, and any pause in the writing is used to copy everything.
// But the log can only start again from its beginning once nothing in it is left to copy, which a background copy
// never achieves under load, so at its full length the writer copies the last stretch itself; should the background
// fall behind, the writer waits for it rather than let the log grow on.
// When the disk fills up, the room held in reserve is given back for the copy, and taken again once there is room.
// Durability does not depend on any of this: a commit is safe once it is in the log.
class Checkpointer {
public:
    Checkpointer(Database& writer, const std::filesystem::path& file, DiskReserve& reserve);

    // For the writing thread to call between commits.
    void Advance(Database& writer);

    // For the writing thread to call when it has had nothing to do for a while: starts copying all there is, which
    // the writes that follow then no longer have to share the disk with.
    void Rest(Database& writer);

    // For the writing thread to call after a commit failed for lack of room: copies what it can, with the reserve's
    // room if need be, so that the log can start again within its own file.
    void OutOfRoom(Database& writer);

private:
    // Has the copying thread copy what the log holds, unless it is still busy with the last copy.
    void HandOver(int pages);

    // On the writing thread. Gives up the reserve if the copy finds no room.
    void CopyHere(Database& writer);
    void WaitForBackground();

    // Sets the log's lengths for the room left on the disk.
    void FitToRoom(Database& writer);

    // Lengths of the log, in pages.
    struct Limits {
        int perCopy = 0;
        int beforeRestart = 0;
        int atMost = 0;
    };

    Database db;
    DiskReserve& reserve;
    const int pageSize;
    Limits limits;
    int pagesHandedOver = 0;

    // Copies handed over and not yet finished: one at work and one waiting at most.
    std::mutex copiesMutex;
    std::condition_variable copyEnded;
    int copies = 0;
    WorkerPool worker{1, 1};
};

} // namespace Tavrin::Server
