#include "Tests/Server/ServerTest.h"
#include "Tests/ServerProcess/SmallDisk.h"

#include <mutex>
#include <optional>

namespace Tavrin::Server {
namespace {

using testing::Each;

constexpr std::uintmax_t DiskBytes = 48 << 20;

// A few megabytes, however many players save at once: the disk must never fill with log.
constexpr std::uintmax_t LogCeiling = 8 << 20;

constexpr int Savers = 8;
constexpr std::size_t SteadyProfileBytes = 50'000;
// Well over the whole disk in all, so that a log that is not kept short fills it.
constexpr int SavesEach = 150;

// New profiles of this size for one new player after another make the database itself outgrow the disk.
constexpr int Growers = 300;
constexpr std::size_t GrowingProfileBytes = 100'000;
constexpr int RefusalsInARow = 3;

// What the server keeps beside its database, as its guide says.
constexpr std::uintmax_t Reserve = 8 << 20;

// The pages of the shared index that SQLite keeps beside an open database, and one more.
constexpr std::uintmax_t RoomToOpen = 9 * 4096;

// Room coming back must be noticed within this, on a busy machine.
constexpr std::chrono::seconds Recovery{5};

// Comes first among the fixture's bases, so that the disk is mounted before the server starts on it.
struct DiskFirst {
    Tests::SmallDisk disk{DiskBytes};
};

// The real program with its database on a disk of its own of 48 MB, which the tests fill with a file of their own.
class OnASmallDisk : protected DiskFirst, public ProgramTest {
protected:
    OnASmallDisk() : ProgramTest({{"--database", (disk.Folder() / "tavrin.db").string()}}) {}

    void SetUp() override {
        if (!disk.Refusal().empty())
            GTEST_SKIP() << "needs a small disk mounted for it alone, which this machine refuses: " << disk.Refusal();
    }

    // Different all through from the one before, so that none of its pages is left as it was.
    static std::string Profile(std::size_t serial, std::size_t size) {
        constexpr int Letters = 26;
        return json{{"serial", serial}, {"padding", std::string(size, static_cast<char>('a' + serial % Letters))}}
            .dump();
    }

    std::uintmax_t LogBytes() const {
        std::error_code missing;
        const std::uintmax_t bytes = std::filesystem::file_size(server.DatabaseFile().string() + "-wal", missing);
        return missing ? 0 : bytes;
    }

    std::uintmax_t HeldReserve() const {
        std::error_code missing;
        const std::uintmax_t bytes = std::filesystem::file_size(server.DatabaseFile().string() + "-reserve", missing);
        return missing ? 0 : bytes;
    }

    // Every saver saves `count` profiles of 50 kB, one after another and all at the same time as the others, and
    // stops at a refusal. Returns the last answer of each, and notes how long the log was seen to grow.
    std::vector<Reply> SaveSteadily(const std::vector<Session>& savers, int count) {
        return Race(static_cast<int>(savers.size()), [&](int i) {
            Reply reply;
            for (int serial = 0; serial < count; ++serial) {
                reply = Save(savers[i], Profile(serial, SteadyProfileBytes));
                if (reply.status != 200)
                    break;
                const std::scoped_lock lock(longestLogMutex);
                longestLog = std::max(longestLog, LogBytes());
            }
            return reply;
        });
    }

    // Saves a first profile for one grower after another, each of which the database has to grow by, until writes
    // have been refused for lack of room several times running. Returns how many were saved after the first refusal,
    // or nothing if the writes were never refused for good.
    std::optional<int> SavesAfterTheDiskFilled(const std::vector<Session>& growers) {
        std::optional<int> savedAfterRefusal;
        int refusedInARow = 0;
        for (std::size_t i = 0; i < growers.size() && refusedInARow < RefusalsInARow; ++i) {
            const Reply reply = Save(growers[i], Profile(i, GrowingProfileBytes));
            if (reply.status == 200) {
                refusedInARow = 0;
                if (savedAfterRefusal)
                    ++*savedAfterRefusal;
            } else {
                EXPECT_THAT(reply, IsRefused(503));
                ++refusedInARow;
                savedAfterRefusal = savedAfterRefusal.value_or(0);
            }
        }
        return refusedInARow == RefusalsInARow ? savedAfterRefusal : std::nullopt;
    }

    // Tries again and again, as a player's game would, for at most `patience`.
    bool SavedWithin(const Session& session, std::chrono::seconds patience) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (Save(session, Profile(0, SteadyProfileBytes)).status != 200) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
        }
        return true;
    }

    std::mutex longestLogMutex;
    std::uintmax_t longestLog = 0;
};

TEST_F(OnASmallDisk, TheLogStaysSmallUnderSteadySaves) {
    EXPECT_THAT(SaveSteadily(AddPlayers(Savers), SavesEach), Each(IsOk()));
    EXPECT_LT(longestLog, LogCeiling);
}

TEST_F(OnASmallDisk, WritesRefusedForLackOfRoomWorkAgainWithinSecondsOfItComingBack) {
    const std::vector<Session> growers = AddPlayers(Growers);
    const std::vector<Session> savers(growers.begin(), growers.begin() + Savers);
    ASSERT_THAT(SaveSteadily(savers, 1), Each(IsOk()));

    // The reserve lets some writes through after the first refusal; then they wait for room, and reads go on.
    disk.Fill("other");
    const std::optional<int> savedAfterRefusal = SavesAfterTheDiskFilled(growers);
    ASSERT_TRUE(savedAfterRefusal.has_value());
    EXPECT_GT(*savedAfterRefusal, 0);
    EXPECT_THAT(Board(savers[0]), IsOk());

    std::filesystem::remove(disk.Folder() / "other");
    EXPECT_TRUE(SavedWithin(savers[0], Recovery));
    EXPECT_THAT(SaveSteadily(savers, SavesEach), Each(IsOk()));
    EXPECT_LT(longestLog, LogCeiling);
    EXPECT_EQ(HeldReserve(), Reserve);
}

TEST_F(OnASmallDisk, ARestartOnAFullDiskStartsAndServes) {
    const std::vector<Session> growers = AddPlayers(Growers);
    ASSERT_THAT(Save(growers[0], Profile(1, SteadyProfileBytes)), IsOk());

    // Stopped with its reserve in hand.
    ASSERT_EQ(server.Stop(), 0);
    disk.Fill("other");
    server.Start();
    EXPECT_THAT(Save(growers[0], Profile(2, SteadyProfileBytes)), IsOk());

    // Killed once the reserve is spent, and the little room that is left then taken too. Whether a write still fits
    // into what the log's file holds past its last commit is chance; reads go on.
    ASSERT_TRUE(SavesAfterTheDiskFilled(growers).has_value());
    server.Kill();
    disk.Fill("more");
    server.Start();
    EXPECT_THAT(Board(growers[0]), IsOk());

    std::filesystem::remove(disk.Folder() / "other");
    std::filesystem::remove(disk.Folder() / "more");
    EXPECT_TRUE(SavedWithin(growers[0], Recovery));
    ASSERT_EQ(server.Stop(), 0);
    Database db(server.DatabaseFile());
    Rows verdict = db.Query("PRAGMA integrity_check");
    ASSERT_TRUE(verdict.Next());
    EXPECT_EQ(verdict.Text(0), "ok");
}

TEST_F(OnASmallDisk, AStartWithTooLittleRoomToWriteServesReadsAndWritesOnceThereIsRoom) {
    const Session ann = AddPlayers(1)[0];
    ASSERT_THAT(Save(ann, Profile(1, SteadyProfileBytes)), IsOk());
    ASSERT_EQ(server.Stop(), 0);

    // With no reserve, and room for SQLite to open the database but not for the start's write.
    std::filesystem::remove(server.DatabaseFile().string() + "-reserve");
    disk.Fill("other", RoomToOpen);
    server.Start();
    EXPECT_THAT(Board(ann), IsOk());
    EXPECT_THAT(Save(ann, Profile(2, SteadyProfileBytes)), IsRefused(503));

    std::filesystem::remove(disk.Folder() / "other");
    EXPECT_TRUE(SavedWithin(ann, Recovery));
}

} // namespace
} // namespace Tavrin::Server
