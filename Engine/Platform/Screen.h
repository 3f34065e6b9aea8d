#pragma once

#include "Engine/Foundation/Event.h"
#include "Engine/Foundation/Rect.h"
#include "Engine/Foundation/Service.h"

namespace Tavrin::Engine {

// The host's drawing surface, in its own pixels.
struct Window {
    // How far notches, rounded corners and system bars reach in from each edge.
    struct Insets {
        float left = 0;
        float top = 0;
        float right = 0;
        float bottom = 0;
    };

    Vec2i size{1080, 1920};
    Insets insets;
};

// The portrait part of the window that the game fills: all of it, or the middle of a window wider than 9:16. Screen
// positions are pixels from its bottom-left corner.
class Screen : public Service<Screen> {
public:
    explicit Screen(const Window& window);

    static Vec2 Size() { return Get().viewport.Size(); }
    static Rect Bounds() { return {{0, 0}, Size()}; }
    static Rect SafeArea() { return Get().safeArea; }
    static Event<>& OnResized() { return Get().onResized; }
    // The player has come back to the game from another app, window or tab.
    static Event<>& OnCameToFront() { return Get().onCameToFront; }
    static void CameToFront() { Get().onCameToFront.Raise(); }

    // Where the screen lies in the window. It always has the window's full height.
    static Rect Viewport() { return Get().viewport; }
    // Window positions count from the top-left corner, as input devices do.
    static Vec2 FromWindow(Vec2 position);
    static Vec2 ToWindow(Vec2 position);

    // A window without an area changes nothing: the game goes on at its last size.
    static void Resize(const Window& window);

private:
    Rect viewport;
    Rect safeArea;
    Event<> onResized;
    Event<> onCameToFront;
};

} // namespace Tavrin::Engine
