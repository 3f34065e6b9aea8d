#pragma once

#include "Server/Storage/Database.h"
#include "Server/Support/WorkerPool.h"

namespace Tavrin::Server {

// Copies the write-ahead log into the database file in the background. In a large database that is scattered writing,
// and SQLite would make the commits wait for all of it. The log can only start again once nothing in it is left to
// copy, which a background copy never achieves under load, so now and then the writer copies the last stretch itself.
// Durability does not depend on any of this: a commit is safe once it is in the log.
class Checkpointer {
public:
    explicit Checkpointer(const std::filesystem::path& file) : db(file) {}

    // For the writing thread to call between commits.
    void Advance(Database& writer);

private:
    Database db;
    int pagesHandedOver = 0;
    WorkerPool worker{1, 1};
};

} // namespace Tavrin::Server
