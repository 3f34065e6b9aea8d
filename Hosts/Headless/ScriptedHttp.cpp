/*
 * Files each request as an exchange for a script to answer, and hands the answers over in `Poll`.
 */
#include "Hosts/Headless/ScriptedHttp.h"

namespace Tavrin::Hosts {
namespace {

class ScriptedCall final : public Engine::HttpCall {
public:
    // The exchange points back at its call just while the call lives. The reference stays good as
    // a deque's push_back moves no elements.
    explicit ScriptedCall(ScriptedHttp::Exchange& scripted) : exchange(scripted) { exchange.call = this; }
    ~ScriptedCall() override { exchange.call = nullptr; }

private:
    ScriptedHttp::Exchange& exchange;
};

} // namespace

std::unique_ptr<Engine::HttpCall> ScriptedHttp::Send(const Engine::HttpRequest& request) {
    exchanges.push_back({request});
    auto call = std::make_unique<ScriptedCall>(exchanges.back());
    // The call is linked by now, so the responder sees an open exchange.
    if (responder)
        responder(exchanges.back());
    return call;
}

void ScriptedHttp::Poll() {
    for (Exchange& exchange : exchanges) {
        if (exchange.IsOpen() && exchange.answer)
            exchange.call->response = exchange.answer;
    }
}

} // namespace Tavrin::Hosts
