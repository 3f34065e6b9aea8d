#pragma once

#include "Engine/Foundation/Routine.h"
#include "Engine/Platform/HttpTransport.h"
#include "Engine/Platform/Platform.h"

namespace Tavrin::Engine {

// Sends a request that a routine awaits: `const HttpResponse response = co_await HttpExchange(request);`.
// The request is released with the exchange, and so also when the routine ends early.
class HttpExchange final : public Wait {
public:
    explicit HttpExchange(const HttpRequest& request) : call(Platform::Get().http.Send(request)) {}

    bool IsOver() const override { return call->response.has_value(); }
    HttpResponse await_resume() const { return std::move(call->response).value_or(HttpResponse{}); }

private:
    std::unique_ptr<HttpCall> call;
};

} // namespace Tavrin::Engine
