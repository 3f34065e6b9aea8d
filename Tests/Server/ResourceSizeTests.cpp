#include "Tests/ServerProcess/ServerProcess.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace Tavrin::Server {
namespace {

namespace fs = std::filesystem;

// What a player waits for on a first visit, beside the program itself.
constexpr std::size_t MostBytesSent = 900'000;

// The pictures, the sounds and the fonts, as the page fetches them before the game starts, and the page's icon. The
// fallback font travels compressed inside the program; it is weighed here as a file of its own.
bool IsDownloaded(const fs::path& name) {
    const std::string folder = name.begin()->string();
    return folder == "Art" || folder == "Audio" || (folder == "Fonts" && name.extension() == ".ttf") ||
           name == "icon.png";
}

TEST(BuiltResources, ReachABrowserInAtMost900KilobytesCompressedWhereTheSiteCompresses) {
    const fs::path resources = TAVRIN_RESOURCE_DIR;
    Tests::ServerProcess server({{"--site", resources.string()}});
    Tests::HttpClient client(server.Port());

    std::size_t sent = 0;
    std::string bill;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(resources)) {
        const fs::path name = entry.path().lexically_relative(resources);
        if (!entry.is_regular_file() || !IsDownloaded(name))
            continue;
        const Tests::HttpReply reply = client.Get("/" + name.generic_string(), "Accept-Encoding: gzip\r\n");
        ASSERT_EQ(reply.status, 200) << name;
        const bool packed = name.extension() == ".ttf" || name.extension() == ".json";
        EXPECT_EQ(reply.headers.contains("content-encoding"), packed) << name;
        sent += reply.body.size();
        bill += fmt::format("\n{:>9} {}", reply.body.size(), name.generic_string());
    }
    EXPECT_GT(sent, 0u) << "nothing was built in " << resources;
    EXPECT_LE(sent, MostBytesSent) << bill;
    EXPECT_EQ(server.Stop(), 0) << server.Log();
}

} // namespace
} // namespace Tavrin::Server
