#pragma once

#include "Server/Storage/Database.h"

namespace Tavrin::Server {

// A transaction that is rolled back unless it was committed before the end of its scope.
class Transaction {
public:
    enum class Mode { Read, Write };

    Transaction(Database& db, Mode mode);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    void Commit();

private:
    Database& db;
};

} // namespace Tavrin::Server
