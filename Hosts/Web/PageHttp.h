#pragma once

#include "Engine/Platform/HttpTransport.h"

#include <emscripten/val.h>

#include <vector>

namespace Tavrin::Hosts {

// HTTP through the browser, by way of the `Exchange` of Resources/Site/exchange.js.
class PageHttp final : public Engine::HttpTransport {
public:
    explicit PageHttp(emscripten::val hostingPage) : page(std::move(hostingPage)) {}

    std::unique_ptr<Engine::HttpCall> Send(const Engine::HttpRequest& request) override;
    void Poll() override;

private:
    class Call;

    emscripten::val page;
    std::vector<Call*> calls; // Each is listed for as long as it lives.
};

} // namespace Tavrin::Hosts
