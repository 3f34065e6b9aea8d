/*
 * Sells packs in two ways that meet in `StartReveal`: the coin button opens a pack at once, the
 * other one only after an advertisement was watched to its end. The drops then go to a routine
 * that reveals them slot by slot. `revealRoutine` is set while that routine runs and blocks
 * further packs, and `StopReveal` clears it, both at the end of a reveal and when the screen is
 * hidden.
 */
#include "Scripts/UI/Menus/ShopScreen.h"

#include "Engine/Scene/Waits.h"
#include "Scripts/Core/Presentation/AudioManager.h"
#include "Scripts/Core/Services/AdService.h"

#include <fmt/format.h>

namespace Tavrin::UI {

using namespace Engine;
using Core::AudioManager;
using Data::MetaGame;

namespace {

constexpr float PauseBeforeFirstCard = 0.3f;
// Used both before an advertisement is shown and after it.
constexpr const char* NoFreePacksLeft = "NO FREE PACKS LEFT — COME BACK TOMORROW";

} // namespace

void ShopScreen::BuildShop(SceneObject& canvas) {
    const MenuLayout layout = FullscreenRoot(canvas, "ShopScreen", 0.88f);
    layout.Backdrop({0, 0}, {900, 1290});
    layout.Title("CARD PACKS", 545, 64);
    shopCoinsText =
        layout.Text("Coins", "", {.at = {0, 455}, .size = {700, 60}, .font = 40, .color = UiKit::Gold, .shadow = 3});
    layout.Text("Blurb", fmt::format("{} CARDS PER PACK — NEW UNLOCKS, OR XP FOR OWNED CARDS", MetaGame::PackDrops),
                {.at = {0, 390}, .size = {840, 46}, .font = 28, .color = UiKit::TextDim});
    // Silent because the handlers choose the sound: a click when the coins are short, the sound of
    // the reveal when a pack opens.
    buyButton = layout.SilentButton("BuyButton", fmt::format("BUY  ·  {}", MetaGame::PackCost),
                                    {.at = {-205, 285}, .size = {390, 125}, .font = 40, .color = MenuLayout::Purple},
                                    Callback(this, &ShopScreen::BuyPack));
    adPackButton = layout.SilentButton(
        "AdPackButton", "",
        {.at = {205, 285}, .size = {390, 125}, .font = 34, .color = UiKit::Gold, .labelColor = UiKit::InkOnGold},
        Callback(this, &ShopScreen::BuyAdPack));
    adPackLabel = UiKit::LabelOf(*adPackButton);
    // The slots go down in steps of 210: 110, -100, -310 and so on.
    for (std::size_t i = 0; i < packSlots.size(); ++i)
        packSlots[i].BuildPackSlot(layout, fmt::format("PackSlot{}", i), 110 - 210 * static_cast<float>(i));
    shopStatusText =
        layout.Text("Status", "", {.at = {0, -480}, .size = {800, 50}, .font = 32, .color = {1, 0.6f, 0.55f, 1}});
    AddBackButton(-570, Callback(this, &ShopScreen::OnShopBackPressed));
}

void ShopScreen::OnShown() {
    // The button is enabled even when the coins are short, so that a press can tell the player why
    // no pack opens.
    buyButton->SetInteractable(true);
    ClearLastPack();
    RefreshShop();
}

void ShopScreen::RefreshShop() {
    shopCoinsText->content = fmt::format("YOUR COINS: {}", profile.coins);
    const int left = MetaGame::AdPacksLeftToday(profile);
    adPackLabel->content = left > 0 ? fmt::format("FREE (AD)  ·  {} LEFT", left) : "FREE (AD)  ·  TOMORROW";
    adPackButton->SetInteractable(left > 0);
}

void ShopScreen::ClearLastPack() {
    shopStatusText->content.clear();
    for (const PackSlot& slot : packSlots)
        slot.Hide();
}

void ShopScreen::BuyPack() {
    if (revealRoutine)
        return;
    if (Drops drops; MetaGame::TryOpenPack(profile, CardNames(), drops)) {
        StartReveal(std::move(drops));
    } else {
        AudioManager::PlaySfx("click");
        shopStatusText->content = "NOT ENOUGH COINS — WIN BATTLES TO EARN MORE";
    }
}

void ShopScreen::BuyAdPack() {
    // This check is what holds back a second pack here, since a reveal disables only the buy
    // button.
    if (revealRoutine)
        return;
    AudioManager::PlaySfx("click");
    if (MetaGame::AdPacksLeftToday(profile) > 0)
        Core::AdService::ShowRewarded(*this, Callback(this, &ShopScreen::OnAdPackWatched));
    else
        shopStatusText->content = NoFreePacksLeft;
}

void ShopScreen::OnAdPackWatched(bool watched) {
    if (!watched) {
        shopStatusText->content = "AD DIDN'T FINISH — NO PACK THIS TIME";
        return;
    }
    if (revealRoutine)
        return;
    // The count was checked before the advertisement ran, so opening a pack can still fail now.
    // The label and the button are then brought up to date.
    if (Drops drops; MetaGame::TryOpenAdPack(profile, CardNames(), drops)) {
        StartReveal(std::move(drops));
    } else {
        shopStatusText->content = NoFreePacksLeft;
        RefreshShop();
    }
}

void ShopScreen::StartReveal(Drops drops) {
    // The pack is already paid for, so the coins shown drop before the first card appears.
    RefreshShop();
    // The drops are moved into the coroutine, which keeps them for as long as it runs.
    revealRoutine = StartRoutine(RevealPack(std::move(drops)));
}

Routine ShopScreen::RevealPack(Drops drops) {
    buyButton->SetInteractable(false);
    ClearLastPack();
    AudioManager::PlaySfx("place");
    co_await RealSeconds{PauseBeforeFirstCard};

    // Stays within both the drops and the slots. With fewer drops than slots, the rest remain
    // hidden by `ClearLastPack`.
    for (std::size_t i = 0; i < std::min(drops.size(), packSlots.size()); ++i) {
        const Data::Card card = Data::FindCard(collection, drops[i].cardName);
        // Each reveal is awaited, so the cards come one at a time. A card that the collection does
        // not have is revealed by name, without a picture.
        co_await packSlots[i].Reveal(drops[i], card ? card->cardIcon : nullptr);
    }
    // Without this the handle would stay set after the last card, and no other pack could be
    // opened.
    StopReveal();
}

void ShopScreen::StopReveal() {
    if (!revealRoutine)
        return;
    // Empties the handle before stopping the routine, so a second call returns early above.
    std::exchange(revealRoutine, nullptr)->Stop();
    buyButton->SetInteractable(true);
}

} // namespace Tavrin::UI
