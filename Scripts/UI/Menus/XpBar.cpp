/*
 * Draws experience as a gold fill over a dark track. Build must run before Fill, which stretches
 * the fill to a share such as the one Fraction gives.
 */
#include "Scripts/UI/Menus/XpBar.h"

#include "Scripts/Data/MetaGame.h"

namespace Tavrin::UI {

using namespace Engine;

namespace {

constexpr float Inset = 2.0f;
constexpr float SmallestVisibleFraction = 0.01f;

} // namespace

void XpBar::Build(const MenuLayout& parent, Vec2 at, Vec2 size) {
    const Image& track = UiKit::CreateImage(
        parent.Element(), "XpBG",
        {.anchors = Anchor::Left, .at = at, .size = size, .color = {0, 0, 0, 0.5f}, .catchesPointer = false});
    // Both anchors start at the left edge, and Fill moves the right one. The negative size leaves
    // the inset on every side.
    xpFill = UiKit::CreateImage(
        track.Owner(), "XpFill",
        {.anchors = {{0, 0}, {0, 1}}, .size = Vec2(-2 * Inset), .color = UiKit::Gold, .catchesPointer = false});
}

float XpBar::Fraction(int level, int xp) {
    const int need = Data::MetaGame::XpForNextLevel(level);
    return Clamp01(static_cast<float>(xp) / static_cast<float>(need));
}

void XpBar::Fill(float fraction) const {
    xpFill->Owner().Get<LayoutRect>()->anchorMax = {fraction, 1};
    // At a tiny share the insets outweigh the span: 0.01 of a 300 wide track is 3, less 4 for the
    // insets.
    xpFill->SetEnabled(fraction > SmallestVisibleFraction);
}

} // namespace Tavrin::UI
