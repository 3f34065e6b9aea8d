#pragma once

#include "Server/Support/Json.h"

#include <chrono>
#include <memory>
#include <string>

namespace Tavrin::Server {

enum class Status {
    Ok = 200,
    NoContent = 204,
    NotModified = 304,
    BadRequest = 400,
    Unauthorized = 401,
    Forbidden = 403,
    NotFound = 404,
    MethodNotAllowed = 405,
    Conflict = 409,
    Gone = 410,
    TooLarge = 413,
    UnsupportedMediaType = 415,
    TooManyRequests = 429,
    HeadTooLarge = 431,
    NotImplemented = 501,
    Unavailable = 503,
};

// What a request to the API gets back: a status and a JSON object.
struct Answer {
    Status status = Status::Ok;
    // Shared, so that an answer that many requests get is held once however many are on their way out.
    std::shared_ptr<const std::string> body;

    Answer() = default;
    Answer(Status status, std::string text)
        : status(status), body(std::make_shared<const std::string>(std::move(text))) {}
    Answer(Status status, std::shared_ptr<const std::string> text) : status(status), body(std::move(text)) {}

    const std::string& Text() const {
        static const std::string none;
        return body ? *body : none;
    }

    static Answer Ok(std::initializer_list<Json::Member> members);

    // `error` is shown to the player.
    static Answer Refusal(Status status, std::string_view error);
    static Answer TryLater(std::chrono::milliseconds wait, std::string_view error);

    static Answer NotFound();
    static Answer Malformed();

    // For a failure of our own, such as a full disk.
    static Answer Fault();

    // For work that a full backlog turned away.
    static Answer Busy();
};

} // namespace Tavrin::Server
