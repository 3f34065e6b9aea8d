#pragma once

#include "Server/Storage/Rows.h"
#include "Server/Support/Crypto.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <unordered_map>

namespace SQLite {
class Database;
}

struct sqlite3_file;

namespace Tavrin::Server {

// The text of a statement. It can only be made at compile time, so input reaches SQL as a bound parameter or not at
// all.
struct Sql {
    consteval Sql(const char* text) : text(text) {}
    const char* text;
};

// Whether `failure` is SQLite finding no room on the disk.
bool IsOutOfRoom(const std::exception_ptr& failure);

// One connection to the SQLite file, for one thread at a time. Statements are prepared once and kept. Failures throw.
class Database {
public:
    // `fileSystem` names an SQLite file system other than the usual one.
    explicit Database(const std::filesystem::path& file, const char* fileSystem = nullptr);
    ~Database();

    template <typename... Values>
    Rows Query(Sql sql, const Values&... values) {
        SQLite::Statement& statement = Prepare(sql);
        [[maybe_unused]] int index = 0;
        (Bind(statement, ++index, values), ...);
        return Rows(statement);
    }

    template <typename... Values>
    void Execute(Sql sql, const Values&... values) {
        Rows rows = Query(sql, values...);
        while (rows.Next()) {
        }
    }

    template <typename... Values>
    bool Exists(Sql sql, const Values&... values) {
        return Query(sql, values...).Next();
    }

    // The first column of the first row, if there is one.
    template <typename... Values>
    std::optional<std::int64_t> Number(Sql sql, const Values&... values) {
        Rows rows = Query(sql, values...);
        return rows.Next() ? std::optional(rows.Id(0)) : std::nullopt;
    }

    // Several statements without parameters.
    void Script(Sql sql);

    std::int64_t LastInsertedId() const;
    // The rows that the latest statement to insert, change or delete rows did so to.
    int Changes() const;
    bool InTransaction() const;

    // Stops SQLite from checkpointing within this connection's commits. From then on LoggedPages is the length of the
    // write-ahead log after the latest of them.
    void TakeOverCheckpoints();
    int LoggedPages() const { return loggedPages; }

    // After the log has started again, its file is cut back to `bytes` if a burst of writes made it longer.
    void TrimLogFileTo(std::int64_t bytes);
    int PageSize();

    enum class CheckpointOutcome { Made, Busy, OutOfRoom, Failed };

    // Copies what it can of the log into the file and flushes that, without waiting for any lock; Busy if another
    // connection is copying. Does not throw: what is left stays in the log for the next try.
    CheckpointOutcome Checkpoint();

    // The connection's write-ahead log as SQLite's file systems see it, or null before the connection has used it.
    sqlite3_file* LogFile();

private:
    SQLite::Statement& Prepare(Sql sql);

    static void Bind(SQLite::Statement& statement, int index, std::int64_t value);
    static void Bind(SQLite::Statement& statement, int index, Time value);
    static void Bind(SQLite::Statement& statement, int index, const std::string& value);
    static void Bind(SQLite::Statement& statement, int index, const Crypto::Digest& value);

    std::unique_ptr<SQLite::Database> connection;
    std::unordered_map<const char*, std::unique_ptr<SQLite::Statement>> statements;
    int loggedPages = 0;
};

} // namespace Tavrin::Server
