// Whatever path and body reach the backend's rules, the answer is a status below 500 and a JSON object. An input is a
// path, a line break and a body; the word SESSION in it stands for a signed-in player's token, so that the rules behind
// the sign-in are reached too.

#include "Server/Features/Api.h"
#include "Tests/ServerProcess/TempFolder.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>

using namespace Tavrin;

namespace {

constexpr std::string_view SessionWord = "SESSION";

[[noreturn]] void Fail(const char* what, const Server::Answer& answer) {
    std::fprintf(stderr, "%s: status %d, body %s\n", what, static_cast<int>(answer.status), answer.Text().c_str());
    std::abort();
}

struct Backend {
    Tests::TempFolder folder;
    Server::Api api{
        {.database = folder.Path() / "fuzz.db", .passwordCost = {.passes = 1, .bytes = 8192}, .matchmakingSeed = 1}};
    std::string session;

    Backend() {
        const Server::Answer signedIn =
            api.Handle("/api/email-auth.php", R"({"email":"fuzz@example.com","password":"fuzzing1"})");
        session = nlohmann::json::parse(signedIn.Text()).at("session").get<std::string>();
    }
};

std::string WithSession(std::string text, const std::string& session) {
    for (std::size_t at = text.find(SessionWord); at != std::string::npos;
         at = text.find(SessionWord, at + session.size()))
        text.replace(at, SessionWord.size(), session);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Backend backend;
    const std::string input = WithSession(std::string(reinterpret_cast<const char*>(data), size), backend.session);
    const std::size_t lineBreak = input.find('\n');
    const std::string path = input.substr(0, lineBreak);
    const std::string body = lineBreak == std::string::npos ? "" : input.substr(lineBreak + 1);

    const Server::Answer answer = backend.api.Handle(path, body);
    if (static_cast<int>(answer.status) >= 500)
        Fail("a request was answered as a failure of the server", answer);
    if (!nlohmann::json::accept(answer.Text()) || !nlohmann::json::parse(answer.Text()).is_object())
        Fail("an answer was not a JSON object", answer);
    return 0;
}
