#pragma once

#include "Server/Support/Clock.h"

#include <cstdint>
#include <string>

namespace SQLite {
class Statement;
}

namespace Tavrin::Server {

// The rows of one running query. Call Next before reading each, the first included. NULL reads as zero or empty.
// The same query cannot be run again while its rows are alive.
class Rows {
public:
    explicit Rows(SQLite::Statement& statement) : statement(statement) {}
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;
    ~Rows();

    bool Next();

    bool IsNull(int column) const;
    int Int(int column) const;
    std::int64_t Id(int column) const;
    Time Moment(int column) const;
    std::string Text(int column) const;

private:
    SQLite::Statement& statement;
};

} // namespace Tavrin::Server
