/*
 * Mirrors the hand into a fixed row of slots and keeps the index of the selected one. Changes of
 * hand, changes of energy and taps all end in `RefreshVisuals`, which works out colours and scale
 * afresh from the cards, the energy and that index. Only a tap is announced through
 * `OnCardSelected`; other code asks for `SelectedCard` when it needs it.
 */
#include "Scripts/UI/Battle/CardHandUI.h"

#include "Scripts/Core/Presentation/AudioManager.h"

namespace Tavrin::UI {

using namespace Engine;

namespace {

constexpr float SelectedScale = 1.08f;
constexpr float SelectVolume = 0.7f;

// An empty slot is hidden through its button's object and keeps its old texts and picture until it
// gets a card again.
void ShowCard(const CardHandUI::CardSlot& slot) {
    slot.button->Owner().SetActive(slot.card != nullptr);
    if (!slot.card)
        return;
    if (slot.nameText)
        slot.nameText->content = slot.card->cardName;
    if (slot.costText)
        slot.costText->content = std::to_string(slot.card->energyCost);
    if (slot.icon) {
        slot.icon->sprite = slot.card->cardIcon;
        slot.icon->SetEnabled(slot.card->cardIcon != nullptr);
    }
}

} // namespace

void CardHandUI::Bind(Core::CardHand* hand, Core::EnergySystem* energy, std::vector<CardSlot> uiSlots) {
    // Must come first, while the old hand, energy and slots are still held, or their subscriptions
    // could no longer be found and removed.
    Unbind();
    cardHand = hand;
    energySystem = energy;
    slots = std::move(uiSlots);
    selectedIndex = NoSlot;
    for (int i = 0; i < static_cast<int>(slots.size()); ++i)
        slots[i].button->OnClick.Subscribe(this, Callback(this, &CardHandUI::HandleSlotClicked, i));
    if (hand) {
        hand->OnHandChanged.Subscribe(this, &CardHandUI::HandleHandChanged);
        // The event tells of later changes, so the cards already in the hand are shown here.
        HandleHandChanged(hand->CurrentHand());
    }
    if (energy)
        energy->OnEnergyChanged.Subscribe(this, &CardHandUI::HandleEnergyChanged);
}

void CardHandUI::ClearSelection() {
    selectedIndex = NoSlot;
    RefreshVisuals();
}

void CardHandUI::Unbind() {
    if (cardHand)
        cardHand->OnHandChanged.Unsubscribe(this);
    if (energySystem)
        energySystem->OnEnergyChanged.Unsubscribe(this);
    for (const CardSlot& slot : slots) {
        if (slot.button)
            slot.button->OnClick.Unsubscribe(this);
    }
}

void CardHandUI::HandleHandChanged(const Data::CardList& hand) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // A hand shorter than the row leaves the remaining slots empty; cards beyond the row are
        // not shown.
        slots[i].card = i < hand.size() ? hand[i] : nullptr;
        ShowCard(slots[i]);
    }
    // The selection is an index, and after a change the same index may hold another card.
    ClearSelection();
}

void CardHandUI::HandleSlotClicked(int index) {
    if (!slots[index].card)
        return;
    Core::AudioManager::PlaySfx("click", SelectVolume);
    // With slot 2 selected, a tap on slot 0 selects 0, and a second tap on slot 2 selects nothing.
    selectedIndex = index == selectedIndex ? NoSlot : index;
    RefreshVisuals();
    OnCardSelected.Raise(SelectedCard());
}

void CardHandUI::RefreshVisuals() {
    // Without an energy system the energy counts as 0, so a card that costs anything looks
    // unaffordable.
    const float energy = energySystem ? energySystem->CurrentEnergy() : 0.0f;
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
        const CardSlot& slot = slots[i];
        if (!slot.card || !slot.background)
            continue;
        const Color plain = energy >= static_cast<float>(slot.card->energyCost) ? affordableColor : unaffordableColor;
        slot.background->color = i == selectedIndex ? selectedColor : plain;
        slot.background->Owner().transform.scale = Vec2(i == selectedIndex ? SelectedScale : 1.0f);
    }
}

} // namespace Tavrin::UI
