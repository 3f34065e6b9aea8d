#include "Server/Storage/Transaction.h"

#include "Server/Support/Log.h"

namespace Tavrin::Server {

Transaction::Transaction(Database& db, Mode mode) : db(db) {
    if (mode == Mode::Write)
        db.Execute("BEGIN IMMEDIATE");
    else
        db.Execute("BEGIN");
}

Transaction::~Transaction() {
    try {
        // After some errors, such as a full disk, SQLite has already rolled back by itself.
        if (db.InTransaction())
            db.Execute("ROLLBACK");
    } catch (const std::exception& error) {
        Log(std::string("rollback failed: ") + error.what());
    }
}

void Transaction::Commit() {
    db.Execute("COMMIT");
}

} // namespace Tavrin::Server
