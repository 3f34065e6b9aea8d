/*
 * Assembles an app from the host's own services and plays gestures into it. `Start` creates the
 * app, and whatever runs a frame needs it to exist. The gestures post to the engine's shared input
 * and then step, so that the app sees a press, a move and a release on separate frames.
 */
#include "Hosts/Headless/HeadlessHost.h"

namespace Tavrin::Hosts {

using Engine::Input;
using Engine::Vec2;
using Action = Engine::PointerEvent::Action;

HeadlessHost::HeadlessHost() : resources(TAVRIN_RESOURCE_DIR) {}

void HeadlessHost::Start(Engine::Scene::Builder buildScene) {
    // The pointers are followed here, so changing them after the start has no effect on this app.
    // The recorder serves as both log and audio, and the device as both device and keyboard.
    const Engine::HostServices services{.device = device,
                                        .log = recorder,
                                        .storage = *storageInUse,
                                        .resourceFiles = *resourcesInUse,
                                        .audio = recorder,
                                        .http = *httpInUse,
                                        .keyboard = device,
                                        .adSdk = adSdk};
    app = std::make_unique<Engine::App>(services, window, seed, std::move(buildScene));
}

void HeadlessHost::RunFor(float seconds, float frameTime) {
    for (int frames = Engine::RoundToInt(seconds / frameTime); frames > 0; --frames)
        app->Frame(frameTime);
}

bool HeadlessHost::RunUntil(const std::function<bool()>& condition, float limitSeconds) {
    // The condition is asked before each step, so one that already holds costs no frame. It is
    // asked once more after the loop, to see the outcome of the last step; it should therefore
    // bear being asked again.
    for (int frames = Engine::RoundToInt(limitSeconds / FrameTime); frames > 0 && !condition(); --frames)
        Step();
    return condition();
}

void HeadlessHost::Finger(Action action, Vec2 position, int finger) {
    Input::Post(Engine::PointerEvent{action, Engine::Screen::ToWindow(position), finger});
}

void HeadlessHost::Mouse(Action action, Vec2 position) {
    Input::Post(Engine::PointerEvent{action, Engine::Screen::ToWindow(position)});
}

void HeadlessHost::Tap(Vec2 position) {
    // With no frames between, there is no move event: a press, a release and three steps in all.
    Drag(position, position, 0);
}

// The frame after the release is part of the gesture: it is where a drag is seen to have ended.
void HeadlessHost::Drag(Vec2 from, Vec2 to, int frames) {
    Finger(Action::Press, from);
    Step();
    for (int frame = 1; frame <= frames; ++frame) {
        // Counting from 1 makes the last move land on `to`: from 0 to 100 in 10 frames gives 10,
        // 20 and so on to 100.
        Finger(Action::Move, glm::mix(from, to, static_cast<float>(frame) / static_cast<float>(frames)));
        Step();
    }
    Finger(Action::Release, to);
    Step();
    Step();
}

void HeadlessHost::Wheel(Vec2 position, float notches) {
    // A wheel event carries no position, so the pointer is moved there first. Both are posted
    // before the same step.
    Mouse(Action::Move, position);
    Input::Post(Engine::WheelEvent{notches * Engine::WheelEvent::LinesPerNotch});
    Step();
}

void HeadlessHost::Type(std::string text) {
    Input::Post(Engine::TextTyped{std::move(text)});
    Step();
}

void HeadlessHost::Press(Engine::EditKey key) {
    Input::Post(key);
    Step();
}

} // namespace Tavrin::Hosts
