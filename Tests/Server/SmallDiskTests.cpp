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

// New profiles of this size for one new player after another would make the database itself outgrow the disk.
constexpr int Growers = 300;
constexpr std::size_t GrowingProfileBytes = 100'000;
constexpr int RefusalsInARow = 3;

// A flood of new accounts from many networks, each within its allowance of new accounts, and each account saving a
// copy near the largest that a body may carry: over twice the disk in all.
constexpr int FloodingHosts = 20;
constexpr int AccountsEachHost = 30;
constexpr std::size_t FloodProfileBytes = 120 << 10;

// An honest player's saves, of the same size each time, while the flood lasts (for at most so many, or so long) and
// after it.
constexpr std::size_t HonestProfileBytes = 2'000;
constexpr int HonestSavesDuring = 200'000;
constexpr std::chrono::seconds LongestFlood{120};
constexpr int HonestSavesAfter = 100;

constexpr std::string_view NoRoomForAccounts = "the server has no room for new accounts now, try again later";
constexpr std::string_view NoRoomForLargerCopy =
    "the server has no room for a larger copy of your progress now, try again later";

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

    // Different all through from the one before, so that none of its pages is left as it was, and of one length for
    // one `size`, so that saving the next is no growth.
    static std::string Profile(std::size_t serial, std::size_t size) {
        constexpr int Letters = 26;
        constexpr int SerialDigits = 8;
        std::string number = std::to_string(serial);
        number.insert(0, SerialDigits - std::min<std::size_t>(number.size(), SerialDigits), '0');
        return json{{"serial", number}, {"padding", std::string(size, static_cast<char>('a' + serial % Letters))}}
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

bool IsRefusedForRoom(const Reply& reply) {
    return reply.status == 503 && !reply["ok"].get<bool>() &&
           (reply["error"] == NoRoomForAccounts || reply["error"] == NoRoomForLargerCopy);
}

// What the hosts of a flood got back.
struct Flood {
    std::atomic<int> hostsAtWork = FloodingHosts;
    std::atomic<int> accountsSaved = 0;
    std::atomic<int> refusedForRoom = 0;
    std::mutex othersMutex;
    std::vector<Reply> others;
};

TEST_F(OnASmallDisk, TheLogStaysSmallUnderSteadySaves) {
    EXPECT_THAT(SaveSteadily(AddPlayers(Savers), SavesEach), Each(IsOk()));
    EXPECT_LT(longestLog, LogCeiling);
}

// The hosts make accounts and save large first copies until the server refuses them for want of room a few times
// running, while a player who has an account saves copies of one size again and again.
TEST_F(OnASmallDisk, NewAccountsFillingTheDiskLeaveAPlayerWithAnAccountSaving) {
    const Session honest = AddPlayers(1)[0];
    ASSERT_THAT(Save(honest, Profile(0, HonestProfileBytes)), IsOk());

    Flood flood;
    std::vector<std::jthread> hosts;
    for (int host = 0; host < FloodingHosts; ++host) {
        hosts.emplace_back([this, &flood, host] {
            const int from = 10 + host;
            for (int i = 0, refusedInARow = 0; i < AccountsEachHost && refusedInARow < RefusalsInARow; ++i) {
                Reply reply =
                    SignInFrom(from, "flood" + std::to_string(host) + "-" + std::to_string(i) + "@example.com");
                if (reply.status == 200)
                    reply = PostFrom(from, "profile.php",
                                     {{"session", reply["session"]}, {"profile", Profile(i, FloodProfileBytes)}});
                refusedInARow = IsRefusedForRoom(reply) ? refusedInARow + 1 : 0;
                if (reply.status == 200) {
                    ++flood.accountsSaved;
                } else if (refusedInARow > 0) {
                    ++flood.refusedForRoom;
                } else {
                    const std::scoped_lock lock(flood.othersMutex);
                    flood.others.push_back(reply);
                }
            }
            --flood.hostsAtWork;
        });
    }

    int savedDuring = 0;
    int triedDuring = 0;
    const auto deadline = std::chrono::steady_clock::now() + LongestFlood;
    for (; triedDuring < HonestSavesDuring && flood.hostsAtWork > 0 && std::chrono::steady_clock::now() < deadline;
         ++triedDuring)
        savedDuring += Save(honest, Profile(triedDuring + 1, HonestProfileBytes)).status == 200 ? 1 : 0;
    hosts.clear();
    int savedAfter = 0;
    for (int i = 0; i < HonestSavesAfter; ++i)
        savedAfter += Save(honest, Profile(triedDuring + 1 + i, HonestProfileBytes)).status == 200 ? 1 : 0;
    RecordProperty("honestSavesDuring", std::to_string(savedDuring) + " of " + std::to_string(triedDuring));
    RecordProperty("honestSavesAfter", std::to_string(savedAfter) + " of " + std::to_string(HonestSavesAfter));
    RecordProperty("floodAccountsSaved", flood.accountsSaved.load());

    EXPECT_GT(triedDuring, 0);
    EXPECT_EQ(savedDuring, triedDuring);
    EXPECT_EQ(savedAfter, HonestSavesAfter);
    // The flood had room at first, and growth stopped short of the disk's reserve.
    EXPECT_GT(flood.accountsSaved, 0);
    EXPECT_GT(flood.refusedForRoom, 0);
    EXPECT_EQ(flood.others.size(), 0U) << (flood.others.empty() ? Reply{} : flood.others.front());
    EXPECT_EQ(HeldReserve(), Reserve);
    EXPECT_NE(server.Log().find("refusing new accounts and larger cloud saves"), std::string::npos);

    // Growth is refused with a word for the player, and what was acknowledged is what is stored.
    const Reply newcomer = SignInFrom(9, "newcomer@example.com");
    EXPECT_THAT(newcomer, IsRefused(503));
    EXPECT_EQ(newcomer["error"], NoRoomForAccounts);
    const Reply larger = Save(honest, Profile(1, 2 * HonestProfileBytes));
    EXPECT_THAT(larger, IsRefused(503));
    EXPECT_EQ(larger["error"], NoRoomForLargerCopy);
    const Reply stored = Post("cloud.php", {{"session", honest}, {"base", ""}});
    ASSERT_THAT(stored, IsOk());
    EXPECT_TRUE(stored["profile"] == Profile(triedDuring + HonestSavesAfter, HonestProfileBytes))
        << "the stored copy is not the last one sent";
}

TEST_F(OnASmallDisk, WritesRefusedForLackOfRoomWorkAgainWithinSecondsOfItComingBack) {
    const std::vector<Session> growers = AddPlayers(Growers);
    const std::vector<Session> savers(growers.begin(), growers.begin() + Savers);
    ASSERT_THAT(SaveSteadily(savers, 1), Each(IsOk()));

    // Filled by another program, the disk takes no growth from the first write on. Copies no larger than the stored
    // ones go on after one refusal at most, when the log needs the reserve's room to start again, and so do reads.
    disk.Fill("other");
    EXPECT_EQ(SavesAfterTheDiskFilled(growers), 0);
    int refused = 0;
    for (int serial = 1; serial <= SavesEach; ++serial)
        refused += Save(savers[0], Profile(serial, SteadyProfileBytes)).status == 200 ? 0 : 1;
    EXPECT_LE(refused, 1);
    EXPECT_THAT(Board(savers[0]), IsOk());

    std::filesystem::remove(disk.Folder() / "other");
    EXPECT_TRUE(SavedWithin(growers.back(), Recovery));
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

    // Killed once growth is refused, and the little room that is left then taken too. Whether a write still fits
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
