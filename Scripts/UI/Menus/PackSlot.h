#pragma once

#include "Scripts/Data/MetaGame.h"
#include "Scripts/UI/Menus/XpBar.h"

namespace Tavrin::UI {

// The place in the shop where one card of a pack is revealed. It only tells the story: the card and its experience are
// already the player's. Its routines run on real time, and the slot must outlive them.
class PackSlot {
public:
    // It starts hidden.
    void BuildPackSlot(const MenuLayout& parent, std::string name, float y);
    void Hide() const { root->SetActive(false); }

    Engine::Routine Reveal(Data::MetaGame::PackDrop drop, const Engine::Sprite* picture) const;

private:
    Engine::Routine GainXp(Data::MetaGame::PackDrop drop) const;
    void SetPackXpBar(int level, int xp) const;
    Engine::Routine AnimateXp(int level, int fromXp, int toXp, float duration) const;
    // Jumps to `scale` and settles back.
    Engine::Routine Punch(float scale, float duration) const;

    Engine::Handle<Engine::SceneObject> root;
    Engine::Handle<Engine::Image> icon;
    Engine::Handle<Engine::Text> nameText;
    Engine::Handle<Engine::Text> statusText;
    XpBar xpBar;
    Engine::Handle<Engine::Text> levelText;
};

} // namespace Tavrin::UI
