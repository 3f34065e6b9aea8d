#pragma once

#include "Scripts/UI/Menus/MenuScreen.h"

namespace Tavrin::UI {

// The overlay that shows one card in full, with its statistics at its present level. A locked card gives away only its
// outline, its kind and its targets.
class CardInfoScreen final : public MenuScreen {
public:
    using MenuScreen::MenuScreen;

    void BuildCardInfo(Engine::SceneObject& canvas);
    // Does nothing for a card that is not in the collection.
    void ShowCardInfo(std::string_view cardName);

private:
    void DescribeUnlocked(const Data::CardData& card);
    void DescribeLocked();
    void OnCardInfoClosePressed() { Hide(); }

    Engine::Handle<Engine::Image> infoIcon;
    Engine::Handle<Engine::Text> infoTitle;
    Engine::Handle<Engine::Text> infoLevel;
    Engine::Handle<Engine::Text> infoType;
    Engine::Handle<Engine::Text> infoDescription;
    Engine::Handle<Engine::Text> infoStatLabels;
    Engine::Handle<Engine::Text> infoStatValues;
    Engine::Handle<Engine::Text> infoNext;
};

} // namespace Tavrin::UI
