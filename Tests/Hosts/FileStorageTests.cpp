#include "Hosts/Desktop/FileStorage.h"
#include "Tests/ServerProcess/TempFolder.h"

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>

namespace Tavrin::Tests {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::ThrowsMessage;

class FileStorageTest : public testing::Test {
protected:
    auto FileCount() const { return std::distance(fs::directory_iterator(folder), {}); }

    TempFolder home;
    fs::path folder = home.Path() / "share/game";
    Hosts::FileStorage storage{folder / ""};
};

TEST_F(FileStorageTest, KeepsWhatIsWrittenAndRenamed) {
    EXPECT_FALSE(storage.Exists("a"));
    EXPECT_EQ(storage.Read("a"), std::nullopt);

    for (const std::string& text : {std::string(10'000, 'x'), std::string(), std::string("é\0\r\n", 5)}) {
        storage.Write("a", text);
        EXPECT_EQ(Hosts::FileStorage(folder).Read("a"), text);
    }
    storage.Rename("a", "b");
    EXPECT_FALSE(storage.Exists("a"));
    EXPECT_TRUE(storage.Exists("b"));
    EXPECT_EQ(FileCount(), 1);
}

TEST_F(FileStorageTest, OnlyTheOwnerCanRead) {
    umask(0);
    storage.Write("a", "secret");
    fs::permissions(folder / "a", fs::perms::all);
    storage.Write("a", "secret");

    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(folder / "a").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(FileStorageTest, AWriteThatStopsHalfWayLeavesTheOldTextAndNoLitter) {
    storage.Write("a", "old");

    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    const rlimit nearlyFull{.rlim_cur = 100, .rlim_max = usual.rlim_max};
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &nearlyFull);
    EXPECT_THROW(storage.Write("a", std::string(200, 'x')), std::runtime_error);
    setrlimit(RLIMIT_FSIZE, &usual);

    EXPECT_EQ(storage.Read("a"), "old");
    EXPECT_EQ(FileCount(), 1);
}

TEST_F(FileStorageTest, FailuresSayWhy) {
    fs::create_directories(folder / "folder");
    home.Write("file", "");
    const auto failsWith = [](const char* reason) { return ThrowsMessage<std::runtime_error>(HasSubstr(reason)); };

    EXPECT_THAT([&] { storage.Read("folder"); }, failsWith("Is a directory"));
    EXPECT_THAT([&] { storage.Write("folder", ""); }, failsWith("Is a directory"));
    EXPECT_THAT([&] { storage.Rename("missing", "b"); }, failsWith("No such file"));
    EXPECT_THAT([&] { Hosts::FileStorage(home.Path() / "file/data").Write("a", ""); }, failsWith("Not a directory"));
}

} // namespace

} // namespace Tavrin::Tests
