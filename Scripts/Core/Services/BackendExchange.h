#pragma once

#include "Engine/Platform/HttpExchange.h"

namespace Tavrin::Core {

// A request to the backend that a routine awaits, as it would any exchange. One that succeeds also tells whoever waits
// for the backend to be reachable again.
class BackendExchange final : public Engine::Wait {
public:
    explicit BackendExchange(const Engine::HttpRequest& request) : exchange(request) {}

    bool IsOver() const override { return exchange.IsOver(); }
    Engine::HttpResponse await_resume() const;

private:
    Engine::HttpExchange exchange;
};

} // namespace Tavrin::Core
