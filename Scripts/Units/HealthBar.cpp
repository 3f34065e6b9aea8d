/*
 * Draws a health bar from two solid sprites under one root. Show builds them on its first call,
 * and afterwards only moves, resizes and colours them; Hide keeps them for the next Show. The
 * class has no destructor that removes them, so its owner must call Destroy.
 */
#include "Scripts/Units/HealthBar.h"

#include "Engine/Graphics/Resources.h"
#include "Engine/Scene/Scene.h"
#include "Scripts/Core/Presentation/SortingOrder.h"

namespace Tavrin::Units {

using namespace Engine;
using Core::SortingOrder;

namespace {

constexpr float FrameMargin = 0.06f;
constexpr float FillHeight = 0.11f;
constexpr Color FrameColor{0, 0, 0, 0.7f};
constexpr Color EmptyColor{0.95f, 0.25f, 0.2f, 1};
constexpr Color FullColor{0.3f, 0.9f, 0.35f, 1};

} // namespace

void HealthBar::Show(Vec2 position, float fraction) {
    if (!barRoot)
        BuildBar();
    barRoot->SetActive(true);
    barRoot->transform.position = position;
    // The fill scales about its middle, so it moves left by half of what it loses. At 0.5 it is
    // 0.55 wide, centred at -0.275, and its left end stays at -0.55.
    barFill->transform = {.position = {-BarWidth / 2 * (1.0f - fraction), 0},
                          .scale = {BarWidth * fraction, FillHeight}};
    barFillRenderer->color = Lerp(EmptyColor, FullColor, Clamp01(fraction));
}

void HealthBar::Hide() {
    // A unit that was never damaged has no bar to hide.
    if (barRoot)
        barRoot->SetActive(false);
}

void HealthBar::Destroy() {
    if (barRoot)
        barRoot->Destroy();
}

const Sprite& HealthBar::WhiteSprite() {
    return Resources::Sheet().Solid();
}

void HealthBar::BuildBar() {
    barRoot = Scene::Create("HealthBar");
    SceneObject& frame = Scene::Create("BG", barRoot.Get());
    // Leaves a rim of 0.03 at each end of a full fill, and 0.025 above and below.
    frame.transform.scale = {BarWidth + FrameMargin, BarHeight};
    frame.Add<SpriteRenderer>(&WhiteSprite(), SortingOrder::HealthBarBack, FrameColor);
    barFill = Scene::Create("Fill", barRoot.Get());
    barFillRenderer = barFill->Add<SpriteRenderer>(&WhiteSprite(), SortingOrder::HealthBarFill);
}

} // namespace Tavrin::Units
