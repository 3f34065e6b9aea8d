#include "Server/Storage/Store.h"
#include "Tests/ServerProcess/TempFolder.h"

#include <gmock/gmock.h>

#include <latch>

namespace Tavrin::Server {
namespace {

using testing::ElementsAre;

class StoreGroup : public testing::Test {
protected:
    // Holds the writer until all the changes are queued, so that they share a commit. Returns which succeeded.
    std::vector<bool> Commit(const std::vector<Store::Change>& changes) {
        store.WriteAndWait([](Database& db) { db.Script("CREATE TABLE notes (n, padding)"); });
        std::latch holding(1);
        std::latch queued(1);
        std::latch finished(std::ssize(changes));
        store.Write(
            [&](Database&) {
                holding.count_down();
                queued.wait();
            },
            [](std::exception_ptr) {});
        holding.wait();

        std::vector<bool> succeeded;
        for (const Store::Change& change : changes) {
            store.Write(change, [&](std::exception_ptr error) {
                succeeded.push_back(!error);
                finished.count_down();
            });
        }
        queued.count_down();
        finished.wait();
        store.WriteAndWait([](Database&) {});
        return succeeded;
    }

    static Store::Change Add(int n) {
        return [n](Database& db) { db.Execute("INSERT INTO notes (n) VALUES (?)", n); };
    }

    std::optional<std::int64_t> Sum() {
        return store.Read([](Database& db) { return db.Number("SELECT sum(n) FROM notes"); });
    }

    Tests::TempFolder folder;
    Store store{folder.Path() / "tavrin.db"};
};

TEST_F(StoreGroup, AChangeThatThrowsIsUndoneAlone) {
    const auto failing = [](Database& db) {
        Add(10)(db);
        throw std::runtime_error("halfway");
    };
    EXPECT_THAT(Commit({Add(1), failing, Add(100)}), ElementsAre(true, false, true));
    EXPECT_EQ(Sum(), 101);
}

TEST_F(StoreGroup, NobodyIsToldOfSuccessWhenAFullDiskUndoesTheGroup) {
    const auto overflowing = [](Database& db) {
        db.Script("PRAGMA max_page_count = 100");
        db.Execute("INSERT OR ROLLBACK INTO notes VALUES (10, zeroblob(1000000))");
    };
    EXPECT_THAT(Commit({Add(1), overflowing, Add(100)}), ElementsAre(false, false, false));
    EXPECT_EQ(Sum(), 0);
}

TEST_F(StoreGroup, TheLogStartsAgainUnderSteadyWriting) {
    Commit({Add(1)});
    int longest = 0;
    int pages = 0;
    for (int megabytes = 0; megabytes < 500 && pages >= longest; ++megabytes) {
        longest = pages;
        store.WriteAndWait([&pages](Database& db) {
            pages = db.LoggedPages();
            db.Execute("UPDATE notes SET padding = randomblob(1000000)");
        });
    }
    EXPECT_LT(pages, longest);
}

} // namespace
} // namespace Tavrin::Server
