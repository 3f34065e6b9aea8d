#pragma once

#include "Scripts/UI/Menus/MenuScreen.h"
#include "Scripts/UI/Menus/XpBar.h"

namespace Tavrin::UI {

// The deck editor: the whole collection as a scrolling list, in which a tap puts a card into the deck or takes it out.
// Each change is saved at once. The deck may be too small while it is edited, and is repaired on the way in and out.
class DeckScreen final : public MenuScreen {
public:
    using MenuScreen::MenuScreen;

    void BuildDeck(Engine::SceneObject& canvas);

private:
    struct DeckRow {
        std::string cardName;
        Engine::Handle<Engine::Image> background;
        Engine::Handle<Engine::Image> icon;
        Engine::Handle<Engine::Text> nameText;
        Engine::Handle<Engine::Text> levelText;
        XpBar xpBar;
        Engine::Handle<Engine::Text> xpText;
    };

    void OnShown() override;

    void BuildList(const MenuLayout& layout);
    DeckRow BuildRow(const MenuLayout& list, const Data::CardData& card, Engine::Vec2 at);

    void RefreshDeck();
    void RefreshRow(const DeckRow& row);
    void ToggleDeckCard(const std::string& cardName);

    void OnDeckRowPressed(const std::string& cardName) { ToggleDeckCard(cardName); }
    void OnDeckInfoPressed(const std::string& cardName) { menus.ShowCardInfo(cardName); }
    void OnDeckDonePressed();

    std::vector<DeckRow> deckRows;
    Engine::Handle<Engine::Text> deckHint;
};

} // namespace Tavrin::UI
