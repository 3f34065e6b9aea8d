#pragma once

#include "Server/Support/Answer.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

namespace Tavrin::Server {

// As much of an HTTP request as anybody here looks at.
struct Request {
    std::string method;
    std::string path; // without the query
    std::string body;
    std::string client; // the address of the client that sent it, as text
    std::string acceptEncoding;
    std::string ifNoneMatch;
    std::string ifModifiedSince;
    std::string host;
    std::string origin; // empty where the client sent none
    std::string contentType;
};

// What goes back to the client: a status, headers and the body.
struct Response {
    Status status = Status::Ok;
    std::vector<std::pair<const char*, std::string>> headers;

    // The body is one of these, or neither: bytes that many responses may share, or a file that is read as it is sent.
    std::shared_ptr<const std::string> bytes;
    std::filesystem::path file;

    static Response From(Answer answer) {
        return {.status = answer.status,
                .headers = {{"Content-Type", "application/json"}, {"Cache-Control", "no-store"}},
                .bytes = std::move(answer.body)};
    }
};

// To be called once for each request, from any thread.
using Responder = std::function<void(Response)>;

// Runs on the network thread, so it must not block.
using Handler = std::function<void(Request, Responder)>;

} // namespace Tavrin::Server
