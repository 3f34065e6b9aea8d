// All that the hosting page can call. Positions and sizes are in the canvas's pixels.
#include "Engine/Platform/PendingSaves.h"
#include "Engine/Scene/MessageReceiver.h"
#include "Hosts/Web/WebHost.h"
#include "Scripts/Bootstrap/MainScene.h"

#include <emscripten/bind.h>

namespace Tavrin::Hosts {
namespace {

using namespace Engine;
using emscripten::val;

std::optional<WebHost> host;

Window ToWindow(const val& surface) {
    const auto inset = [&](const char* edge) { return surface[edge].as<float>(); };
    return {.size = {surface["width"].as<int>(), surface["height"].as<int>()},
            .insets = {inset("left"), inset("top"), inset("right"), inset("bottom")}};
}

template <class Lambda>
void Export(const char* name, Lambda lambda) {
    emscripten::function(name, +lambda);
}

} // namespace

EMSCRIPTEN_BINDINGS(Game) {
    using Action = PointerEvent::Action;
    emscripten::enum_<Action>("Action")
        .value("move", Action::Move)
        .value("press", Action::Press)
        .value("release", Action::Release)
        .value("cancel", Action::Cancel);

    Export("start", [](val page, val surface) { host.emplace(page, ToWindow(surface), Bootstrap::BuildMainScene); });
    Export("resize", [](val surface) { host->Resize(ToWindow(surface)); });
    Export("frame", [](float elapsed) { host->Frame(elapsed); });
    Export("draw", [] { host->Draw(); });
    Export("loseGraphics", [] { host->LoseGraphics(); });
    Export("cameToFront", [] { Screen::CameToFront(); });
    // Tries the writes that wait once more, and says whether any still does, or whether this tab keeps something that
    // it can write only once it holds the stored files again.
    Export("keepsUnsavedProgress", [] { return !PendingSaves::TryNow() || PendingSaves::AnyKeptUntilHeld(); });
    // Tries them once more as another tab is let have the stored files; what still fails is said to be lost.
    Export("lettingGo", [] { PendingSaves::LetGo(); });

    Export("mouse", [](Action action, float x, float y) { Input::Post(PointerEvent{action, {x, y}}); });
    Export("finger", [](Action action, float x, float y, double id) {
        Input::Post(PointerEvent{action, {x, y}, static_cast<std::int64_t>(id)});
    });
    Export("wheel", [](float lines) { Input::Post(WheelEvent{lines}); });
    Export("replaceText", [](std::string text, std::size_t caret) {
        Input::Post(TextReplaced{std::move(text), caret});
    });
    Export("finishText", [] { Input::Post(EditKey::Done); });

    Export("sendMessage", [](std::string object, std::string entry, std::string argument) {
        return MessageReceiver::Send(object, entry, argument);
    });
}

} // namespace Tavrin::Hosts
