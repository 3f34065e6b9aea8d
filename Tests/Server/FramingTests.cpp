#include "Server/Http/Framing.h"

#include <gtest/gtest.h>

namespace Tavrin::Server {
namespace {

TEST(Framing, FindsAHeaderLineContinuedOnTheNextOnlyInTheHead) {
    const std::pair<std::string_view, bool> cases[] = {
        {"POST / HTTP/1.1\r\nHost: a\r\n\r\n", false},
        {"POST / HTTP/1.1\r\nX-Note: one\r\n two\r\n\r\n", true},
        {"POST / HTTP/1.1\r\nX-Note: one\r\n\ttwo\r\n\r\n", true},
        {"POST / HTTP/1.1\r\n X-Note: one\r\nHost: a\r\n\r\n", true},
        {"POST / HTTP/1.1\r\nX-Note: one two\r\n\r\n", false},
        {"POST / HTTP/1.1\r\nHost: a\r\n\r\n one\r\n two", false}, // in the body
        {"POST / HTTP/1.1\r\nHost: a\r\n", false},
        {"", false},
    };
    for (const auto& [received, folded] : cases)
        EXPECT_EQ(Framing::HasFoldedLine(received), folded) << received;
}

TEST(Framing, RefusesHeadsThatAProxyCouldReadOtherwise) {
    using Codings = std::vector<std::string_view>;
    const std::tuple<Framing::Head, bool, std::optional<Status>> cases[] = {
        {{.hosts = 1}, false, std::nullopt},
        {{.transferCodings = Codings{"chunked"}, .hosts = 1}, false, std::nullopt},
        {{.transferCodings = Codings{"Chunked"}, .hosts = 1}, false, std::nullopt},
        {{.transferCodings = Codings{"gzip, chunked"}, .hosts = 1}, false, Status::NotImplemented},
        {{.transferCodings = Codings{"chunked", "chunked"}, .hosts = 1}, false, Status::NotImplemented},
        {{.transferCodings = Codings{"chunkedx"}, .hosts = 1}, false, Status::NotImplemented},
        {{.transferCodings = Codings{""}, .hosts = 1}, false, Status::NotImplemented},
        {{.hosts = 1}, true, Status::BadRequest},
        {{.hosts = 0}, false, Status::BadRequest},
        {{.hosts = 2}, false, Status::BadRequest},
        {{.version = 10, .hosts = 0}, false, std::nullopt},
        {{.version = 10, .hosts = 0}, true, Status::BadRequest},
        {{.transferCodings = Codings{"gzip"}, .hosts = 0}, true, Status::NotImplemented}, // the first reason found
    };
    for (const auto& [head, folded, status] : cases) {
        const std::optional<Answer> refusal = Framing::Refusal(head, folded);
        EXPECT_EQ(refusal ? std::optional(refusal->status) : std::nullopt, status)
            << head.version << " " << head.transferCodings.size() << " " << head.hosts << " " << folded;
    }
}

} // namespace
} // namespace Tavrin::Server
