#pragma once

struct sqlite3_file;

namespace Tavrin::Server {

// The name of an SQLite file system that gathers the writes to a write-ahead log and hands them to the kernel in one
// go when SQLite flushes the log, or sooner if it reads, truncates or writes elsewhere in the meantime. SQLite writes
// each page of a commit with two calls of its own, which at many scattered pages costs more than the flush. Nothing
// becomes visible to other connections before the pages are with the kernel, so what they read stays the same.
const char* LogBufferFileSystem();

// While one lives on a thread, the commits made there on that file system hand their pages to the kernel, which makes
// them visible to other connections, but leave the flush to FlushLog. Flushes that a commit does not need, such as
// those of a checkpoint or a log's first, still happen at once. Nothing may be acknowledged before FlushLog succeeds.
class DeferredLogFlushes {
public:
    DeferredLogFlushes();
    ~DeferredLogFlushes();
    DeferredLogFlushes(const DeferredLogFlushes&) = delete;
    DeferredLogFlushes& operator=(const DeferredLogFlushes&) = delete;
};

// Puts on disk everything written to `log`, a write-ahead log opened on that file system, so far. May be called on any
// thread while the log is open. False when the disk fails or the log is of another kind.
bool FlushLog(sqlite3_file* log);

} // namespace Tavrin::Server
