#include "Server/Storage/Store.h"

#include "Server/Storage/LogBuffer.h"
#include "Server/Storage/Schema.h"
#include "Server/Support/Log.h"

#include <SQLiteCpp/Exception.h>
#include <fmt/core.h>

#include <algorithm>
#include <future>
#include <utility>

namespace Tavrin::Server {

namespace {

// As many as the threads that read at once: those of the network and the sign-in workers.
constexpr std::size_t ReaderCount = 6;

// How long the writing thread waits for work before it counts as resting.
constexpr std::chrono::milliseconds RestAfter{10};

// A file that cannot be written, or whose pages are damaged, would otherwise be found out by players' requests, one
// failed answer at a time. The check reads every page once, but not every index entry against its row.
void CheckIntact(Database& db, const std::filesystem::path& file) {
    try {
        Rows verdict = db.Query("PRAGMA quick_check(1)");
        if (verdict.Next() && verdict.Text(0) != "ok")
            throw std::runtime_error(verdict.Text(0));
    } catch (const std::exception& damage) {
        throw std::runtime_error(fmt::format("the database {} is damaged: {}", file.string(), damage.what()));
    }
}

// After the migrations, which refuse a file from a newer server before they write. A full disk is no fault of the
// file: the server starts, answers reads, and writes as soon as there is room, as it would had the disk filled later.
void CheckWritable(Database& db, const std::filesystem::path& file) {
    try {
        Transaction probe(db, Transaction::Mode::Write);
        db.Script("CREATE TABLE write_probe (x); DROP TABLE write_probe;");
        probe.Commit();
    } catch (const std::exception& refusal) {
        if (IsOutOfRoom(std::current_exception())) {
            Log(fmt::format("the disk of {} is full: writes fail until there is room", file.string()));
            return;
        }
        throw std::runtime_error(fmt::format("the database {} cannot be written: {}", file.string(), refusal.what()));
    }
}

std::filesystem::path ReserveFileOf(const std::filesystem::path& file) {
    return file.string() + "-reserve";
}

} // namespace

Store::Store(const std::filesystem::path& file)
    : reserve(ReserveFileOf(file)), growth(file, reserve), writer(file, LogBufferFileSystem()) {
    CheckIntact(writer, file);
    try {
        Migrate(writer);
    } catch (const SQLite::Exception& refusal) {
        throw std::runtime_error(fmt::format("the database {} cannot be written: {}", file.string(), refusal.what()));
    }
    CheckWritable(writer, file);
    reserve.TryTake();
    checkpointer.emplace(writer, file, reserve);
    pageSize = static_cast<std::uintmax_t>(writer.PageSize());
    for (std::size_t made = 0; made < ReaderCount; ++made) {
        auto& reader = *readers.emplace_back(std::make_unique<Database>(file));
        // Readers share the work, so each caches less than the writer does.
        reader.Script("PRAGMA query_only = ON; PRAGMA cache_size = -8000; -- in KiB");
        idleReaders.push_back(&reader);
    }
    flushingThread = std::jthread([this] { FlushGroups(); });
    writingThread = std::jthread([this] { WriteGroups(); });
}

Store::ReaderLease::ReaderLease(Store& store) : reader(store.TakeReader()), store(store) {}

Store::ReaderLease::~ReaderLease() {
    store.ReturnReader(reader);
}

Database& Store::TakeReader() {
    std::unique_lock lock(readersMutex);
    readerReturned.wait(lock, [this] { return !idleReaders.empty(); });
    Database& reader = *idleReaders.back();
    idleReaders.pop_back();
    return reader;
}

void Store::ReturnReader(Database& reader) {
    const std::scoped_lock lock(readersMutex);
    idleReaders.push_back(&reader);
    readerReturned.notify_one();
}

Store::~Store() {
    const std::scoped_lock lock(queueMutex);
    stopping = true;
    queueChanged.notify_one();
}

void Store::Write(Change change, Completion done) {
    const std::scoped_lock lock(queueMutex);
    queue.push_back({.change = std::move(change), .done = std::move(done)});
    queueChanged.notify_one();
}

void Store::WriteAndWait(Change change) {
    const auto outcome = std::make_shared<std::promise<std::exception_ptr>>();
    std::future<std::exception_ptr> finished = outcome->get_future();
    Write(std::move(change), [outcome](std::exception_ptr error) { outcome->set_value(error); });
    if (const std::exception_ptr error = finished.get())
        std::rethrow_exception(error);
}

void Store::WriteGroups() {
    while (true) {
        std::unique_lock lock(queueMutex);
        const auto hasWork = [this] { return stopping || !queue.empty(); };
        if (!queueChanged.wait_for(lock, RestAfter, hasWork)) {
            lock.unlock();
            checkpointer->Rest(writer);
            lock.lock();
            queueChanged.wait(lock, hasWork);
        }
        if (queue.empty())
            break;
        std::vector<Job> group = std::exchange(queue, {});
        lock.unlock();

        growth.Begin(static_cast<std::uintmax_t>(writer.LoggedPages()) * pageSize);
        const bool outOfRoom = Commit(group);
        {
            const std::scoped_lock handOver(committedMutex);
            committedLog = writer.LogFile();
            std::move(group.begin(), group.end(), std::back_inserter(committed));
            committedChanged.notify_one();
        }
        if (outOfRoom)
            checkpointer->OutOfRoom(writer);
        else
            checkpointer->Advance(writer);
    }
    const std::scoped_lock lock(committedMutex);
    writingEnded = true;
    committedChanged.notify_one();
}

bool Store::Commit(std::vector<Job>& group) {
    try {
        Transaction transaction(writer, Transaction::Mode::Write);
        for (Job& job : group)
            Apply(job);
        const DeferredLogFlushes flushedByTheFlushingThread;
        transaction.Commit();
    } catch (...) {
        // Earlier errors are replaced too: they may rest on changes that have now been undone.
        for (Job& job : group)
            job.error = std::current_exception();
    }
    // A change can also fail alone for lack of room, when SQLite spills its cache into the log.
    return std::any_of(group.begin(), group.end(), [](const Job& job) { return IsOutOfRoom(job.error); });
}

void Store::Apply(Job& job) {
    writer.Execute("SAVEPOINT job");
    try {
        job.change(writer);
    } catch (...) {
        if (!writer.InTransaction())
            throw;
        job.error = std::current_exception();
        writer.Execute("ROLLBACK TO job");
    }
    writer.Execute("RELEASE job");
}

void Store::FlushGroups() {
    while (true) {
        std::unique_lock lock(committedMutex);
        committedChanged.wait(lock, [this] { return writingEnded || !committed.empty(); });
        if (committed.empty())
            return;
        std::vector<Job> flushed = std::exchange(committed, {});
        sqlite3_file* const log = committedLog; // open until the writer connection closes, after this thread ends
        lock.unlock();

        const std::exception_ptr failed =
            FlushLog(log) ? nullptr : std::make_exception_ptr(std::runtime_error("could not flush the log to disk"));
        for (const Job& job : flushed)
            job.done(job.error ? job.error : failed);
    }
}

} // namespace Tavrin::Server
