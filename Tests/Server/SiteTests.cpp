#include "Tests/ServerProcess/ServerProcess.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace Tavrin::Server {
namespace {

using Tests::HttpReply;

class SiteFiles : public testing::Test {
protected:
    void TearDown() override {
        client.reset();
        EXPECT_EQ(server.Stop(), 0) << server.Log();
    }

    void Put(const std::string& name, std::string_view bytes) { server.Folder().Write("site/" + name, bytes); }
    HttpReply Get(const std::string& path, const std::string& header = "Accept: */*") {
        return client->Get(path, header + "\r\n");
    }

    std::string Unzip(const std::string& packed) {
        server.Folder().Write("packed.gz", packed);
        gzFile file = gzopen((server.Folder().Path() / "packed.gz").c_str(), "rb");
        std::string bytes(1 << 20, '\0');
        bytes.resize(gzfread(bytes.data(), 1, bytes.size(), file));
        gzclose(file);
        return bytes;
    }

    Tests::ServerProcess server;
    std::optional<Tests::HttpClient> client{server.Port()};
};

TEST_F(SiteFiles, ComeWithTheirTypesOnceTheFolderExists) {
    EXPECT_EQ(Get("/").status, 404);
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"index.html", "/", "text/html; charset=utf-8"},
        {"version.json", "/version.json?installed=3", "application/json"},
        {"game.js", "/game.js", "text/javascript; charset=utf-8"},
        {"game.wasm", "/game.wasm", "application/wasm"},
        {"game.data", "/game.data", "application/octet-stream"},
        {"Art/a b.png", "/Art/a%20b.png", "image/png"},
        {"music.ogg", "/music.ogg", "audio/ogg"},
        {"font.ttf", "/font.ttf", "font/ttf"},
    };
    for (const auto& [name, path, type] : cases) {
        Put(name, name);
        HttpReply reply = Get(path);
        EXPECT_EQ(reply.body, name);
        EXPECT_EQ(reply.headers["content-type"], type);
    }

    client->Send("HEAD /game.js HTTP/1.1\r\nHost: localhost\r\n\r\n");
    EXPECT_EQ(client->ReceiveHead().headers["content-length"], "7");
    Put("empty.txt", "");
    EXPECT_EQ(Get("/empty.txt").status, 200);
    client->Send("HEAD /game.js HTTP/1.0\r\n\r\n");
    EXPECT_TRUE(client->ReceiveUntilClosed().ends_with("\r\n\r\n"));
}

TEST_F(SiteFiles, AreCompressedWhenAskedAndWorthIt) {
    const std::string large(500'000, 'w');
    Put("game.wasm", large);
    Put("logo.png", large);

    HttpReply packed = Get("/game.wasm", "Accept-Encoding: br, gzip;q=0.8");
    EXPECT_EQ(packed.headers["content-encoding"], "gzip");
    EXPECT_EQ(packed.headers["vary"], "Accept-Encoding");
    EXPECT_LT(packed.body.size(), large.size() / 10);
    EXPECT_TRUE(Unzip(packed.body) == large);
    EXPECT_NE(Get("/game.wasm").headers["etag"], packed.headers["etag"]);

    for (const char* header : {"Accept-Encoding: gzip;q=0", "Accept-Encoding: br", "Accept-Encoding: \xff,;"})
        EXPECT_TRUE(Get("/game.wasm", header).body == large) << header;
    EXPECT_TRUE(Get("/logo.png", "Accept-Encoding: gzip").body == large);

    Put("game.wasm", "next release");
    EXPECT_EQ(Unzip(Get("/game.wasm", "Accept-Encoding: gzip").body), "next release");
}

TEST_F(SiteFiles, AreNotSentAgainUntilTheyChange) {
    Put("privacy.html", "first");
    HttpReply first = Get("/privacy.html");
    EXPECT_EQ(Get("/privacy.html", "If-None-Match: " + first.headers["etag"]).status, 304);
    EXPECT_EQ(Get("/privacy.html", "If-Modified-Since: " + first.headers["last-modified"]).status, 304);

    Put("privacy.html", "second");
    EXPECT_EQ(Get("/privacy.html", "If-None-Match: " + first.headers["etag"]).body, "second");
}

TEST_F(SiteFiles, NeverLieOutsideTheFolder) {
    const std::filesystem::path& top = server.Folder().Path();
    Put("Art/logo.png", "logo");
    Put(".hidden", "secret");
    server.Folder().Write("site-private/key.txt", "secret");
    std::filesystem::create_symlink(server.DatabaseFile(), top / "site/link.txt");
    std::filesystem::create_directory_symlink(top / "site-private", top / "site/door");

    const std::string paths[] = {"/../tavrin.db",
                                 "/Art/../../tavrin.db",
                                 "/%2e%2e/tavrin.db",
                                 "/Art%2f..%2f..%2ftavrin.db",
                                 "/" + server.DatabaseFile().string(),
                                 "-private/key.txt",
                                 "/link.txt",
                                 "/door/key.txt",
                                 "/.hidden",
                                 "/Art",
                                 "/Art/",
                                 "/Art/logo.png%00.txt",
                                 "/%",
                                 "/%zz",
                                 "/" + std::string(5000, 'x')};
    for (const std::string& path : paths)
        EXPECT_EQ(Get(path).status, 404) << path;
}

} // namespace
} // namespace Tavrin::Server
