/*
 * Lays out one slot and plays the reveal of a card in it. `Reveal` fills in the texts and the
 * picture, then awaits its steps one after another: a punch of the whole slot, the climb of the XP
 * bar for an owned card, and a pause. The figures before and after the gain come with the drop, so
 * nothing here reads or changes the profile. All movement goes through `Glide`, which hands a
 * value to a callback in each frame.
 */
#include "Scripts/UI/Menus/PackSlot.h"

#include "Engine/Foundation/Strings.h"
#include "Engine/Scene/Waits.h"
#include "Scripts/Core/Presentation/AudioManager.h"

#include <fmt/format.h>

namespace Tavrin::UI {

using namespace Engine;
using Core::AudioManager;
using Data::MetaGame;

namespace {

constexpr float ArrivalTime = 0.28f;
constexpr float FillTime = 0.45f;
constexpr float LevelUpTime = 0.22f;
constexpr float PauseAfterCard = 0.35f;

// Scales that the slot jumps to before it shrinks back to 1.
constexpr float NewCardPunch = 1.45f;
constexpr float OwnedCardPunch = 1.25f;
constexpr float LevelUpPunch = 1.2f;

// Moves a value evenly from one number to another, a step in each frame.
Routine Glide(float from, float to, float duration, std::function<void(float)> show) {
    // Time is added before the value is shown, and the clamp makes the last step land on `to`.
    // With a duration of 0.28 and frames of 0.1 the fractions are 0.36, 0.71 and 1. A duration of
    // zero shows nothing.
    for (float elapsed = 0.0f; elapsed < duration;) {
        elapsed += Time::RealDelta();
        show(Lerp(from, to, Clamp01(elapsed / duration)));
        co_await NextFrame{};
    }
}

} // namespace

void PackSlot::BuildPackSlot(const MenuLayout& parent, std::string name, float y) {
    const MenuLayout slot(parent.Row(std::move(name), {0, y}, {740, 196}));
    root = slot.Element();
    icon = slot.Picture("Icon", {.anchors = Anchor::Left, .at = {100, 0}, .size = {140, 140}});
    nameText = slot.Text("Name", "",
                         {.anchors = Anchor::Left,
                          .at = {370, 56},
                          .size = {380, 42},
                          .font = 32,
                          .align = TextAlign::Left,
                          .shadow = 2});
    statusText = slot.Text("Status", "",
                           {.anchors = Anchor::Left,
                            .at = {370, 6},
                            .size = {380, 42},
                            .font = 30,
                            .color = UiKit::Gold,
                            .align = TextAlign::Left,
                            .shadow = 2});
    xpBar.Build(slot, {345, -54}, {330, 22});
    levelText = slot.Text(
        "Level", "LV 1",
        {.anchors = Anchor::Right, .at = {-62, -54}, .size = {110, 36}, .font = 28, .color = UiKit::Gold, .shadow = 2});
    Hide();
}

// The drop is taken by value because a coroutine keeps its parameters across waits, while a
// reference could outlive what it refers to. Without a picture the icon is switched off, and the
// next reveal that has one switches it on again.
Routine PackSlot::Reveal(MetaGame::PackDrop drop, const Sprite* picture) const {
    icon->sprite = picture;
    icon->SetEnabled(picture != nullptr);
    nameText->content = Strings::ToUpper(drop.cardName);
    root->SetActive(true);

    if (drop.isNew) {
        statusText->content = "NEW CARD UNLOCKED!";
        // A new card has no earlier state to climb from, so its bar is set once, empty, and is not
        // animated.
        SetPackXpBar(drop.levelAfter, 0);
        AudioManager::PlaySfx("win", 0.7f);
        co_await Punch(NewCardPunch, ArrivalTime);
    } else {
        statusText->content = fmt::format("+{} XP", drop.xp);
        SetPackXpBar(drop.levelBefore, drop.xpBefore);
        AudioManager::PlaySfx("click", 0.7f);
        co_await Punch(OwnedCardPunch, ArrivalTime);
        co_await GainXp(drop);
    }
    co_await RealSeconds{PauseAfterCard};
}

Routine PackSlot::GainXp(MetaGame::PackDrop drop) const {
    int level = drop.levelBefore;
    int xp = drop.xpBefore;
    // XP counts within a level. From level 2 with 30 XP to level 4 with 10, the bar fills from 30
    // to the end of level 2, then through all of level 3, and the last call below takes it from 0
    // to 10 in level 4. Without a level gained only that last call runs.
    while (level < drop.levelAfter) {
        co_await AnimateXp(level, xp, MetaGame::XpForNextLevel(level), FillTime);
        ++level;
        xp = 0;
        statusText->content = fmt::format("LEVEL UP!  NOW LV {}", level);
        levelText->content = fmt::format("LV {}", level);
        AudioManager::PlaySfx("win", 0.6f);
        co_await Punch(LevelUpPunch, LevelUpTime);
    }
    co_await AnimateXp(level, xp, drop.xpAfter, FillTime);
}

void PackSlot::SetPackXpBar(int level, int xp) const {
    levelText->content = fmt::format("LV {}", level);
    xpBar.Fill(XpBar::Fraction(level, xp));
}

// Both ends are fractions of the same level, so a gain that crosses levels has to be split up
// first, as `GainXp` does.
Routine PackSlot::AnimateXp(int level, int fromXp, int toXp, float duration) const {
    return Glide(XpBar::Fraction(level, fromXp), XpBar::Fraction(level, toXp), duration,
                 [this](float fraction) { xpBar.Fill(fraction); });
}

// Starts from the given scale and not from the current one, so a punch that was cut short does not
// affect the next.
Routine PackSlot::Punch(float scale, float duration) const {
    return Glide(scale, 1.0f, duration, [this](float now) { root->transform.scale = Vec2(now); });
}

} // namespace Tavrin::UI
