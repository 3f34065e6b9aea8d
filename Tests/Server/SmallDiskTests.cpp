#include "Tests/Server/ServerTest.h"
#include "Tests/ServerProcess/SmallDisk.h"

#include <mutex>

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

// Comes first among the fixture's bases, so that the disk is mounted before the server starts on it.
struct DiskFirst {
    Tests::SmallDisk disk{DiskBytes};
};

// The real program with its database on a disk of its own of 48 MB.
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

    std::mutex longestLogMutex;
    std::uintmax_t longestLog = 0;
};

TEST_F(OnASmallDisk, TheLogStaysSmallUnderSteadySaves) {
    EXPECT_THAT(SaveSteadily(AddPlayers(Savers), SavesEach), Each(IsOk()));
    EXPECT_LT(longestLog, LogCeiling);
}

} // namespace
} // namespace Tavrin::Server
