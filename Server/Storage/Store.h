#pragma once

#include "Server/Storage/Checkpointer.h"
#include "Server/Storage/GrowthGate.h"
#include "Server/Storage/Transaction.h"

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Tavrin::Server {

// The database as the features use it, from any thread.
//
// Reads run on the caller's thread. Writes run one after another on a thread of their own, which is what settles every
// race between requests. Those that arrive while a group is being committed share the next commit, and a thread of
// its own flushes the log to disk for all the groups committed since its last flush, while the next group is already
// being written: so a flush is paid once for many changes, and nobody waits for it but those whose changes it carries.
// A read may therefore see a change a flush before it is acknowledged, never one that could still be undone.
// Destruction finishes the writes that are waiting.
class Store {
public:
    using Change = std::function<void(Database&)>;

    // Called on the flushing thread, in the order of the writes: without an error once the change is on disk, with
    // one if it left no trace or could not be flushed.
    using Completion = std::function<void(std::exception_ptr)>;

    // Creates and migrates the file as needed.
    explicit Store(const std::filesystem::path& file);
    ~Store();

    // Everything that `read` sees belongs to one moment. Reads on different threads run side by side.
    template <typename Function>
    auto Read(const Function& read) {
        const ReaderLease lease(*this);
        const Transaction snapshot(lease.reader, Transaction::Mode::Read);
        return read(lease.reader);
    }

    // A change that throws is undone without harm to the rest of its group.
    void Write(Change change, Completion done);

    // For worker threads. Throws what Write would have reported.
    void WriteAndWait(Change change);

    // What a change that makes the database larger asks first, and a write that would may ask before it is queued.
    GrowthGate& Growth() { return growth; }

private:
    struct Job {
        Change change;
        Completion done;
        std::exception_ptr error;
    };

    void WriteGroups();
    // True if the group, or a change in it, failed for lack of room on the disk.
    bool Commit(std::vector<Job>& group);
    void Apply(Job& job);
    void FlushGroups();

    // A reading connection for the caller's use alone while it lasts.
    class ReaderLease {
    public:
        explicit ReaderLease(Store& store);
        ~ReaderLease();
        ReaderLease(const ReaderLease&) = delete;
        ReaderLease& operator=(const ReaderLease&) = delete;

        Database& reader;

    private:
        Store& store;
    };

    Database& TakeReader();
    void ReturnReader(Database& reader);

    // Before the writer, so that room held by an earlier run is given back before the file is opened.
    DiskReserve reserve;
    GrowthGate growth;
    Database writer;
    std::vector<std::unique_ptr<Database>> readers;
    std::vector<Database*> idleReaders;
    std::mutex readersMutex;
    std::condition_variable readerReturned;
    std::optional<Checkpointer> checkpointer;
    std::uintmax_t pageSize = 0;

    std::mutex queueMutex;
    std::condition_variable queueChanged;
    std::vector<Job> queue;
    bool stopping = false;

    // Committed, for the flushing thread to put on disk and then answer.
    std::mutex committedMutex;
    std::condition_variable committedChanged;
    std::vector<Job> committed;
    sqlite3_file* committedLog = nullptr;
    bool writingEnded = false;

    // The writing thread goes first, and the flushing thread then finishes what it left.
    std::jthread flushingThread;
    std::jthread writingThread;
};

} // namespace Tavrin::Server
