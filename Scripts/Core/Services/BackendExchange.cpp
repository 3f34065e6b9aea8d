/*
 * Completes an awaited backend request, announcing a success to the listeners of
 * `Backend::OnReached` before handing over the response.
 */
#include "Scripts/Core/Services/BackendExchange.h"

#include "Scripts/Core/Services/Backend.h"

namespace Tavrin::Core {

Engine::HttpResponse BackendExchange::await_resume() const {
    Engine::HttpResponse response = exchange.await_resume();
    if (response.IsSuccess())
        Backend::OnReached.Raise();
    return response;
}

} // namespace Tavrin::Core
