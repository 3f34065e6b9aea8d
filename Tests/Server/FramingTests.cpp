/*
 * Runs two functions of Framing over tables of inputs, with no server or socket. HasFoldedLine
 * reads the raw bytes as received, while Refusal takes the parsed head along with the answer to
 * that question. Each failure prints its row's input, so a new case needs only a new row.
 */
#include "Server/Http/Framing.h"

#include <gtest/gtest.h>

namespace Tavrin::Server {
namespace {

TEST(Framing, FindsAHeaderLineContinuedOnTheNextOnlyInTheHead) {
    // A line is folded when it begins with a space or a tab, even the first after the request
    // line. The search ends at the blank line, so the indented lines of a body don't count.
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
    using Values = std::vector<std::string_view>;
    const Values one{"a"};
    // nullopt means that the head is accepted. Rows without a version rest on Head's default,
    // which demands exactly one Host, while version 10 may go without. The last row has three
    // faults and gets NotImplemented, so the transfer coding is judged before the other two.
    const std::tuple<Framing::Head, bool, std::optional<Status>> cases[] = {
        {{.hosts = one}, false, std::nullopt},
        {{.hosts = Values{"a:8080"}}, false, std::nullopt},
        {{.transferCodings = Values{"chunked"}, .hosts = one}, false, std::nullopt},
        {{.transferCodings = Values{"Chunked"}, .hosts = one}, false, std::nullopt},
        {{.transferCodings = Values{"gzip, chunked"}, .hosts = one}, false, Status::NotImplemented},
        {{.transferCodings = Values{"chunked", "chunked"}, .hosts = one}, false, Status::NotImplemented},
        {{.transferCodings = Values{"chunkedx"}, .hosts = one}, false, Status::NotImplemented},
        {{.transferCodings = Values{""}, .hosts = one}, false, Status::NotImplemented},
        {{.hosts = one}, true, Status::BadRequest},
        {{.hosts = {}}, false, Status::BadRequest},
        {{.hosts = Values{"a", "a"}}, false, Status::BadRequest},
        {{.hosts = Values{"a, b"}}, false, Status::BadRequest},
        {{.hosts = Values{""}}, false, Status::BadRequest},
        {{.hosts = Values{" "}}, false, Status::BadRequest},
        {{.version = 10, .hosts = {}}, false, std::nullopt},
        {{.version = 10, .hosts = {}}, true, Status::BadRequest},
        {{.transferCodings = Values{"gzip"}, .hosts = {}}, true, Status::NotImplemented}, // the first reason found
    };
    for (const auto& [head, folded, status] : cases) {
        const std::optional<Answer> refusal = Framing::Refusal(head, folded);
        // No refusal becomes nullopt, so one comparison covers both outcomes.
        EXPECT_EQ(refusal ? std::optional(refusal->status) : std::nullopt, status)
            << head.version << " " << head.transferCodings.size() << " " << head.hosts.size() << " " << folded;
    }
}

} // namespace
} // namespace Tavrin::Server
