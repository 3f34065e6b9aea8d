/*
 * Turns each SDL event into one engine event or none. `Translate` chooses by the event's type and
 * leaves the details to `Mouse`, `Finger` and `Key`. Pointer positions leave here in window
 * pixels, whichever units SDL gave them in. No input state is kept between calls: the held button
 * and the clipboard are asked of SDL when needed.
 */
#include "Hosts/Desktop/SdlEvents.h"

#include <SDL2/SDL.h>

#include <map>
#include <memory>

namespace Tavrin::Hosts {

using namespace Engine;
using Action = PointerEvent::Action;

namespace {

// SDL echoes each touch as a mouse event, and can do the reverse. The echoes are left out.
std::optional<InputEvent> Mouse(Action action, Uint32 device, Vec2 point, const WindowSize& window) {
    if (device == SDL_TOUCH_MOUSEID)
        return std::nullopt;
    // SDL gives the mouse in points: in a window 800 points and 1600 pixels wide, x = 100 becomes
    // 200. `points` is a divisor, so neither side of it may be 0.
    return PointerEvent{action, point * (window.pixels / window.points)};
}

std::optional<InputEvent> Finger(Action action, const SDL_TouchFingerEvent& touch, const WindowSize& window) {
    const SDL_TouchDeviceType type = SDL_GetTouchDeviceType(touch.touchId);
    // An indirect device reports places on its own surface or moves of a cursor, not places in the
    // window.
    const bool isTouchpad = type == SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE || type == SDL_TOUCH_DEVICE_INDIRECT_RELATIVE;
    if (isTouchpad || touch.touchId == SDL_MOUSE_TOUCHID)
        return std::nullopt;
    // Touches come as fractions of the window, so they are scaled by pixels alone: 0.5 of 1600 is
    // 800. The finger's id keeps several touches apart.
    return PointerEvent{action, Vec2{touch.x, touch.y} * window.pixels, touch.fingerId};
}

std::optional<InputEvent> Key(const SDL_Keysym& key) {
    // Pasting, by Ctrl+V or Shift+Insert, reaches the game as if the clipboard's text had been
    // typed.
    if ((key.sym == SDLK_v && (key.mod & KMOD_CTRL)) || (key.sym == SDLK_INSERT && (key.mod & KMOD_SHIFT))) {
        const std::unique_ptr<char, decltype(&SDL_free)> clipboard(SDL_GetClipboardText(), SDL_free);
        return TextTyped{clipboard ? clipboard.get() : ""};
    }
    // Built once, on the first key that is not a paste. Both Enter keys and Escape end the editing
    // alike.
    static const std::map<SDL_Keycode, EditKey> editKeys{
        {SDLK_BACKSPACE, EditKey::Backspace}, {SDLK_DELETE, EditKey::Delete}, {SDLK_LEFT, EditKey::Left},
        {SDLK_RIGHT, EditKey::Right},         {SDLK_HOME, EditKey::Home},     {SDLK_END, EditKey::End},
        {SDLK_RETURN, EditKey::Done},         {SDLK_KP_ENTER, EditKey::Done}, {SDLK_ESCAPE, EditKey::Done},
    };
    // Other keys give nothing here: the characters they type arrive separately, as SDL_TEXTINPUT.
    const auto found = editKeys.find(key.sym);
    return found == editKeys.end() ? std::nullopt : std::optional<InputEvent>(found->second);
}

} // namespace

std::optional<InputEvent> Translate(const SDL_Event& event, const WindowSize& window) {
    switch (event.type) {
    case SDL_MOUSEMOTION:
        return Mouse(Action::Move, event.motion.which, {event.motion.x, event.motion.y}, window);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT)
            return std::nullopt;
        return Mouse(event.type == SDL_MOUSEBUTTONDOWN ? Action::Press : Action::Release, event.button.which,
                     {event.button.x, event.button.y}, window);
    case SDL_MOUSEWHEEL:
        // The precise value keeps the fractions of a smooth wheel: half a notch scrolls half of
        // `LinesPerNotch`.
        return WheelEvent{event.wheel.preciseY * WheelEvent::LinesPerNotch};
    case SDL_WINDOWEVENT:
        // A drag keeps the mouse until its release, also outside the window.
        if (event.window.event != SDL_WINDOWEVENT_LEAVE || (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK))
            return std::nullopt;
        return PointerEvent{Action::Cancel};
    case SDL_FINGERDOWN:
        return Finger(Action::Press, event.tfinger, window);
    case SDL_FINGERMOTION:
        return Finger(Action::Move, event.tfinger, window);
    case SDL_FINGERUP:
        return Finger(Action::Release, event.tfinger, window);
    case SDL_TEXTINPUT:
        return TextTyped{event.text.text};
    case SDL_KEYDOWN:
        return Key(event.key.keysym);
    default:
        return std::nullopt;
    }
}

} // namespace Tavrin::Hosts
