/*
 * Reads a running SQLiteCpp statement row by row: Next steps it, the getters read the current row,
 * and the destructor resets it for its next run.
 */
#include "Server/Storage/Rows.h"

#include <SQLiteCpp/Column.h>

namespace Tavrin::Server {

Rows::~Rows() {
    // Unlike reset, tryReset does not throw, which a destructor must not do.
    statement.tryReset();
}

bool Rows::Next() {
    return statement.executeStep();
}

bool Rows::IsNull(int column) const {
    return statement.isColumnNull(column);
}

int Rows::Int(int column) const {
    return statement.getColumn(column).getInt();
}

std::int64_t Rows::Id(int column) const {
    return statement.getColumn(column).getInt64();
}

Time Rows::Moment(int column) const {
    return Time{Time::duration{Id(column)}};
}

std::string Rows::Text(int column) const {
    const SQLite::Column value = statement.getColumn(column);
    const char* text = value.getText();
    // The length is taken from the value, so zero bytes inside the text are kept.
    return {text, static_cast<std::size_t>(value.getBytes())};
}

} // namespace Tavrin::Server
