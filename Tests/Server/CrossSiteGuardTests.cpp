/*
 * Tests how CrossSiteGuard decides whether a request may go on, without a server: requests are
 * built by hand and the status of the refusal, or none, is compared. The origin has to be the
 * request's own host or a named site, and the body has to be declared as JSON. The tables vary one
 * of these at a time, and a last case breaks both to fix which is judged first.
 */
#include "Server/Http/CrossSiteGuard.h"

#include <gtest/gtest.h>

namespace Tavrin::Server {
namespace {

constexpr const char* Json = "application/json";

// JSON is the default so that the tests of origins are not refused for their content type.
Request Call(std::string origin, std::string host, std::string contentType = Json) {
    return {
        .method = "POST", .host = std::move(host), .origin = std::move(origin), .contentType = std::move(contentType)};
}

std::optional<Status> RefusalOf(const CrossSiteGuard& guard, const Request& request) {
    const std::optional<Answer> refusal = guard.Refusal(request);
    return refusal ? std::optional(refusal->status) : std::nullopt;
}

// The page's scheme is not known behind a proxy that takes off TLS, so a port left out is the usual one of the
// origin's scheme on both sides.
TEST(CrossSiteGuard, LetsAPageCallTheSiteItCameFromWhateverWayThePortIsWritten) {
    const CrossSiteGuard guard({});
    // The origin's scheme fills in a missing port on both sides: https with host port 443 matches,
    // with port 80 it does not. An empty origin is let through, but an empty host matches nothing.
    // An origin is a scheme, host and port alone, so a trailing slash, a user or a query makes it
    // refused, as does "null".
    const std::pair<Request, std::optional<Status>> cases[] = {
        {Call("", "localhost"), std::nullopt},
        {Call("", ""), std::nullopt},
        {Call("http://localhost", "localhost"), std::nullopt},
        {Call("http://localhost", "localhost:80"), std::nullopt},
        {Call("http://localhost:80", "localhost"), std::nullopt},
        {Call("https://arena.example", "arena.example:443"), std::nullopt},
        {Call("HTTPS://Arena.Example", "arena.example"), std::nullopt},
        {Call(" http://localhost:8080 ", "localhost:8080"), std::nullopt},
        {Call("http://[::1]:8080", "[::1]:8080"), std::nullopt},
        {Call("https://arena.example", "arena.example:80"), Status::Forbidden},
        {Call("http://localhost:8080", "localhost"), Status::Forbidden},
        {Call("http://localhost", "localhost:8080"), Status::Forbidden},
        {Call("http://localhost", ""), Status::Forbidden},
        {Call("http://localhost/", "localhost"), Status::Forbidden},
        {Call("http://user@localhost", "localhost"), Status::Forbidden},
        {Call("http://localhost?x", "localhost"), Status::Forbidden},
        {Call("localhost", "localhost"), Status::Forbidden},
        {Call("http://", ""), Status::Forbidden},
        {Call("null", "localhost"), Status::Forbidden},
        {Call("http://[::1]", "[::2]"), Status::Forbidden},
    };
    for (const auto& [request, status] : cases)
        EXPECT_EQ(RefusalOf(guard, request), status) << request.origin << " to " << request.host;
}

TEST(CrossSiteGuard, LetsTheNamedSitesCallAndSaysWhichOneItWas) {
    // The configured names may have capitals, outer spaces and a final slash, and still match the
    // plain form that a request carries.
    const CrossSiteGuard guard({"https://Play.Example/", " http://127.0.0.1:9 "});
    // Scheme, port and whole host must agree, so a longer host that merely begins with a named one
    // is refused. The third value is the origin as the request wrote it, capitals included, and
    // not as configured.
    const std::tuple<std::string, std::optional<Status>, std::optional<std::string>> cases[] = {
        {"https://play.example", std::nullopt, "https://play.example"},
        {"HTTPS://PLAY.EXAMPLE", std::nullopt, "HTTPS://PLAY.EXAMPLE"},
        {"http://127.0.0.1:9", std::nullopt, "http://127.0.0.1:9"},
        {"http://play.example", Status::Forbidden, std::nullopt},
        {"https://play.example:8443", Status::Forbidden, std::nullopt},
        {"https://play.example.evil", Status::Forbidden, std::nullopt},
        {"https://localhost", std::nullopt, std::nullopt}, // its own site needs no permission
        {"", std::nullopt, std::nullopt},
    };
    for (const auto& [origin, status, named] : cases) {
        const Request request = Call(origin, "localhost:443");
        EXPECT_EQ(RefusalOf(guard, request), status) << origin;
        EXPECT_EQ(guard.NamedOrigin(request), named) << origin;
    }
}

// Any page may send a form or plain text anywhere without asking first, but not JSON.
TEST(CrossSiteGuard, ReadsOnlyBodiesDeclaredAsJson) {
    const CrossSiteGuard guard({});
    // The type before the semicolon is compared whole, without case or outer spaces, so
    // "application/jsonp" is not taken for JSON, and neither is a missing type.
    const std::pair<std::string, std::optional<Status>> cases[] = {
        {"application/json", std::nullopt},
        {"Application/JSON; charset=utf-8", std::nullopt},
        {" application/json ;charset=utf-8", std::nullopt},
        {"", Status::UnsupportedMediaType},
        {"text/plain", Status::UnsupportedMediaType},
        {"application/x-www-form-urlencoded", Status::UnsupportedMediaType},
        {"multipart/form-data; boundary=x", Status::UnsupportedMediaType},
        {"application/jsonp", Status::UnsupportedMediaType},
        {"application/json-patch+json", Status::UnsupportedMediaType},
    };
    for (const auto& [contentType, status] : cases)
        EXPECT_EQ(RefusalOf(guard, Call("", "localhost", contentType)), status) << contentType;

    // A page on another site learns nothing from the answer to a call it could not make anyway.
    EXPECT_EQ(RefusalOf(guard, Call("https://elsewhere.example", "localhost", "text/plain")), Status::Forbidden);
}

} // namespace
} // namespace Tavrin::Server
