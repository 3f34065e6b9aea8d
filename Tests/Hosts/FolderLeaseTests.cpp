#include "Hosts/Desktop/FileStorage.h"
#include "Tests/ServerProcess/TempFolder.h"

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <memory>

namespace Tavrin::Tests {
namespace {

namespace fs = std::filesystem;
using Lease = Engine::Storage::Lease;
using Hosts::FileStorage;
using testing::HasSubstr;
using testing::ThrowsMessage;

constexpr auto TakingTurns = FileStorage::Sharing::TakingTurns;

// Two copies of the game on one data folder. The lock is the system's, so two storages of one process are two
// copies to it as much as two processes are.
class FolderLeaseTest : public testing::Test {
protected:
    bool HasMarker() const { return fs::exists(folder / Hosts::FolderLease::MarkerName); }

    static auto RefusesWrites() {
        return ThrowsMessage<std::runtime_error>(HasSubstr("another copy of the game holds"));
    }

    TempFolder home;
    fs::path folder = home.Path() / "game";
};

TEST_F(FolderLeaseTest, OneCopyWritesAndHandsTheFolderOverBeforeItsNextWrite) {
    FileStorage first(folder, TakingTurns);
    FileStorage second(folder, TakingTurns);
    EXPECT_EQ(first.CheckLease(), Lease::Held);
    EXPECT_EQ(second.CheckLease(), Lease::HeldElsewhere);
    first.Write("profile.json", "first's");
    EXPECT_THAT([&] { second.Write("profile.json", "second's"); }, RefusesWrites());
    EXPECT_EQ(second.Read("profile.json"), "first's") << "a copy that does not hold the folder still reads it";

    second.TakeLease();
    EXPECT_EQ(second.CheckLease(), Lease::Asked);
    EXPECT_THAT([&] { first.Write("profile.json", "first's last"); }, RefusesWrites());
    EXPECT_EQ(second.CheckLease(), Lease::Held);
    EXPECT_FALSE(HasMarker());
    EXPECT_EQ(second.Read("profile.json"), "first's");
    second.Write("profile.json", "second's");

    first.TakeLease();
    EXPECT_EQ(second.CheckLease(), Lease::HeldElsewhere);
    EXPECT_EQ(first.CheckLease(), Lease::Held);
    EXPECT_EQ(first.Read("profile.json"), "second's");
}

// The holder's last writes, made as it lets go, still go through, and the copy that asked reads them.
TEST_F(FolderLeaseTest, TheHolderWritesOnceMoreJustBeforeItLetsGo) {
    FileStorage first(folder, TakingTurns);
    FileStorage second(folder, TakingTurns);
    int lastWrites = 0;
    first.beforeLettingGo = [&] {
        ++lastWrites;
        first.Write("profile.json", "first's last");
    };
    first.Write("profile.json", "first's");
    EXPECT_EQ(first.CheckLease(), Lease::Held);
    EXPECT_EQ(lastWrites, 0) << "nobody asked yet";

    second.TakeLease();
    EXPECT_EQ(first.CheckLease(), Lease::HeldElsewhere);
    EXPECT_EQ(lastWrites, 1);
    EXPECT_EQ(second.CheckLease(), Lease::Held);
    EXPECT_EQ(second.Read("profile.json"), "first's last");
    EXPECT_THAT([&] { first.Write("profile.json", "after"); }, RefusesWrites());
    EXPECT_EQ(lastWrites, 1);
}

TEST_F(FolderLeaseTest, ACopyThatEndsWhileItHoldsOrAsksLocksNobodyOut) {
    {
        std::array<int, 2> told{};
        ASSERT_EQ(pipe(told.data()), 0);
        const pid_t holder = fork();
        ASSERT_GE(holder, 0);
        if (holder == 0) {
            const FileStorage storage(folder, TakingTurns);
            const char held = FileStorage(folder, TakingTurns).CheckLease() == Lease::HeldElsewhere ? 'y' : 'n';
            write(told[1], &held, 1);
            pause();
        }
        char held = 0;
        ASSERT_EQ(read(told[0], &held, 1), 1);
        ASSERT_EQ(held, 'y') << "the other process never held the folder";

        FileStorage storage(folder, TakingTurns);
        EXPECT_EQ(storage.CheckLease(), Lease::HeldElsewhere);
        kill(holder, SIGKILL);
        waitpid(holder, nullptr, 0);
        storage.TakeLease();
        EXPECT_EQ(storage.CheckLease(), Lease::Held) << "a killed copy lets go at once";

        {
            FileStorage asking(folder, TakingTurns);
            asking.TakeLease();
        }
        EXPECT_EQ(storage.CheckLease(), Lease::Held) << "a copy that quits while it asks asks for nothing";
    }

    // One that was killed while it asked leaves its marker behind, which the next copy to hold the folder clears.
    home.Write(fs::path("game") / Hosts::FolderLease::MarkerName, "");
    FileStorage next(folder, TakingTurns);
    EXPECT_EQ(next.CheckLease(), Lease::Held);
    EXPECT_FALSE(HasMarker());
}

// Neither copy could tell whether the other writes: both write nothing, and say why.
TEST_F(FolderLeaseTest, ALockThatCannotBeOpenedLetsNoCopyWriteAndSaysWhy) {
    fs::create_directories(folder / Hosts::FolderLease::LockName);
    FileStorage first(folder, TakingTurns);
    FileStorage second(folder, TakingTurns);
    for (FileStorage* storage : {&first, &second}) {
        EXPECT_EQ(storage->CheckLease(), Lease::Unusable);
        EXPECT_THAT(storage->LeaseProblem(), HasSubstr("owner.lock"));
        EXPECT_THAT([&] { storage->Write("profile.json", "text"); },
                    ThrowsMessage<std::runtime_error>(HasSubstr("no copy of the game can be sure to hold")));
    }
    fs::remove(folder / Hosts::FolderLease::LockName);
    first.TakeLease();
    EXPECT_EQ(first.CheckLease(), Lease::Held) << "a lock that can be used again is used";
    EXPECT_EQ(second.CheckLease(), Lease::HeldElsewhere);
}

// A marker that is not a file, or that no running copy stands behind, asks for nothing.
TEST_F(FolderLeaseTest, AMarkerThatNobodyStandsBehindLeavesTheHolderHolding) {
    FileStorage holder(folder, TakingTurns);
    fs::create_directories(folder / Hosts::FolderLease::MarkerName);
    EXPECT_EQ(holder.CheckLease(), Lease::Held);
    holder.Write("profile.json", "text");

    FileStorage asking(folder, TakingTurns);
    asking.TakeLease();
    EXPECT_EQ(asking.CheckLease(), Lease::HeldElsewhere);
    EXPECT_THAT(asking.LeaseProblem(), HasSubstr("owner.wanted")) << "a copy that cannot ask says so";
    fs::remove(folder / Hosts::FolderLease::MarkerName);

    home.Write(fs::path("game") / Hosts::FolderLease::MarkerName, "");
    EXPECT_EQ(holder.CheckLease(), Lease::Held) << "left by a copy that was killed while it waited";
    EXPECT_FALSE(HasMarker());
}

// Once the copy that held the folder has ended, a copy that waits holds it without being told to.
TEST_F(FolderLeaseTest, ACopyThatWaitsTakesTheFolderOnceTheHolderHasEnded) {
    auto holder = std::make_unique<FileStorage>(folder, TakingTurns);
    FileStorage waiting(folder, TakingTurns);
    FileStorage third(folder, TakingTurns);
    EXPECT_EQ(waiting.CheckLease(), Lease::HeldElsewhere);
    holder.reset();
    EXPECT_EQ(waiting.CheckLease(), Lease::Held);
    EXPECT_EQ(third.CheckLease(), Lease::HeldElsewhere);

    // A copy that let go for another one does not take the folder back while that one waits for it.
    third.TakeLease();
    EXPECT_EQ(waiting.CheckLease(), Lease::HeldElsewhere);
    EXPECT_EQ(waiting.CheckLease(), Lease::HeldElsewhere);
    EXPECT_EQ(third.CheckLease(), Lease::Held);
}

TEST_F(FolderLeaseTest, StorageThatIsAloneNeverTakesTurns) {
    FileStorage holder(folder, TakingTurns);
    FileStorage alone(folder);
    EXPECT_EQ(alone.CheckLease(), Lease::Held);
    alone.Write("a", "text");
    EXPECT_EQ(holder.CheckLease(), Lease::Held);
}

} // namespace
} // namespace Tavrin::Tests
