/*
 * Carries HTTP requests through exchanges that the page runs. `Send` wraps each exchange in a call
 * that enters itself in the transport's list, and `Poll` goes through that list to copy finished
 * outcomes into responses.
 */
#include "Hosts/Web/PageHttp.h"

namespace Tavrin::Hosts {

using emscripten::val;

class PageHttp::Call final : public Engine::HttpCall {
public:
    Call(std::vector<Call*>& calls, val started) : list(calls), exchange(std::move(started)) { list.push_back(this); }

    // Leaves the list first, so that `Poll` cannot reach a dead call, and abandons the exchange
    // even when it has finished.
    ~Call() override {
        std::erase(list, this);
        exchange.call<void>("abandon");
    }

    void Poll() {
        // An outcome is copied only once; until the page sets one, the call stays pending.
        if (response || exchange["outcome"].isUndefined())
            return;
        const val outcome = exchange["outcome"];
        response = {.status = outcome["status"].as<int>(),
                    .body = outcome["body"].as<std::string>(),
                    .transportError = outcome["failure"].as<std::string>()};
    }

private:
    std::vector<Call*>& list;
    val exchange;
};

std::unique_ptr<Engine::HttpCall> PageHttp::Send(const Engine::HttpRequest& request) {
    const val body = request.jsonBody ? val(*request.jsonBody) : val::null();
    return std::make_unique<Call>(calls, page.call<val>("send", request.url, body, request.timeoutSeconds));
}

void PageHttp::Poll() {
    for (Call* call : calls)
        call->Poll();
}

} // namespace Tavrin::Hosts
