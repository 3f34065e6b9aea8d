/*
 * Holds the text as single characters and shows the stretch of them, from `firstShown` on, that
 * fits the box and includes the caret. Edits from the keyboard and from `SetValue` alike go
 * through `Apply`, which changes `characters` and `caret` and then has `Refresh` work out the
 * display anew. A click places the caret and asks `UiSystem` for the focus, which answers through
 * `SetFocused`. `caret` stays between 0 and the number of characters.
 */
#include "Engine/Ui/InputField.h"

#include "Engine/Foundation/Strings.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Time.h"
#include "Engine/Ui/UiSystem.h"

namespace Tavrin::Engine {
namespace {

constexpr char32_t PasswordMask = U'•';
constexpr float CaretWidth = 3.0f;
constexpr double BlinkPeriod = 1.06;

bool IsControlCharacter(char32_t character) {
    return character < U' ' || character == U'\x7F';
}

} // namespace

InputField::InputField(Text& valueText, Text& placeholderText) : display(valueText), placeholder(placeholderText) {}

std::string InputField::Value() const {
    return Strings::Encode(characters);
}

void InputField::SetValue(std::string_view text) {
    // The size in bytes may exceed the number of characters; `Edit` caps it there, which puts the
    // caret at the end.
    Apply(TextReplaced{std::string(text), text.size()});
}

TextEntry InputField::Entry() const {
    // With y upwards `max.y` is the top edge, so the corners passed on are the top left and the
    // bottom right.
    const Rect box = Owner().Get<LayoutRect>()->Resolve().rect;
    return {Value(),
            contentType,
            characterLimit,
            {Screen::ToWindow({box.min.x, box.max.y}), Screen::ToWindow({box.max.x, box.min.y})}};
}

void InputField::OnWake() {
    SceneObject& object = Scene::Create("Caret", &display->Owner());
    auto& layout = object.Add<LayoutRect>();
    // Anchored to the left edge at mid-height, so that `Refresh` can set the caret's x to the
    // width of the text before it.
    layout.anchorMin = layout.anchorMax = {0.0f, 0.5f};
    layout.sizeDelta = {CaretWidth, display->style.fontSize * 1.2f};
    caretImage = object.Add<Image>();
    caretImage->catchesPointer = false;
    Refresh();
}

void InputField::OnDisable() {
    // A disabled field that kept the focus would go on taking edits, with the keyboard open.
    if (focused)
        UiSystem::Get().Focus(nullptr);
}

void InputField::HandleClick(Vec2 screenPosition) {
    const Placement text = display->Owner().Get<LayoutRect>()->Resolve();
    const float x = (screenPosition.x - text.rect.min.x) / text.scale;
    caret = firstShown;
    // Finds the gap nearest to the press by comparing with each character's middle: if one spans
    // 20 to 30, a press at 24 lands before it and one at 26 after it.
    while (caret < characters.size() && (WidthOf(firstShown, caret) + WidthOf(firstShown, caret + 1)) / 2 < x)
        ++caret;
    // Needed even when this field has the focus already, since the `Refresh` that follows moves
    // the caret image.
    UiSystem::Get().Focus(this);
}

void InputField::SetFocused(bool value) {
    focused = value;
    Refresh();
}

void InputField::Blink() {
    // `Refresh` restarts the period, so the caret shows for the first 0.53 seconds after an edit
    // and is hidden for the next 0.53.
    caretImage->SetEnabled(std::fmod(Time::RealNow() - lastEditTime, BlinkPeriod) < BlinkPeriod / 2);
}

void InputField::Apply(const TextEdit& edit) {
    std::visit([this](const auto& kind) { Edit(kind); }, edit);
    Refresh();
}

void InputField::Edit(const TextTyped& typed) {
    Insert(typed.text);
}

void InputField::Edit(const TextReplaced& replaced) {
    characters.clear();
    caret = 0;
    // Goes through `Insert` so that the filter and the limit hold here too. They may drop
    // characters, hence the cap on the caret afterwards.
    Insert(replaced.text);
    caret = std::min(replaced.caret, characters.size());
}

void InputField::Edit(EditKey key) {
    switch (key) {
    case EditKey::Backspace:
        if (caret > 0)
            characters.erase(--caret, 1);
        break;
    case EditKey::Delete:
        // At the end of the text this removes nothing, as erasing at the size itself is allowed.
        characters.erase(caret, 1);
        break;
    case EditKey::Left:
        caret -= caret > 0 ? 1 : 0;
        break;
    case EditKey::Right:
        caret = std::min(caret + 1, characters.size());
        break;
    case EditKey::Home:
        caret = 0;
        break;
    case EditKey::End:
        caret = characters.size();
        break;
    case EditKey::Done:
        UiSystem::Get().Focus(nullptr);
        break;
    }
}

void InputField::Insert(std::string_view text) {
    std::u32string added = Strings::Decode(text);
    std::erase_if(added, IsControlCharacter);
    // The inner minimum keeps the unsigned subtraction from wrapping when the text is already over
    // a limit that was lowered later. With a limit of 10 and 8 characters present, 2 more get in.
    if (characterLimit > 0)
        added = added.substr(0, characterLimit - std::min(characterLimit, characters.size()));
    characters.insert(caret, added);
    caret += added.size();
}

std::string InputField::Shown(std::size_t begin, std::size_t end) const {
    const bool masked = contentType == ContentType::Password;
    return Strings::Encode(masked ? std::u32string(end - begin, PasswordMask) : characters.substr(begin, end - begin));
}

float InputField::WidthOf(std::size_t begin, std::size_t end) const {
    TextLayout layout;
    layout.Set(Shown(begin, end), display->style, {0, 0});
    return layout.Size().x;
}

void InputField::Refresh() {
    const float room = display->Owner().Get<LayoutRect>()->Resolve().ReferenceSize().x;
    // The start moves left first, while the whole rest of the text fits, so that deleting at the
    // end brings hidden characters back. Then it moves right until the caret fits.
    firstShown = std::min(firstShown, caret);
    while (firstShown > 0 && WidthOf(firstShown - 1, characters.size()) <= room)
        --firstShown;
    while (firstShown < caret && WidthOf(firstShown, caret) > room)
        ++firstShown;
    std::size_t end = caret;
    while (end < characters.size() && WidthOf(firstShown, end + 1) <= room)
        ++end;

    display->content = Shown(firstShown, end);
    placeholder->SetEnabled(characters.empty());
    lastEditTime = Time::RealNow();
    // `SetValue` may come before `OnWake` has made the caret.
    if (caretImage) {
        caretImage->SetEnabled(focused);
        caretImage->Owner().Get<LayoutRect>()->anchoredPosition.x = WidthOf(firstShown, caret);
    }
}

} // namespace Tavrin::Engine
