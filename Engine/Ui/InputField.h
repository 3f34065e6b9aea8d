#pragma once

#include "Engine/Platform/InputEvent.h"
#include "Engine/Platform/Keyboard.h"
#include "Engine/Ui/Control.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/Text.h"

#include <string>
#include <string_view>

namespace Tavrin::Engine {

// A box for one line of text. A click gives it the keyboard, and a press elsewhere takes it away. A text that is too
// long for the box scrolls with the caret.
class InputField final : public Control {
public:
    // Both texts lie inside this field's object. `valueText` must be aligned to the left.
    InputField(Text& valueText, Text& placeholderText);

    std::string Value() const;
    void SetValue(std::string_view text);
    TextEntry Entry() const;

    std::size_t characterLimit = 0; // 0 for none.
    ContentType contentType = ContentType::Standard;

private:
    friend class UiSystem;

    void OnWake() override;
    void OnDisable() override;
    void HandleClick(Vec2 screenPosition) override;

    void SetFocused(bool value);
    void Blink();
    void Apply(const TextEdit& edit);
    void Edit(const TextTyped& typed);
    void Edit(const TextReplaced& replaced);
    void Edit(EditKey key);
    void Insert(std::string_view text);

    // What is shown of the characters from `begin` up to `end`.
    std::string Shown(std::size_t begin, std::size_t end) const;
    float WidthOf(std::size_t begin, std::size_t end) const;
    void Refresh();

    Handle<Text> display;
    Handle<Text> placeholder;
    Handle<Image> caretImage;
    std::u32string characters;
    std::size_t caret = 0;
    std::size_t firstShown = 0;
    bool focused = false;
    double lastEditTime = 0.0;
};

} // namespace Tavrin::Engine
