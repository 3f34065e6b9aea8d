#pragma once

#include "Engine/Ui/Button.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/Text.h"
#include "Scripts/Core/Match/CardHand.h"
#include "Scripts/Core/Match/EnergySystem.h"

#include <vector>

namespace Tavrin::UI {

// The strip of the player's cards. It shows which are affordable and lets one be selected, affordable or not.
class CardHandUI final : public Engine::Component {
public:
    struct CardSlot {
        Engine::Handle<Engine::Button> button;
        Engine::Handle<Engine::Image> background;
        Engine::Handle<Engine::Image> icon;
        Engine::Handle<Engine::Text> nameText;
        Engine::Handle<Engine::Text> costText;
        Data::Card card;
    };

    void Bind(Core::CardHand* hand, Core::EnergySystem* energy, std::vector<CardSlot> uiSlots);

    Data::Card SelectedCard() const { return selectedIndex == NoSlot ? nullptr : slots[selectedIndex].card; }
    // Raises no event, and neither does a new hand, which also clears the selection.
    void ClearSelection();

    Engine::Event<Data::Card> OnCardSelected; // After a tap; with none when the tap deselected.

    Engine::Color affordableColor{0.22f, 0.25f, 0.34f, 1};
    Engine::Color unaffordableColor{0.13f, 0.14f, 0.18f, 1};
    Engine::Color selectedColor{0.95f, 0.75f, 0.2f, 1};

private:
    static constexpr int NoSlot = -1;

    void Unbind();
    void HandleHandChanged(const Data::CardList& hand);
    void HandleEnergyChanged(float, int) { RefreshVisuals(); }
    void HandleSlotClicked(int index);
    void RefreshVisuals();

    Engine::Handle<Core::CardHand> cardHand;
    Engine::Handle<Core::EnergySystem> energySystem;
    std::vector<CardSlot> slots;
    int selectedIndex = NoSlot;
};

} // namespace Tavrin::UI
