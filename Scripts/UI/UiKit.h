#pragma once

#include "Engine/Scene/SceneObject.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/Text.h"

#include <string>

namespace Tavrin::UI {

// Where an element's anchors lie, as fractions of its parent.
struct Anchors {
    Engine::Vec2 min{0.5f, 0.5f};
    Engine::Vec2 max = min;
};

// The anchors that the layouts use.
struct Anchor {
    static inline const Anchors Center{{0.5f, 0.5f}};
    static inline const Anchors Left{{0.0f, 0.5f}};
    static inline const Anchors Right{{1.0f, 0.5f}};
    static inline const Anchors Top{{0.5f, 1.0f}};
    static inline const Anchors Bottom{{0.5f, 0.0f}};
    static inline const Anchors TopLeft{{0.0f, 1.0f}};
    static inline const Anchors TopRight{{1.0f, 1.0f}};
    static inline const Anchors BottomLeft{{0.0f, 0.0f}};
    static inline const Anchors AlongTop{{0.0f, 1.0f}, {1.0f, 1.0f}};
    static inline const Anchors AlongBottom{{0.0f, 0.0f}, {1.0f, 0.0f}};
    static inline const Anchors Stretch{{0.0f, 0.0f}, {1.0f, 1.0f}};
};

// The looks below are in reference pixels. `at` is the offset of the element's centre from its anchors, and `size` is
// added to the span between them.

struct ImageLook {
    Anchors anchors;
    Engine::Vec2 at{0, 0};
    Engine::Vec2 size{0, 0};
    Engine::Color color;
    const Engine::Sprite* sprite = nullptr;
    bool keepsAspect = false;
    bool catchesPointer = true;
};

struct TextLook {
    Anchors anchors;
    Engine::Vec2 at{0, 0};
    Engine::Vec2 size{0, 0};
    float font = 0;
    Engine::Color color;
    Engine::TextAlign align = Engine::TextAlign::Center;
    float shadow = 0;
    float lineSpacing = 1;
    bool wraps = false;
    bool shrinksToFit = false;
};

struct ButtonLook {
    Anchors anchors;
    Engine::Vec2 at{0, 0};
    Engine::Vec2 size{0, 0};
    float font = 0;
    Engine::Color color;
    Engine::Color labelColor;
};

// The palette, the shared resources and the builders with which every interface element is made. What it builds belongs
// to the scene. An element is centred in its parent unless its look gives other anchors.
class UiKit {
public:
    static constexpr Engine::Color Gold{0.98f, 0.78f, 0.22f, 1};
    static constexpr Engine::Color Green{0.24f, 0.68f, 0.36f, 1};
    static constexpr Engine::Color PanelDark{0.10f, 0.11f, 0.16f, 0.98f};
    static constexpr Engine::Color TextDim{0.72f, 0.76f, 0.84f, 1};
    static constexpr Engine::Color Blue{0.24f, 0.47f, 0.8f, 1};
    static constexpr Engine::Color Red{0.72f, 0.25f, 0.22f, 1};
    static constexpr Engine::Color Slate{0.25f, 0.28f, 0.36f, 1};
    static constexpr Engine::Color BrightGold{1, 0.84f, 0.25f, 1};
    static constexpr Engine::Color Overtime{1, 0.4f, 0.9f, 1};
    static constexpr Engine::Color InkOnGold{0.17f, 0.13f, 0.03f, 1};
    static constexpr Engine::Color PlayerText{0.55f, 0.72f, 1, 1};
    static constexpr Engine::Color OpponentText{1, 0.6f, 0.55f, 1};
    // Behind an overlay, at whatever alpha it needs.
    static constexpr Engine::Color Veil{0.02f, 0.02f, 0.05f, 1};

    // Any of the three may be absent.
    static void Init(const Engine::Font* font, const Engine::Sprite* panelSprite, const Engine::Sprite* circleSprite);
    static const Engine::Font* Font() { return sharedFont; }
    static const Engine::Sprite* PanelSprite() { return panel; }
    static const Engine::Sprite* CircleSprite() { return circle; }

    // Gives the object a rectangle if it has none.
    static Engine::LayoutRect& SetRect(Engine::SceneObject& go, Anchors anchors, Engine::Vec2 anchoredPos,
                                       Engine::Vec2 size);
    // A rectangle that shows nothing and only holds other elements.
    static Engine::SceneObject& CreateGroup(Engine::SceneObject& parent, std::string name,
                                            Anchors anchors = Anchor::Stretch, Engine::Vec2 anchoredPos = {0, 0},
                                            Engine::Vec2 size = {0, 0});
    static Engine::Image& CreateImage(Engine::SceneObject& parent, std::string name, const ImageLook& look);
    // An image with the panel picture's soft corners.
    static Engine::Image& CreatePanel(Engine::SceneObject& parent, std::string name, const ImageLook& look);
    // Texts never take a press.
    static Engine::Text& CreateText(Engine::SceneObject& parent, std::string name, std::string content,
                                    const TextLook& look);
    static void AddShadow(Engine::Text& text, float distance);
    static Engine::Button& CreateButton(Engine::SceneObject& parent, std::string name, std::string label,
                                        const ButtonLook& look);
    static Engine::Text& LabelOf(const Engine::Button& button) { return *button.Owner().GetInChildren<Engine::Text>(); }

private:
    static inline const Engine::Font* sharedFont = nullptr;
    static inline const Engine::Sprite* panel = nullptr;
    static inline const Engine::Sprite* circle = nullptr;
};

} // namespace Tavrin::UI
