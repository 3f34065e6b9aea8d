#pragma once

#include "Server/Storage/Database.h"
#include "Server/Support/WorkerPool.h"

namespace Tavrin::Server {

// Copies the write-ahead log into the database file in the background. In a large database that is scattered writing,
// and SQLite would make the commits wait for all of it. The log can only start again once nothing in it is left to
// copy, which a background copy never achieves under load, so now and then the writer copies the last stretch itself.
// Copies wait until the log has grown a good deal, as most of what a copy writes is then the latest of several
// changes to the same page, and any pause in the writing is used to copy everything.
// Durability does not depend on any of this: a commit is safe once it is in the log.
class Checkpointer {
public:
    explicit Checkpointer(const std::filesystem::path& file) : db(file) {}

    // For the writing thread to call between commits.
    void Advance(Database& writer);

    // For the writing thread to call when it has had nothing to do for a while: starts copying all there is, which
    // the writes that follow then no longer have to share the disk with.
    void Rest(Database& writer);

private:
    // Has the copying thread copy what the log holds, unless it is still busy with the last copy.
    void HandOver(int pages);

    Database db;
    int pagesHandedOver = 0;
    WorkerPool worker{1, 1};
};

} // namespace Tavrin::Server
