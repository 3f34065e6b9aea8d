#pragma once

namespace Tavrin::Server {

// The name of an SQLite file system that gathers the writes to a write-ahead log and hands them to the kernel in one
// go when SQLite flushes the log, or sooner if it reads, truncates or writes elsewhere in the meantime. SQLite writes
// each page of a commit with two calls of its own, which at many scattered pages costs more than the flush. Nothing
// becomes visible to other connections before the flush, so what they read and what survives a crash stay the same.
const char* LogBufferFileSystem();

} // namespace Tavrin::Server
