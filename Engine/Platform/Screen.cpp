/*
 * Fits a portrait viewport into the window, derives the safe area from it and converts positions
 * between the two.
 */
#include "Engine/Platform/Screen.h"

namespace Tavrin::Engine {
namespace {

constexpr float WidestAspect = 9.0f / 16.0f;

} // namespace

Screen::Screen(const Window& window) {
    // The default size goes in first, so that a window without an area still leaves a usable
    // screen.
    Resize({});
    Resize(window);
}

Vec2 Screen::FromWindow(Vec2 position) {
    return {position.x - Viewport().min.x, Size().y - position.y};
}

Vec2 Screen::ToWindow(Vec2 position) {
    return {position.x + Viewport().min.x, Size().y - position.y};
}

void Screen::Resize(const Window& window) {
    if (window.size.x <= 0 || window.size.y <= 0)
        return;
    const Vec2 size = window.size;
    // A 1920x1080 window gives a width of 608 (607.5 rounded up) and a left edge of 656.
    const float width = std::min(size.x, std::ceil(size.y * WidestAspect));
    const float left = std::floor((size.x - width) / 2);
    const Rect viewport{{left, 0}, {left + width, size.y}};

    const Window::Insets& insets = window.insets;
    const Rect safeInWindow{{insets.left, insets.bottom}, size - Vec2{insets.right, insets.top}};
    Rect safe = safeInWindow.Intersection(viewport);
    if (safe.IsEmpty())
        safe = viewport;
    safe = {safe.min - viewport.min, safe.max - viewport.min};

    Screen& screen = Get();
    // Compared before the new viewport is stored, since Size() reads the old one. A viewport that
    // only shifts sideways raises nothing.
    const bool changed = viewport.Size() != Size() || safe != screen.safeArea;
    screen.viewport = viewport;
    screen.safeArea = safe;
    if (changed)
        screen.onResized.Raise();
}

} // namespace Tavrin::Engine
