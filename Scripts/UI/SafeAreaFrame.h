#pragma once

#include "Scripts/UI/UiKit.h"

#include <vector>

namespace Tavrin::UI {

// The rectangle that holds the battle's bars, and the menus' widgets, clear of notches and system bars. In the battle
// two strips continue the bars under them. A menu's column of widgets is fitted into it: where the safe area is shorter
// than the column, the whole column is scaled down about its middle, so that every widget can be seen and tapped and
// keeps its place beside the others; where the column fits, nothing is scaled. It follows the screen when that changes.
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
    // For a menu's column, over an element that covers the whole screen itself, such as the menu's root; it has no
    // strips.
    static SafeAreaFrame& CreateColumn(Engine::SceneObject& fullScreen);
    // A dark band that keeps taps off the board, but lets a drag pan it.
    static Engine::SceneObject& CreateBar(Engine::SceneObject& parent, std::string name, Anchors anchors = {},
                                          Engine::Vec2 at = {0, 0}, Engine::Vec2 size = {0, 0});

    // Scales a child that is this wide down whenever the frame is narrower.
    void KeepInside(Engine::SceneObject& child, float width);
    // Makes room in the column for a widget that grows to `greatestScale` of its size at times, as a button that
    // breathes does. A scale of 1 takes the room back.
    void LeaveRoomToGrow(Engine::SceneObject& widget, float greatestScale);
    // Fits the column again, after its widgets have changed their sizes.
    void Refit() { Fit(); }

private:
    struct Growth {
        Engine::Handle<Engine::SceneObject> widget;
        float greatestScale = 1.0f;
    };

    void Follow();
    void Fit();
    void FitColumn(Engine::LayoutRect& rect);
    // How tall the column must be to hold every widget, centred as it is, at the greatest size each reaches.
    float ColumnHeight(Engine::Vec2 room) const;
    float ReachFromMiddle(const Engine::SceneObject& object, const Engine::Placement& parent) const;
    float GreatestScaleOf(const Engine::SceneObject& widget) const;

    Engine::Handle<Engine::SceneObject> topBleed;
    Engine::Handle<Engine::SceneObject> bottomBleed;
    Engine::Handle<Engine::SceneObject> wideChild;
    float wideChildWidth = 0.0f;
    bool fitsColumn = false;
    std::vector<Growth> growths;
};

} // namespace Tavrin::UI
