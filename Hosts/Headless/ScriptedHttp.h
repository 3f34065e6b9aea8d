#pragma once

#include "Engine/Platform/HttpTransport.h"

#include <deque>
#include <functional>
#include <memory>

namespace Tavrin::Hosts {

// A network on which nothing happens until a script says so. Answers arrive at the start of the next frame.
class ScriptedHttp final : public Engine::HttpTransport {
public:
    struct Exchange {
        Engine::HttpRequest request;
        std::optional<Engine::HttpResponse> answer;
        Engine::HttpCall* call = nullptr;

        // The sender still holds the request.
        bool IsOpen() const { return call != nullptr; }
        void Answer(int status, std::string body) { answer = {status, std::move(body)}; }
        void Fail(std::string reason) { answer = {.transportError = std::move(reason)}; }
    };

    std::unique_ptr<Engine::HttpCall> Send(const Engine::HttpRequest& request) override;
    void Poll() override;

    // Every request so far, oldest first. A script may drop those that are no longer open from the front.
    std::deque<Exchange> exchanges;
    // Sees each request as it is sent, and may answer it.
    std::function<void(Exchange&)> responder;
};

} // namespace Tavrin::Hosts
