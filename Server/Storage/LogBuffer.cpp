/*
 * Wraps SQLite's default file system so that writes to a write-ahead log collect in memory and
 * reach the kernel together. Open puts the real file behind each File and gives a log its buffer
 * and a second descriptor; calls that depend on the file's contents or length empty the buffer
 * before they pass to the real file. Under DeferredLogFlushes, Sync stops once the kernel has the
 * pages, and FlushLog later puts them on disk through the second descriptor.
 */
#include "Server/Storage/LogBuffer.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <mutex>
#include <stdexcept>
#include <string>

namespace Tavrin::Server {
namespace {

constexpr char Name[] = "tavrin-log-buffer";

// The most that the usual file system takes in one write. A commit with more reaches the kernel in several.
constexpr std::size_t MaxGathered = 0x1ffff;

sqlite3_vfs* base = nullptr;

// Kept per thread, so that a commit deferring its flush does not put off the flushes of other
// threads.
thread_local bool deferringFlushes = false;

// The file that SQLite sees, followed in the same block by the one that the usual file system opened. SQLite
// allocates and frees the block without running constructors or destructors, so what it owns is freed by hand.
struct File {
    // Has to come first: SQLite's pointer to it is cast to the whole File.
    sqlite3_file file;
    sqlite3_file* real;
    std::string* gathered; // for a log only; owned, made by Open and deleted by Close
    // The offset in the log of the first gathered byte; without meaning while the buffer is empty.
    sqlite3_int64 gatheredFrom;
    int flushDescriptor; // for a log that may be flushed later from another thread, else -1
    bool flushedOnce;    // SQLite's first flush of a new log also makes its entry in the folder last
};

const sqlite3_io_methods* Real(sqlite3_file* file) {
    return reinterpret_cast<File*>(file)->real->pMethods;
}

sqlite3_file* RealFile(sqlite3_file* file) {
    return reinterpret_cast<File*>(file)->real;
}

// The buffer is emptied even if the write fails: the caller gets the error, and the bytes are not
// tried again.
int Flush(sqlite3_file* file) {
    File& self = *reinterpret_cast<File*>(file);
    if (!self.gathered || self.gathered->empty())
        return SQLITE_OK;
    const int result = self.real->pMethods->xWrite(self.real, self.gathered->data(),
                                                   static_cast<int>(self.gathered->size()), self.gatheredFrom);
    self.gathered->clear();
    return result;
}

// Closes and frees everything even if the last write fails, and then reports that failure ahead of
// the result of closing.
int Close(sqlite3_file* file) {
    File& self = *reinterpret_cast<File*>(file);
    const int flushed = Flush(file);
    const int result = self.real->pMethods->xClose(self.real);
    delete self.gathered;
    self.gathered = nullptr;
    if (self.flushDescriptor >= 0)
        ::close(self.flushDescriptor);
    self.flushDescriptor = -1;
    return flushed != SQLITE_OK ? flushed : result;
}

int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    if (const int result = Flush(file); result != SQLITE_OK)
        return result;
    return Real(file)->xRead(RealFile(file), buffer, amount, offset);
}

int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    File& self = *reinterpret_cast<File*>(file);
    if (!self.gathered)
        return Real(file)->xWrite(RealFile(file), data, amount, offset);

    std::string& gathered = *self.gathered;
    const auto size = static_cast<std::size_t>(amount);
    // SQLite writes a frame as a 24-byte header and then its page: after 24 bytes at offset 32, a
    // page at 56 follows on. With pages of 4096 bytes, 31 frames take 127720 bytes; the page of
    // the 32nd would pass the limit of 131071, so what is gathered goes out before it.
    const bool follows = offset == self.gatheredFrom + static_cast<sqlite3_int64>(gathered.size());
    if (!gathered.empty() && (!follows || gathered.size() + size > MaxGathered)) {
        if (const int result = Flush(file); result != SQLITE_OK)
            return result;
    }
    // The buffer is empty by now, since anything in it would have passed the limit together with
    // this write. Writing directly therefore keeps the order of the writes.
    if (size > MaxGathered)
        return Real(file)->xWrite(RealFile(file), data, amount, offset);
    if (gathered.empty())
        self.gatheredFrom = offset;
    gathered.append(static_cast<const char*>(data), size);
    return SQLITE_OK;
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    if (const int result = Flush(file); result != SQLITE_OK)
        return result;
    return Real(file)->xTruncate(RealFile(file), size);
}

int Sync(sqlite3_file* file, int flags) {
    if (const int result = Flush(file); result != SQLITE_OK)
        return result;
    File& self = *reinterpret_cast<File*>(file);
    // The pages are with the kernel already, so a later fdatasync covers them. A log whose second
    // descriptor could not be opened is flushed here, as FlushLog could not do it, and so is the
    // database file, which has none.
    if (deferringFlushes && self.flushedOnce && self.flushDescriptor >= 0)
        return SQLITE_OK;
    const int result = Real(file)->xSync(RealFile(file), flags);
    // Set only on success, so that a failed first flush is not followed by a deferred one.
    self.flushedOnce = self.flushedOnce || result == SQLITE_OK;
    return result;
}

// Gathered bytes are not in the real file yet and would be missing from its size.
int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    if (const int result = Flush(file); result != SQLITE_OK)
        return result;
    return Real(file)->xFileSize(RealFile(file), size);
}

int Lock(sqlite3_file* file, int level) {
    return Real(file)->xLock(RealFile(file), level);
}

int Unlock(sqlite3_file* file, int level) {
    return Real(file)->xUnlock(RealFile(file), level);
}

int CheckReservedLock(sqlite3_file* file, int* out) {
    return Real(file)->xCheckReservedLock(RealFile(file), out);
}

int FileControl(sqlite3_file* file, int operation, void* argument) {
    if (const int result = Flush(file); result != SQLITE_OK)
        return result;
    return Real(file)->xFileControl(RealFile(file), operation, argument);
}

int SectorSize(sqlite3_file* file) {
    return Real(file)->xSectorSize(RealFile(file));
}

int DeviceCharacteristics(sqlite3_file* file) {
    return Real(file)->xDeviceCharacteristics(RealFile(file));
}

int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
    return Real(file)->xShmMap(RealFile(file), region, size, extend, memory);
}

int ShmLock(sqlite3_file* file, int offset, int count, int flags) {
    return Real(file)->xShmLock(RealFile(file), offset, count, flags);
}

void ShmBarrier(sqlite3_file* file) {
    Real(file)->xShmBarrier(RealFile(file));
}

int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    return Real(file)->xShmUnmap(RealFile(file), deleteFlag);
}

int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pointer) {
    if (const int result = Flush(file); result != SQLITE_OK)
        return result;
    return Real(file)->xFetch(RealFile(file), offset, amount, pointer);
}

int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* pointer) {
    return Real(file)->xUnfetch(RealFile(file), offset, pointer);
}

// SQLite looks at the shared memory entries, which a write-ahead log needs, from version 2 on, and
// at the fetch entries from version 3.
const sqlite3_io_methods Methods = {
    .iVersion = 3,
    .xClose = Close,
    .xRead = Read,
    .xWrite = Write,
    .xTruncate = Truncate,
    .xSync = Sync,
    .xFileSize = FileSize,
    .xLock = Lock,
    .xUnlock = Unlock,
    .xCheckReservedLock = CheckReservedLock,
    .xFileControl = FileControl,
    .xSectorSize = SectorSize,
    .xDeviceCharacteristics = DeviceCharacteristics,
    .xShmMap = ShmMap,
    .xShmLock = ShmLock,
    .xShmBarrier = ShmBarrier,
    .xShmUnmap = ShmUnmap,
    .xFetch = Fetch,
    .xUnfetch = Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    File& self = *reinterpret_cast<File*>(file);
    self.real = reinterpret_cast<sqlite3_file*>(&self + 1);
    self.gathered = nullptr;
    self.gatheredFrom = 0;
    self.flushDescriptor = -1;
    self.flushedOnce = false;
    const int result = base->xOpen(base, name, self.real, flags, outFlags);
    // SQLite calls xClose after a failed open too, unless pMethods is null. Without a real file
    // there is nothing to close; with one, Methods is set below even on an error, so that Close
    // frees what was made.
    if (!self.real->pMethods) {
        self.file.pMethods = nullptr;
        return result;
    }
    if (flags & SQLITE_OPEN_WAL) {
        self.gathered = new std::string;
        // Opened for the log alone: closing any descriptor of a file drops the process's POSIX
        // locks on it, and SQLite takes its locks on other files than the log.
        self.flushDescriptor = ::open(name, O_RDWR | O_CLOEXEC);
    }
    self.file.pMethods = &Methods;
    return result;
}

// Static because SQLite keeps a pointer to it once it is registered.
sqlite3_vfs fileSystem;

} // namespace

DeferredLogFlushes::DeferredLogFlushes() {
    deferringFlushes = true;
}

// Ends the deferral for the whole thread, so two of these must not overlap on one thread.
DeferredLogFlushes::~DeferredLogFlushes() {
    deferringFlushes = false;
}

bool FlushLog(sqlite3_file* log) {
    // Comparing the methods shows that the block is a File before it is cast to one.
    if (!log || log->pMethods != &Methods)
        return false;
    // Without a descriptor of its own, the log's commits were never deferred: they are on disk already.
    const File& self = *reinterpret_cast<const File*>(log);
    // Reads only the descriptor, which stays the same from Open to Close, so the writing thread
    // may go on gathering meanwhile.
    return self.flushDescriptor < 0 || ::fdatasync(self.flushDescriptor) == 0;
}

const char* LogBufferFileSystem() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        base = sqlite3_vfs_find(nullptr);
        fileSystem = *base;
        fileSystem.pNext = nullptr;
        fileSystem.zName = Name;
        // SQLite allocates this many bytes for each file: room for File and, right behind it, for
        // the real file that Open places there.
        fileSystem.szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile;
        fileSystem.xOpen = Open;
        // The 0 leaves the default file system as it was, so connections get this one only by
        // name. If this throws, call_once lets the next call try again.
        if (sqlite3_vfs_register(&fileSystem, 0) != SQLITE_OK)
            throw std::runtime_error("could not register the log's file system");
    });
    return Name;
}

} // namespace Tavrin::Server
