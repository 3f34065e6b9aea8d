// Whatever the update host answers, the game announces only a newer version, sends the player nowhere but to a web
// address or under the update host, and can lay out the prompt that says so.

#include "Engine/Foundation/Json.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Ui/LayoutRect.h"
#include "Engine/Ui/Text.h"
#include "Hosts/Headless/HeadlessHost.h"
#include "Scripts/Bootstrap/MainScene.h"
#include "Scripts/Core/Services/UpdateService.h"

#include <cstdio>
#include <cstdlib>

using namespace Tavrin;
using Core::UpdateService;

namespace {

constexpr const char* Host = "https://get.test";
constexpr int Installed = 41;

[[noreturn]] void Fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "%s:\n%s\n", what, text.c_str());
    std::abort();
}

struct Game {
    Hosts::HeadlessHost host;

    Game() {
        host.Start(Bootstrap::BuildMainScene);
        host.Step();
    }

    static Engine::Text& PromptBody() {
        for (Engine::Text* text : Engine::Scene::FindAll<Engine::Text>()) {
            const Engine::SceneObject* parent = text->Owner().Parent(); // the screen's safe area
            const Engine::SceneObject* screen = parent ? parent->Parent() : nullptr;
            if (text->Owner().name == "Body" && screen && screen->name == "UpdateScreen")
                return *text;
        }
        Fail("the game has no update prompt", "");
    }
};

struct Address {
    std::string url;

    void Describe(Engine::JsonFields& field) { field("url", url); }
};

// A web address is taken as it stands; anything else must stay under the host.
bool IsSafe(const std::string& announced, const std::string& document) {
    const std::string given = Engine::Json::Read<Address>(document).value_or(Address{}).url;
    const bool isWebAddress = given.starts_with("http://") || given.starts_with("https://");
    return isWebAddress ? announced == given : announced == Host || announced.starts_with(std::string(Host) + '/');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Game game;
    const std::string document(reinterpret_cast<const char*>(data), size);
    const std::optional<UpdateService::Info> info = UpdateService::Read(Host, Installed, document);
    game.host.recorder.lines.clear();
    if (!info)
        return 0;
    if (info->versionCode <= Installed)
        Fail("a version that is not newer was announced", document);
    if (!IsSafe(info->url, document))
        Fail("an announced address leads elsewhere than to the address given or under the update host", info->url);

    UpdateService::OnUpdateAvailable.Raise(*info);
    game.host.Step();
    Engine::Text& body = Game::PromptBody();
    if (!body.Owner().IsActiveInScene())
        Fail("an announced version was not shown", document);
    if (body.content.empty())
        Fail("the prompt says nothing", document);
    body.LayoutIn(body.Owner().Get<Engine::LayoutRect>()->Resolve().rect.Size());
    return 0;
}
