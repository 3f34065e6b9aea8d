#pragma once

#include "Engine/Scene/RoutineRunner.h"
#include "Scripts/UI/Menus/MenuScreen.h"
#include "Scripts/UI/Menus/PackSlot.h"

#include <array>

namespace Tavrin::UI {

// Sells card packs, for coins or for a watched advertisement. A pack is paid for, granted and saved before its reveal
// begins, so leaving in the middle of one loses nothing.
class ShopScreen final : public MenuScreen {
public:
    using MenuScreen::MenuScreen;

    void BuildShop(Engine::SceneObject& canvas);

private:
    using Drops = std::vector<Data::MetaGame::PackDrop>;

    void OnShown() override;
    void OnHidden() override { StopReveal(); }

    void RefreshShop();
    void ClearLastPack();

    void BuyPack();
    void BuyAdPack();
    void OnAdPackWatched(bool watched);
    void OnShopBackPressed() { menus.ShowHome(); }

    void StartReveal(Drops drops);
    Engine::Routine RevealPack(Drops drops);
    void StopReveal();

    Engine::Handle<Engine::Text> shopCoinsText;
    Engine::Handle<Engine::Text> shopStatusText;
    Engine::Handle<Engine::Button> buyButton;
    Engine::Handle<Engine::Button> adPackButton;
    Engine::Handle<Engine::Text> adPackLabel;
    std::array<PackSlot, Data::MetaGame::PackDrops> packSlots;
    Engine::Handle<Engine::RunningRoutine> revealRoutine;
};

} // namespace Tavrin::UI
