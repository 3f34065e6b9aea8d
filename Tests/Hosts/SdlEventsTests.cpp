/*
 * Feeds hand-built SDL events to Translate and checks which game event comes back, or that none
 * does. The builders fill in just the fields a case needs, and the fixture supplies a window with
 * twice as many pixels as points, so that a missed conversion shows in the positions.
 */
#include "Hosts/Desktop/SdlEvents.h"

#include <SDL2/SDL.h>
#include <gmock/gmock.h>

namespace Tavrin::Hosts {
namespace {

using Engine::PointerEvent;
using Action = PointerEvent::Action;

SDL_Event MouseButton(Uint32 type, Uint32 mouse) {
    SDL_Event event{};
    event.button = {.type = type, .which = mouse, .button = SDL_BUTTON_LEFT, .x = 10, .y = 20};
    return event;
}

SDL_Event Finger(Uint32 type, SDL_TouchID device) {
    SDL_Event event{};
    // SDL gives finger positions as fractions of the window, from 0 to 1, where the mouse comes in
    // points.
    event.tfinger = {.type = type, .touchId = device, .fingerId = 7, .x = 0.5f, .y = 0.25f};
    return event;
}

SDL_Event KeyDown(SDL_Keycode key, Uint16 modifiers) {
    SDL_Event event{};
    event.key = {.type = SDL_KEYDOWN, .keysym = {.sym = key, .mod = modifiers}};
    return event;
}

// Looking a touch device up, and the clipboard, need a video driver: any one will do.
class SdlEvents : public testing::Test {
protected:
    void SetUp() override {
        // The last argument replaces a driver already named in the environment. SDL reads the
        // variable during the init below, so it has to be set first.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    const WindowSize window{.points = {540, 960}, .pixels = {1080, 1920}};
};

// SDL echoes each touch as a mouse event, and each click as a touch; only the originals reach the game.
TEST_F(SdlEvents, ATouchIsNeverAlsoAMouseClick) {
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        EXPECT_FALSE(Translate(MouseButton(type, SDL_TOUCH_MOUSEID), window));
        EXPECT_FALSE(
            Translate(Finger(type == SDL_MOUSEBUTTONDOWN ? SDL_FINGERDOWN : SDL_FINGERUP, SDL_MOUSE_TOUCHID), window));
    }
    SDL_Event motion{};
    motion.motion = {.type = SDL_MOUSEMOTION, .which = SDL_TOUCH_MOUSEID, .x = 10, .y = 20};
    EXPECT_FALSE(Translate(motion, window));

    // Device 0 is an ordinary mouse, so this click passes. Its points become pixels: 10 * 1080 /
    // 540 = 20 and 20 * 1920 / 960 = 40.
    const auto click = Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 0), window);
    ASSERT_TRUE(click);
    const auto& press = std::get<PointerEvent>(*click);
    EXPECT_EQ(press.action, Action::Press);
    EXPECT_EQ(press.position, Engine::Vec2(20, 40));
    EXPECT_FALSE(press.finger);

    // In pixels, 0.5 * 1080 = 540 and 0.25 * 1920 = 480.
    const auto touch = Translate(Finger(SDL_FINGERUP, 3), window);
    ASSERT_TRUE(touch);
    const auto& release = std::get<PointerEvent>(*touch);
    EXPECT_EQ(release.action, Action::Release);
    EXPECT_EQ(release.position, Engine::Vec2(540, 480));
    EXPECT_EQ(release.finger, 7);
}

TEST_F(SdlEvents, PastingTypesWhatTheClipboardHolds) {
    SDL_SetClipboardText("жé a");
    for (const SDL_Event& paste : {KeyDown(SDLK_v, KMOD_LCTRL), KeyDown(SDLK_INSERT, KMOD_RSHIFT)}) {
        const auto typed = Translate(paste, window);
        ASSERT_TRUE(typed);
        EXPECT_EQ(std::get<Engine::TextTyped>(std::get<Engine::TextEdit>(*typed)).text, "жé a");
    }
    // V without Ctrl is no paste, even with text on the clipboard.
    EXPECT_FALSE(Translate(KeyDown(SDLK_v, KMOD_NONE), window));
}

} // namespace
} // namespace Tavrin::Hosts
