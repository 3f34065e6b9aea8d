#pragma once

#include "Scripts/UI/Menus/MenuLayout.h"

namespace Tavrin::UI {

// The bar that shows how far a card is on the way to its next level.
class XpBar {
public:
    // `at` counts from the middle of the parent's left edge.
    void Build(const MenuLayout& parent, Engine::Vec2 at, Engine::Vec2 size);

    // The share of a level that this much experience fills, from 0 to 1.
    static float Fraction(int level, int xp);

    void Fill(float fraction) const;

private:
    Engine::Handle<Engine::Image> xpFill;
};

} // namespace Tavrin::UI
