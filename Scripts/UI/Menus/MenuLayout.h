#pragma once

#include "Engine/Ui/InputField.h"
#include "Scripts/UI/UiKit.h"

#include <functional>
#include <string>

namespace Tavrin::UI {

// Fills one element of a menu with widgets, a line each. It adds the menus' habits to `UiKit`: a text shrinks rather
// than leave its box, a button clicks before it acts, and pictures let presses through.
class MenuLayout {
public:
    using Action = std::function<void()>;

    // A row that is finished with (a card in the deck, a reward that has been claimed), and any other row.
    static constexpr Engine::Color RowInDeck{0.20f, 0.42f, 0.28f, 1};
    static constexpr Engine::Color RowBench{0.16f, 0.18f, 0.24f, 1};

    static constexpr Engine::Color Purple{0.62f, 0.36f, 0.86f, 1};
    static constexpr Engine::Color BodyText{0.86f, 0.88f, 0.93f, 1};
    // Turns the picture of a locked card into a shadow of itself.
    static constexpr Engine::Color Silhouette{0.05f, 0.06f, 0.09f, 1};

    explicit MenuLayout(Engine::SceneObject& element) : parent(element) {}
    explicit MenuLayout(const Engine::Component& widget) : parent(widget.Owner()) {}

    Engine::SceneObject& Element() const { return parent; }

    // The dark panel behind a screen's widgets.
    void Backdrop(Engine::Vec2 at, Engine::Vec2 size) const;
    void Title(std::string content, float y, float font) const;
    // Adds nothing when the game has no logo picture.
    void AddLogo(float yPos, float width, float height) const;

    Engine::Text& Text(std::string name, std::string content, TextLook look) const;
    // Keeps the picture's proportions.
    Engine::Image& Picture(std::string name, ImageLook look) const;
    // One entry of a list.
    Engine::Image& Row(std::string name, Engine::Vec2 at, Engine::Vec2 size, Anchors anchors = Anchor::Center) const;

    Engine::Button& Button(std::string name, std::string label, const ButtonLook& look, Action action) const;
    // For an action that chooses its own sounds.
    Engine::Button& SilentButton(std::string name, std::string label, const ButtonLook& look, Action action) const;
    // Makes any image a button.
    static Engine::Button& MakePressable(Engine::Image& image, Action action, float clickVolume = 1.0f);

    Engine::InputField& CreateInput(std::string name, std::string placeholder, Engine::Vec2 pos,
                                    Engine::ContentType contentType, Engine::Vec2 size) const;
    // A box for signing in: a password when `isPassword` is set, else an e-mail address.
    Engine::InputField& CreateInput(std::string name, std::string placeholder, Engine::Vec2 pos, bool isPassword) const;

private:
    Engine::SceneObject& parent;
};

} // namespace Tavrin::UI
