#pragma once

#include "Engine/Platform/Preferences.h"
#include "Hosts/Headless/HeadlessHost.h"
#include "Scripts/Core/Services/AccountService.h"

#include <nlohmann/json.hpp>

#include <string>

namespace Tavrin::Tests {

// Plays the backend's part on a headless host's scripted network.
class BackendScript {
public:
    explicit BackendScript(Hosts::HeadlessHost& headlessHost) : host(headlessHost) {
        host.device.documentUrl = "https://arena.test/play/index.html?from=mail";
    }

    // As if a sign-in had succeeded in an earlier run.
    static void StoreSession(const std::string& session = "token", const std::string& mode = "email") {
        Engine::Preferences::SetString(Core::AccountService::ModeKey, mode);
        Engine::Preferences::SetString(Core::AccountService::SessionKey, session);
    }

    std::size_t RequestCount() const { return host.http.exchanges.size(); }
    Hosts::ScriptedHttp::Exchange& Last() const { return host.http.exchanges.at(RequestCount() - 1); }
    const std::string& LastUrl() const { return Last().request.url; }
    std::string LastBody() const { return Last().request.jsonBody.value(); }

    // Ends the newest request and lets the game see it. Status 0 is a lost connection.
    void Answer(int status, const std::string& body = "") const {
        if (status == 0)
            Last().Fail("no route");
        else
            Last().Answer(status, body);
        host.Step();
    }

    // Answers the newest request, a question whether the device's progress was made from the cloud's copy, with yes.
    void AnswerInStep() const {
        const std::string base = nlohmann::json::parse(LastBody()).value("base", "");
        Answer(200, nlohmann::json{{"ok", true}, {"revision", base}, {"profile", ""}}.dump());
    }

private:
    Hosts::HeadlessHost& host;
};

} // namespace Tavrin::Tests
