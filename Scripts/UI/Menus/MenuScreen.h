#pragma once

#include "Scripts/Data/CardData.h"
#include "Scripts/Data/PlayerProfile.h"
#include "Scripts/UI/Menus/MenuLayout.h"
#include "Scripts/UI/Menus/MenuNavigator.h"
#include "Scripts/UI/SafeAreaFrame.h"

namespace Tavrin::UI {

// What every screen works with. All three last as long as the screens do.
struct MenuContext {
    MenuNavigator& menus;
    Data::PlayerProfile& profile;
    const Data::CardList& collection;
};

// One screen or overlay of the menus. It is built once, and then shown and hidden as a whole. The component sits on the
// canvas's object, so its routines and callbacks go on while its widgets are hidden, and end with the scene.
class MenuScreen : public Engine::Component, protected MenuContext {
public:
    explicit MenuScreen(const MenuContext& context) : MenuContext(context) {}

    // On top of everything else on the canvas.
    void Show();
    void Hide();
    bool IsShown() const { return root->IsActive(); }

protected:
    // A screen's builder begins with one of these two. The root starts hidden, and takes every press that misses the
    // screen's widgets. At a `dim` of 1 the arena's picture stands behind the screen; below that the battle shows
    // through. The layout that they return fills the screen's safe area, and is fitted into it each time the screen is
    // shown.
    MenuLayout FullscreenRoot(Engine::SceneObject& canvas, std::string name, float dim);
    MenuLayout OverlayRoot(Engine::SceneObject& canvas, std::string name, float dim);
    // What holds the screen's widgets.
    SafeAreaFrame& Column() const { return *column; }

    // The way home.
    void AddBackButton(float y, float height = 105);
    // The way home, through a handler of the screen's own.
    void AddBackButton(float y, MenuLayout::Action onBackPressed, float height = 105);

    std::vector<std::string> CardNames() const { return Data::NamesOf(collection); }

private:
    virtual void OnShown() {}
    virtual void OnHidden() {}

    void CreateRoot(Engine::SceneObject& canvas, std::string name, Engine::Color color);
    MenuLayout CreateContent();
    void OnBackPressed() { menus.ShowHome(); }

    Engine::Handle<Engine::SceneObject> root;
    Engine::Handle<SafeAreaFrame> column;
};

} // namespace Tavrin::UI
