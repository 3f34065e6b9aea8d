/*
 * Checks FileStorage on real files in a temporary folder: what it keeps, which permissions it
 * sets, what its errors say, and that a write cut short leaves a whole text behind. The tests act
 * through a storage and then look at the folder itself for modes, file counts and leftover drafts.
 * Some change state of the whole process, such as the umask and the file size limit, and one forks
 * a child that saves until it is killed.
 */
#include "Hosts/Desktop/FileStorage.h"
#include "Tests/ServerProcess/TempFolder.h"

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <random>

namespace Tavrin::Tests {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::ThrowsMessage;

class FileStorageTest : public testing::Test {
protected:
    // Counts whatever lies directly in the folder, drafts included. It throws if the folder does
    // not exist.
    auto FileCount() const { return std::distance(fs::directory_iterator(folder), {}); }

    // Declared before the folder and the storage, which are built from its path.
    TempFolder home;
    fs::path folder = home.Path() / "share/game";
    // This path ends in a separator while other storages here are given the bare folder; both must
    // reach the same files.
    Hosts::FileStorage storage{folder / ""};
};

TEST_F(FileStorageTest, KeepsWhatIsWrittenAndRenamed) {
    EXPECT_FALSE(storage.Exists("a"));
    EXPECT_EQ(storage.Read("a"), std::nullopt);

    // The explicit length of 5 keeps the zero byte and what follows it: é takes two bytes, then
    // come \0, \r and \n.
    for (const std::string& text : {std::string(10'000, 'x'), std::string(), std::string("é\0\r\n", 5)}) {
        storage.Write("a", text);
        // A new storage reads the text, so it has to come from the disk and not from the writer's
        // memory.
        EXPECT_EQ(Hosts::FileStorage(folder).Read("a"), text);
    }
    storage.Rename("a", "b");
    EXPECT_FALSE(storage.Exists("a"));
    EXPECT_TRUE(storage.Exists("b"));
    EXPECT_EQ(FileCount(), 1);
}

TEST_F(FileStorageTest, OnlyTheOwnerCanRead) {
    // With no umask to narrow them, the modes checked below are the storage's own doing.
    umask(0);
    storage.Write("a", "secret");
    // Opens the existing file to everyone, so the second write has to narrow it again.
    fs::permissions(folder / "a", fs::perms::all);
    storage.Write("a", "secret");

    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(folder / "a").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(FileStorageTest, AWriteThatStopsHalfWayLeavesTheOldTextAndNoLitter) {
    storage.Write("a", "old");

    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    // Only the soft limit is lowered, so it can be raised again afterwards. A write of 200 bytes
    // stops at 100.
    const rlimit nearlyFull{.rlim_cur = 100, .rlim_max = usual.rlim_max};
    // By default this signal would end the process; ignored, it lets the write fail with an error.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &nearlyFull);
    EXPECT_THROW(storage.Write("a", std::string(200, 'x')), std::runtime_error);
    setrlimit(RLIMIT_FSIZE, &usual);

    EXPECT_EQ(storage.Read("a"), "old");
    EXPECT_EQ(FileCount(), 1);
}

// A process that saves the profile again and again is killed at random moments: each time, the file holds one of the
// two texts whole. TAVRIN_KILLS sets how many times; the soak runs it 200 times.
TEST_F(FileStorageTest, ASaveKilledAtAnyMomentLeavesTheOldProfileOrTheNew) {
    const char* wanted = std::getenv("TAVRIN_KILLS");
    const int kills = wanted ? std::atoi(wanted) : 20;
    const std::string shortProfile = R"({"coins":250,"deck":["Scout"]})";
    const std::string longProfile = R"({"coins":9999,"displayName":")" + std::string(200'000, 'x') + R"("})";
    storage.Write("profile.json", shortProfile);

    std::mt19937 random(7);
    int seenLong = 0;
    for (int round = 0; round < kills; ++round) {
        const pid_t saver = fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            // The child saves through its own storage and never leaves the loop, so it cannot run
            // on into the rest of the test.
            Hosts::FileStorage own(folder);
            for (int save = 0;; ++save)
                own.Write("profile.json", save % 2 == 0 ? longProfile : shortProfile);
        }
        // Waits between 0.2 and 5 milliseconds. The seed is fixed, but where in a save the kill
        // lands still varies.
        usleep(std::uniform_int_distribution<useconds_t>(200, 5'000)(random));
        kill(saver, SIGKILL);
        int status = 0;
        // Once the child has been waited for, nothing writes to the file while it is read.
        ASSERT_EQ(waitpid(saver, &status, 0), saver);

        const std::optional<std::string> text = storage.Read("profile.json");
        ASSERT_TRUE(text == shortProfile || text == longProfile)
            << "after kill " << round << " the file held " << (text ? text->size() : 0) << " bytes";
        seenLong += text == longProfile;
    }
    // The kills fell both between saves of one text and of the other.
    if (kills >= 20) {
        // Checked only from 20 rounds up, as a few kills could by chance all leave the same text.
        EXPECT_GT(seenLong, 0);
        EXPECT_LT(seenLong, kills);
    }

    // The next start removes the drafts that the kills left, and nothing else.
    std::ofstream(folder / "profile.json.Ab12Cd") << "a draft left for sure";
    // Differs from a draft only in its ending, to show that the clearing does not take every file
    // that begins with the profile's name.
    std::ofstream(folder / "profile.json.copy") << "not a draft";
    Hosts::FileStorage next(folder);
    EXPECT_EQ(next.CheckLease(), Engine::Storage::Lease::Held);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder))
        left.push_back(entry.path().filename().string());
    EXPECT_THAT(left, testing::UnorderedElementsAre("profile.json", "profile.json.copy"));
    EXPECT_TRUE(next.Read("profile.json") == shortProfile || next.Read("profile.json") == longProfile);
}

TEST_F(FileStorageTest, FailuresSayWhy) {
    fs::create_directories(folder / "folder");
    // A plain file where the path file/data needs a folder, so that folder cannot be made.
    home.Write("file", "");
    const auto failsWith = [](const char* reason) { return ThrowsMessage<std::runtime_error>(HasSubstr(reason)); };

    EXPECT_THAT([&] { storage.Read("folder"); }, failsWith("Is a directory"));
    EXPECT_THAT([&] { storage.Write("folder", ""); }, failsWith("Is a directory"));
    EXPECT_THAT([&] { storage.Rename("missing", "b"); }, failsWith("No such file"));
    EXPECT_THAT([&] { Hosts::FileStorage(home.Path() / "file/data").Write("a", ""); }, failsWith("Not a directory"));
    // The game still starts on a folder that cannot be made, and says why at its first save.
    Hosts::FileStorage unmade(home.Path() / "file/data", Hosts::FileStorage::Sharing::TakingTurns);
    EXPECT_THAT([&] { unmade.Write("a", ""); }, failsWith("Not a directory"));
}

} // namespace

} // namespace Tavrin::Tests
