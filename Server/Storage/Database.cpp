/*
 * Wraps one SQLite connection: a statement's text is looked up or prepared, values are bound to
 * it, and the caller reads the rows. Once checkpoints are taken over, a commit only records the
 * log's length here, and the caller decides when Checkpoint copies the log into the file.
 */
#include "Server/Storage/Database.h"

#include "Server/Support/Log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <fmt/core.h>
#include <sqlite3.h>

namespace Tavrin::Server {
namespace {

// Only a tool run by hand against the live file can hold a lock that we must wait for.
constexpr int BusyTimeoutMs = 5000;

// An extended result code keeps its primary code in the low byte.
constexpr int PrimaryCode = 0xff;

} // namespace

bool IsOutOfRoom(const std::exception_ptr& failure) {
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const SQLite::Exception& error) {
        // SQLITE_IOERR_WRITE, for example, is 778 or 0x30a; its low byte is 10, SQLITE_IOERR, so
        // it does not count as a full disk.
        return (error.getErrorCode() & PrimaryCode) == SQLITE_FULL;
    } catch (...) {
    }
    return false;
}

Database::Database(const std::filesystem::path& file, const char* fileSystem)
    : connection(std::make_unique<SQLite::Database>(file.string().c_str(),
                                                    SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_NOMUTEX,
                                                    BusyTimeoutMs, fileSystem)) {
    // Foreign keys are a setting of the connection, not of the file, so they are turned on at each
    // opening. In write-ahead mode FULL flushes the log at every commit; NORMAL could lose the
    // latest commits in a power cut.
    Script("PRAGMA synchronous = FULL;"
           "PRAGMA foreign_keys = ON;"
           "PRAGMA temp_store = MEMORY;"
           "PRAGMA cache_size = -40000; -- in KiB");
}

// Defined here because the header only declares SQLite::Database. The statements are declared
// after the connection, so they are destroyed before it closes.
Database::~Database() = default;

void Database::Script(Sql sql) {
    connection->exec(sql.text);
}

std::int64_t Database::LastInsertedId() const {
    return connection->getLastInsertRowid();
}

int Database::Changes() const {
    return connection->getChanges();
}

bool Database::InTransaction() const {
    return sqlite3_get_autocommit(connection->getHandle()) == 0;
}

void Database::TakeOverCheckpoints() {
    const auto onCommit = [](void* self, sqlite3*, const char*, int pages) {
        static_cast<Database*>(self)->loggedPages = pages;
        return SQLITE_OK;
    };
    // SQLite's automatic checkpoint is itself such a hook and a connection holds just one, so this
    // replaces it.
    sqlite3_wal_hook(connection->getHandle(), onCommit, this);
}

void Database::TrimLogFileTo(std::int64_t bytes) {
    connection->exec(fmt::format("PRAGMA journal_size_limit = {}", bytes));
}

int Database::PageSize() {
    return static_cast<int>(Number("PRAGMA page_size").value());
}

Database::CheckpointOutcome Database::Checkpoint() {
    sqlite3* handle = connection->getHandle();
    // This passive kind copies only what no reader holds back and still returns SQLITE_OK, so Made
    // does not mean that the whole log was copied.
    int result = sqlite3_wal_checkpoint(handle, "main");

    // SQLite flushes only after the checkpoint that reaches the end of the log, which would leave it all to that one.
    sqlite3_file* file = nullptr;
    if (result == SQLITE_OK && sqlite3_file_control(handle, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK)
        result = file->pMethods->xSync(file, SQLITE_SYNC_NORMAL);
    if (result == SQLITE_OK)
        return CheckpointOutcome::Made;
    if (result == SQLITE_BUSY)
        return CheckpointOutcome::Busy;
    Log(std::string("checkpoint failed: ") + sqlite3_errstr(result));
    return (result & PrimaryCode) == SQLITE_FULL ? CheckpointOutcome::OutOfRoom : CheckpointOutcome::Failed;
}

sqlite3_file* Database::LogFile() {
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(connection->getHandle(), "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK)
        return nullptr;
    return log;
}

SQLite::Statement& Database::Prepare(Sql sql) {
    // Keyed by the address of the text, not its content. If preparing throws, the empty entry
    // stays and the next call tries again.
    std::unique_ptr<SQLite::Statement>& statement = statements[sql.text];
    if (!statement)
        statement = std::make_unique<SQLite::Statement>(*connection, sql.text);
    return *statement;
}

void Database::Bind(SQLite::Statement& statement, int index, std::int64_t value) {
    statement.bind(index, value);
}

void Database::Bind(SQLite::Statement& statement, int index, Time value) {
    statement.bind(index, std::int64_t{value.time_since_epoch().count()});
}

void Database::Bind(SQLite::Statement& statement, int index, const std::string& value) {
    statement.bind(index, value);
}

void Database::Bind(SQLite::Statement& statement, int index, const Crypto::Digest& value) {
    statement.bind(index, value.data(), static_cast<int>(value.size()));
}

} // namespace Tavrin::Server
