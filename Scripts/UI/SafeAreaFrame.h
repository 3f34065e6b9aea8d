#pragma once

#include "Scripts/UI/UiKit.h"

namespace Tavrin::UI {

// The rectangle that holds the battle's bars, and the menus' widgets, clear of notches and system bars. In the battle
// two strips continue the bars under them. It follows the screen when that changes.
class SafeAreaFrame final : public Engine::Component {
public:
    // Fractions of the screen's height.
    struct Insets {
        float bottom = 0.0f;
        float top = 0.0f;
    };

    static constexpr Engine::Color BarColor{0.06f, 0.07f, 0.10f, 0.93f};

    static Insets GetSafeAreaInsets();
    static SafeAreaFrame& Create(Engine::SceneObject& canvas);
    // Without the strips, for an element that covers the whole screen itself, such as a menu's root.
    static SafeAreaFrame& CreateInside(Engine::SceneObject& fullScreen);
    // A dark band that keeps taps off the board, but lets a drag pan it.
    static Engine::SceneObject& CreateBar(Engine::SceneObject& parent, std::string name, Anchors anchors = {},
                                          Engine::Vec2 at = {0, 0}, Engine::Vec2 size = {0, 0});

    // Scales a child that is this wide down whenever the frame is narrower.
    void KeepInside(Engine::SceneObject& child, float width);

private:
    void Follow();
    void Fit();

    Engine::Handle<Engine::SceneObject> topBleed;
    Engine::Handle<Engine::SceneObject> bottomBleed;
    Engine::Handle<Engine::SceneObject> wideChild;
    float wideChildWidth = 0.0f;
};

} // namespace Tavrin::UI
