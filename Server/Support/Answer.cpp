/*
 * Pairs a status with a body that is already finished JSON text. The fixed answers go through
 * Refusal or TryLater, so every failure built here has "ok" set to false and an "error" text,
 * while Ok writes just the members it is given.
 */
#include "Server/Support/Answer.h"

namespace Tavrin::Server {
namespace {

constexpr std::chrono::seconds BusyWait{5};

} // namespace

Answer Answer::Ok(std::initializer_list<Json::Member> members) {
    return {Status::Ok, Json::Object(members).Text()};
}

Answer Answer::Refusal(Status status, std::string_view error) {
    return {status, Json::Object({{"ok", false}, {"error", error}}).Text()};
}

Answer Answer::TryLater(std::chrono::milliseconds wait, std::string_view error) {
    // Rounded up, so that a client that waits as told does not come back too early: 4200 ms gives
    // 5, and 1 ms gives 1 rather than 0.
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(wait).count();
    return {Status::TooManyRequests, Json::Object({{"ok", false}, {"error", error}, {"retryAfter", seconds}}).Text()};
}

Answer Answer::NotFound() {
    return Refusal(Status::NotFound, "there is nothing at this address");
}

Answer Answer::Malformed() {
    return Refusal(Status::BadRequest, "the server could not read the request");
}

Answer Answer::Fault() {
    return Refusal(Status::Unavailable, "the server has a problem, try again later");
}

Answer Answer::Busy() {
    return TryLater(BusyWait, "the server is busy, try again in a moment");
}

} // namespace Tavrin::Server
