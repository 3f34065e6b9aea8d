/*
 * Tests CurlHttp over real sockets, with client and server sharing one thread. A test sends a
 * request, takes it with TakeRequest, writes raw bytes back with Answer and collects the result
 * with Await, and each of these waits keeps polling the client. The server side holds one
 * connection at a time: TakeRequest sets it and Answer closes it, so exchanges are served one
 * after another.
 */
#include "Hosts/Desktop/CurlHttp.h"

#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <thread>
#include <vector>

namespace Tavrin::Tests {
namespace {

using Engine::HttpResponse;
using testing::HasSubstr;
using testing::StartsWith;

// Further headers can follow the status after a line break, as in "302 Found\r\nLocation: /moved".
// The length is counted from the body, so a reply built here is always complete.
std::string Reply(const std::string& statusAndHeaders, const std::string& body = "") {
    return "HTTP/1.1 " + statusAndHeaders + "\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

// The test plays the server itself, on loopback, polling the client whenever it has to wait.
class CurlHttpTest : public testing::Test {
protected:
    CurlHttpTest() {
        // The port stays 0, which lets the system pick a free one; getsockname reads it back for
        // the url.
        sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof address;
        EXPECT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), size), 0);
        listen(listener, 4);
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
        url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
        // Keeps libcurl from sending these loopback requests through a proxy named in the
        // environment.
        setenv("no_proxy", "*", 1);
    }

    // The condition must come true in the end, as the loop has no time limit.
    template <class Condition>
    void PollUntil(const Condition& condition) {
        while (!condition()) {
            http.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // The default ending is the blank line that closes a request without a body. A test that posts
    // passes that line together with the whole body.
    std::string TakeRequest(std::string_view ending = "\r\n\r\n") {
        // The listener does not block, so accept returns -1 until the client has connected, and
        // the client is polled in between.
        PollUntil([&] { return (connection = accept(listener, nullptr, nullptr)) >= 0; });
        std::string request;
        PollUntil([&] {
            // Takes the bytes that have arrived and stops at the first read that yields none; what
            // was gathered is kept for the next round.
            for (char byte = 0; recv(connection, &byte, 1, MSG_DONTWAIT) > 0;)
                request += byte;
            return request.ends_with(ending);
        });
        return request;
    }

    void Answer(std::string_view bytes) {
        PollUntil([&] {
            // MSG_NOSIGNAL turns a client that has already hung up into an error here, where
            // SIGPIPE would end the test process.
            const ssize_t sent = send(connection, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            // A send may take only part of the bytes, and a failed one returns -1, which counts as
            // 0.
            bytes.remove_prefix(static_cast<std::size_t>(std::max<ssize_t>(sent, 0)));
            // A full buffer (EAGAIN) is tried again. Any other error ends the answer, since the
            // client may hang up before it has taken everything.
            return bytes.empty() || (sent < 0 && errno != EAGAIN);
        });
        close(connection);
    }

    // Returns a copy, since some callers pass a call that ends with their expression.
    HttpResponse Await(const std::unique_ptr<Engine::HttpCall>& call) {
        PollUntil([&] { return call->response.has_value(); });
        return *call->response;
    }

    HttpResponse GetAnswered(std::string_view bytes) {
        const auto call = http.Send({.url = url});
        TakeRequest();
        Answer(bytes);
        return Await(call);
    }

    Hosts::CurlHttp http;
    int listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    int connection = -1;
    std::string url;
};

TEST_F(CurlHttpTest, PostsJsonWithNoHeaderButItsTypeAndReadsTheBodyOfARefusal) {
    // Long enough for some versions of libcurl to ask first whether they may send it.
    const std::string body = R"({"name":"é","note":")" + std::string(2000, 'x') + R"("})";
    const auto call = http.Send({.url = url + "/api/a.php", .jsonBody = body});
    const std::string request = TakeRequest("\r\n\r\n" + body);
    EXPECT_THAT(request, StartsWith("POST /api/a.php "));
    const std::string head = request.substr(0, request.find("\r\n\r\n"));
    std::vector<std::string> names;
    // Each header name lies between a line break and the next colon. With the break at 20 and the
    // colon at 26, the name starts at 22 and is 4 long, as in Host.
    for (std::size_t line = head.find("\r\n"); line != std::string::npos; line = head.find("\r\n", line + 2))
        names.push_back(head.substr(line + 2, head.find(':', line) - line - 2));
    EXPECT_THAT(names, testing::UnorderedElementsAre("Host", "Content-Type", "Content-Length")) << head;
    EXPECT_THAT(request, HasSubstr("\r\nContent-Type: application/json\r\n"));

    Answer(Reply("401 Unauthorized", "who?"));
    const HttpResponse response = Await(call);
    EXPECT_EQ(response.status, 401);
    EXPECT_EQ(response.body, "who?");
}

TEST_F(CurlHttpTest, FollowsARedirect) {
    const auto call = http.Send({.url = url});
    TakeRequest();
    Answer(Reply("302 Found\r\nLocation: /moved", "not this"));
    // The reply closed its connection, so the redirected request is accepted as a new one.
    EXPECT_THAT(TakeRequest(), StartsWith("GET /moved "));
    Answer(Reply("200 OK", "this"));
    EXPECT_EQ(Await(call).body, "this");
}

TEST_F(CurlHttpTest, SpeaksNothingButHttp) {
    for (const std::string other : {"file:///etc/passwd", "ftp://127.0.0.1:1/"}) {
        EXPECT_EQ(Await(http.Send({.url = other})).ErrorText(), "Unsupported protocol");
        // The same address must be refused when a server redirects to it, not only when the game
        // asks for it.
        EXPECT_EQ(GetAnswered(Reply("302 Found\r\nLocation: " + other)).ErrorText(), "Unsupported protocol");
    }
}

TEST_F(CurlHttpTest, ABrokenOrOverlongAnswerIsATransportFailure) {
    // The limit is inclusive: a body of exactly this size arrives whole, and one byte more fails
    // below.
    const std::string longest(Hosts::CurlHttp::MaxAnswerBytes, 'x');
    EXPECT_EQ(GetAnswered(Reply("200 OK", longest)).body.size(), longest.size());

    // Promises 9 bytes and sends 4 before the connection closes.
    const std::string cutShort = "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nhalf";
    for (const std::string& bytes : {Reply("200 OK", longest + "x"), cutShort, std::string("rubbish"), std::string()}) {
        const HttpResponse response = GetAnswered(bytes);
        EXPECT_EQ(response.status, 0) << bytes.substr(0, 60);
        EXPECT_NE(response.ErrorText(), "");
    }
}

TEST_F(CurlHttpTest, ASilentServerTimesOutOnlyTheRequestsThatAskForIt) {
    const auto patient = http.Send({.url = url});
    // Nothing accepts or answers either request; both wait in the listener's queue while the same
    // client is polled.
    EXPECT_EQ(Await(http.Send({.url = url, .timeoutSeconds = 0.05f})).ErrorText(), "Timeout was reached");
    EXPECT_FALSE(patient->response);
}

TEST_F(CurlHttpTest, ARequestWithoutATimeOutGivesUpOnAServerThatSaysNothing) {
    Hosts::CurlHttp impatient(1);
    const auto call = impatient.Send({.url = url});
    // PollUntil polls the fixture's client, so this one needs a loop of its own.
    while (!call->response) {
        impatient.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(call->response->status, 0);
    EXPECT_THAT(call->response->ErrorText(), HasSubstr("Timeout"));
}

TEST_F(CurlHttpTest, AbandoningARequestHangsUp) {
    auto call = http.Send({.url = url});
    TakeRequest();
    call.reset();
    char byte = 0;
    // This read waits, and 0 bytes means that the other end has closed the connection.
    EXPECT_EQ(recv(connection, &byte, 1, 0), 0);
    // The client still serves a new request after one was abandoned.
    EXPECT_TRUE(GetAnswered(Reply("200 OK")).IsSuccess());
}

} // namespace

} // namespace Tavrin::Tests
